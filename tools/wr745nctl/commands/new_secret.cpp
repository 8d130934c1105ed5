/*
 * Gets the secrets a command needs and refuses a new one the router could not take. A new secret
 * goes from its source through CheckNewSecret, which converts it to GBK first and runs every later
 * check on those bytes, because they are what the caller gets back. The administrator's password
 * skips these checks and is returned as it was obtained.
 */
#include "commands/new_secret.h"

#include "core/control_characters.h"
#include "core/quoted_text.h"
#include "core/usage_error.h"
#include "input/secret_sources.h"

namespace wr745n::ctl {

std::string ObtainAdminPassword(const CliOptions& options, const std::string& whom) {
    return ObtainSecret({options.password_file, kPasswordVariable, "Password for " + whom + ": ",
                         false, "the administrator's password", "--password-file"});
}

std::string ObtainNewSecret(const CliOptions& options, const Invocation& invocation) {
    // Returns before any source is consulted. CheckNewSecret refuses an empty secret, so an empty
    // result means that the invocation sends none.
    if (invocation.new_secret == NewSecret::None) return {};
    const bool key = invocation.new_secret == NewSecret::WirelessKey;
    return CheckNewSecret(
        ObtainSecret({options.secret_file, kSecretVariable,
                      key ? "New wireless key: " : "PPPoE password: ", true,
                      key ? "the new wireless key" : "the PPPoE password", "--secret-file"}),
        invocation);
}

std::string CheckNewSecret(const std::string& typed, const Invocation& invocation) {
    const bool key = invocation.new_secret == NewSecret::WirelessKey;
    const std::string topic(invocation.command->name);
    std::string gbk;
    if (!Utf8ToGbk(typed, &gbk)) {
        throw UsageError(
            "the new secret holds characters the router's code page (GBK) cannot write", topic);
    }
    if (gbk.empty())
        throw UsageError(key ? "the new key is empty" : "the PPPoE password is empty", topic);
    if (key) {
        const std::string rule = BrokenKeyRule(gbk, invocation.key_kind);
        if (!rule.empty()) throw UsageError("the new key breaks the rule: " + rule, topic);
    }
    // Applies to keys and PPPoE passwords alike, but after the key rule, so a key that breaks both
    // is refused for the rule.
    const std::string control = ControlCharacterProblem(gbk);
    if (!control.empty()) throw UsageError("the new secret " + control, topic);
    // A WEP key stands after every field the plug-in reads from its page;
    // a pre-shared key, which `wifi key` may be, and a PPPoE password do not.
    const std::string comma = QuotedTextProblem(gbk);
    if (!comma.empty() && invocation.key_kind != KeyKind::Wep) {
        throw UsageError((key ? "the new key " : "the PPPoE password ") + comma, topic);
    }
    return gbk;
}

}  // namespace wr745n::ctl
