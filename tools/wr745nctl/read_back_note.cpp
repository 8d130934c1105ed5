/*
 * Builds the warning from whichever values hold a space, and gives nothing when none does.
 */
#include "read_back_note.h"

#include <algorithm>

#include "visible_text.h"

namespace wr745nctl {

namespace {

bool HasSpace(const std::string& text) { return text.find(' ') != std::string::npos; }

}  // namespace

std::string ReadBackNote(const Invocation& invocation, const std::string& new_secret) {
    const bool name_changes = HasSpace(invocation.text);
    const bool secret_changes = HasSpace(new_secret);
    if (!name_changes && !secret_changes) return {};
    // The secret is only named by its kind; its text goes no further than the space test.
    const char* secret =
        invocation.new_secret == NewSecret::WirelessKey ? "the new key" : "the PPPoE password";
    std::string what;
    if (name_changes) {
        // For a typed "My Home Net" the note shows "MyHomeNet" as what will be read back.
        std::string read_back = invocation.shown_text;
        std::erase(read_back, ' ');
        const char* name =
            invocation.command->id == CommandId::WanAccount ? "account name" : "network name";
        what = std::string("the ") + name + " \"" + VisibleText(invocation.shown_text) +
               "\" will read back as \"" + VisibleText(read_back) + "\"";
        // With both affected, the sentence goes on: ..., and the new key without its spaces.
        if (secret_changes) what += std::string(", and ") + secret + " without its spaces";
    } else {
        what = std::string(secret) + " will read back without its spaces";
    }
    return "wr745nctl: note: the router keeps spaces, but its pages are read with them removed: " +
           what + "\n";
}

}  // namespace wr745nctl
