/*
 * Builds the warning that a value with spaces will read back without them. The text and the secret
 * are tested separately, and the note covers either or both; only the text is quoted, while the
 * secret is merely named.
 */
#include "commands/read_back_note.h"

#include <algorithm>

#include "output/visible_text.h"

namespace wr745n::ctl {

namespace {

bool HasSpace(const std::string& text) { return text.find(' ') != std::string::npos; }

}  // namespace

std::string ReadBackNote(const Invocation& invocation, const std::string& new_secret,
                         const std::string& router) {
    // Only a router text of the command's own has a name; restore's text is
    // the backup file's path.
    const std::string_view name = invocation.command->text_name;
    // The test uses the text to be sent, while the message shows shown_text. For "My Home Net" the
    // note says it will read back as "MyHomeNet".
    const bool name_changes = !name.empty() && HasSpace(invocation.text);
    const bool secret_changes = HasSpace(new_secret);
    if (!name_changes && !secret_changes) return {};
    const char* secret =
        invocation.new_secret == NewSecret::WirelessKey ? "the new key" : "the PPPoE password";
    std::string what;
    if (name_changes) {
        std::string read_back = invocation.shown_text;
        std::erase(read_back, ' ');
        what = "the " + std::string(name) + " \"" + VisibleText(invocation.shown_text) +
               "\" will read back as \"" + VisibleText(read_back) + "\"";
        if (secret_changes) what += std::string(", and ") + secret + " without its spaces";
    } else {
        what = std::string(secret) + " will read back without its spaces";
    }
    // The prefix names the router only when one is given, so a single-router note starts straight
    // with "note:".
    return "wr745nctl: " + (router.empty() ? std::string() : router + ": ") +
           "note: the router keeps spaces, but its pages are read with them removed: " + what +
           "\n";
}

}  // namespace wr745n::ctl
