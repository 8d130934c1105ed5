// Where secrets come from: a file, an environment variable, or a prompt on
// the terminal without echo. Never from the command line.
#pragma once

#include <string>

namespace wr745n::ctl {

inline constexpr const char* kPasswordVariable = "WR745N_PASSWORD";
inline constexpr const char* kSecretVariable = "WR745N_SECRET";

// The first line of `path`, without its line end. Throws UsageError, naming
// the file and never its content, when the file cannot be read, is no
// regular file, may be changed by others (operator_file.h) or its first
// line is longer than kMaxInputLine. Warns on standard error when others may
// read it.
std::string ReadSecretFile(const std::string& path);

// Warns on standard error when a regular file at `path` may be read by
// users other than its owner.
void WarnIfOthersMayRead(const std::string& path);

struct SecretSource {
    std::string file;         // from --password-file / --secret-file, may be empty
    const char* variable;     // kPasswordVariable or kSecretVariable, tried next
    std::string prompt;       // shown on the terminal, e.g. "Password for admin@192.168.1.1: "
    bool confirm = false;     // ask twice (a new secret that is set on the router)
    std::string what;         // e.g. "the administrator's password", for the error
    std::string file_option;  // e.g. "--password-file"
};

// At start, before any thread: takes WR745N_PASSWORD and WR745N_SECRET out
// of the environment, their bytes wiped, whether or not the command uses
// them, so that /proc/PID/environ never shows them and nothing started
// later inherits them. ObtainSecret() then finds them here.
void TakeSecretVariables();

// Tries the file, the variable (as TakeSecretVariables() took it), then
// the terminal. Throws UsageError when none of them gives the secret.
std::string ObtainSecret(const SecretSource& source);

// Reads one line from the terminal with echo off; false when standard input
// is not a terminal.
bool PromptHidden(const std::string& prompt, std::string* answer);

}  // namespace wr745n::ctl
