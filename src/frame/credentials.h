// The three texts every operation receives: where the router is and how to
// log in to it.
#pragma once

#include <string>

namespace wr745n {

struct Credentials {
    std::string address;
    std::string user;
    std::string password;

    // Each text counts up to its first NUL, as a C string would.
    static Credentials FromCaller(const std::string& address, const std::string& user,
                                  const std::string& password) {
        return {UpToNul(address), UpToNul(user), UpToNul(password)};
    }

private:
    static std::string UpToNul(const std::string& text) { return text.substr(0, text.find('\0')); }
};

// A text argument from the caller; a null pointer counts as empty text.
inline std::string TextArgument(const char* text) { return text != nullptr ? text : ""; }

}  // namespace wr745n
