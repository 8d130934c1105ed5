// The commands' arguments, checked and converted for the router.
#include <memory>

#include "backup/backup_document.h"
#include "backup/router_settings.h"
#include "commands/handlers.h"
#include "core/quoted_text.h"
#include "core/router_names.h"
#include "core/usage_error.h"
#include "host/number_text.h"

namespace wr745n::ctl {

namespace {

std::string Topic(const Invocation& invocation) { return std::string(invocation.command->name); }

// The bounds passed to WholeNumber keep the result within int, so the cast loses nothing. Narrower
// limits are the caller's job.
int WholeNumberArgument(const std::string& text, const Invocation& invocation) {
    const auto number = host::WholeNumber(text, -1000000, 1000000);
    if (!number) throw UsageError("\"" + text + "\" is not a whole number", Topic(invocation));
    return static_cast<int>(*number);
}

// The command's text argument in the router's code page.
std::string RouterText(const std::string& typed, const Invocation& invocation) {
    std::string gbk;
    if (!Utf8ToGbk(typed, &gbk)) {
        // The noun comes from the command's table entry, so a command that uses this function
        // needs a text_name that reads well after "the".
        throw UsageError("the " + std::string(invocation.command->text_name) +
                             " holds characters the router's code page (GBK) cannot write",
                         Topic(invocation));
    }
    return gbk;
}

// A text the router's page holds in quotes, where no comma can stand.
void RefuseAComma(const char* what, const std::string& text, const Invocation& invocation) {
    // An empty answer means the text is acceptable; otherwise it is a phrase that completes the
    // sentence begun with `what`.
    const std::string problem = QuotedTextProblem(text);
    if (!problem.empty()) {
        throw UsageError("the " + std::string(what) + " " + problem, Topic(invocation));
    }
}

}  // namespace

// The length is checked on the converted bytes, which is what the limit counts, but the quoting
// check gets the text as typed.
void ReadNetworkName(std::span<const std::string> arguments, Invocation& invocation) {
    invocation.shown_text = arguments[0];
    invocation.text = RouterText(arguments[0], invocation);
    if (invocation.text.empty() || invocation.text.size() > 32) {
        throw UsageError("a network name has 1 to 32 bytes in the router's code page",
                         Topic(invocation));
    }
    RefuseAComma("network name", arguments[0], invocation);
}

void ReadChannel(std::span<const std::string> arguments, Invocation& invocation) {
    invocation.number = WholeNumberArgument(arguments[0], invocation);
    if (invocation.number < 1 || invocation.number > 13) {
        throw UsageError("the channel is 1 to 13, not " + arguments[0], Topic(invocation));
    }
}

// A mode by its name or its number.
void ReadSecurityMode(std::span<const std::string> arguments, Invocation& invocation) {
    const std::string& text = arguments[0];
    std::optional<int> mode = kSecurityModes.Number(text);
    // This is the list of entries in the outer namespace; the unqualified kSecurityModes offers
    // the lookup by name. The loop runs to the end, and the test of mode keeps a match already
    // made. Numbers come from the entries, so they need not be consecutive.
    for (const SecurityModeEntry& entry : wr745n::kSecurityModes) {
        if (!mode && text == std::to_string(entry.number)) mode = entry.number;
    }
    if (!mode) {
        throw UsageError("unknown security mode \"" + text + "\": use " + kSecurityModes.Choices(),
                         Topic(invocation));
    }
    invocation.number = *mode;
    if (invocation.number != kNoSecurity) invocation.new_secret = NewSecret::WirelessKey;
    // Set for every mode, the one without security included.
    invocation.key_kind = KeyKindOf(invocation.number);
}

// Leaves key_kind alone, since the words of this command do not say which mode the key is for.
void AskForNewKey(std::span<const std::string>, Invocation& invocation) {
    invocation.new_secret = NewSecret::WirelessKey;
}

void ReadConnectionType(std::span<const std::string> arguments, Invocation& invocation) {
    const std::optional<int> type = kConnectionTypes.Number(arguments[0]);
    if (!type) {
        throw UsageError(
            "unknown connection type \"" + arguments[0] + "\": use " + kConnectionTypes.Choices(),
            Topic(invocation));
    }
    invocation.number = *type;
}

void ReadAccount(std::span<const std::string> arguments, Invocation& invocation) {
    invocation.shown_text = arguments[0];
    invocation.text = RouterText(arguments[0], invocation);
    if (invocation.text.empty()) throw UsageError("the account name is empty", Topic(invocation));
    RefuseAComma("account name", arguments[0], invocation);
    // Records that a password is needed without reading it here.
    invocation.new_secret = NewSecret::PppoePassword;
}

// Reads the file while the command line is still being parsed, so a file that cannot be used stops
// the command before its handler runs. The path stays as typed, with no conversion to GBK. Copies
// of the invocation share the one set of settings, which is const.
void ReadBackup(std::span<const std::string> arguments, Invocation& invocation) {
    invocation.text = arguments[0];
    invocation.shown_text = arguments[0];
    try {
        invocation.backup = std::make_shared<const RouterSettings>(ReadBackupFile(arguments[0]));
    } catch (const UsageError& error) {
        // Thrown again to add the command as the help topic; exceptions of other types pass
        // through unchanged.
        throw UsageError(error.text, Topic(invocation));
    }
}

}  // namespace wr745n::ctl
