#include "input/secret_sources.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "core/usage_error.h"
#include "host/secret_file.h"
#include "input/operator_file.h"
#include "output/visible_text.h"

namespace wr745n::ctl {

namespace {

// The terminal's settings while echo is off, so that Ctrl-C does not leave
// the user's terminal without echo.
termios g_saved_terminal;
volatile std::sig_atomic_t g_echo_off = 0;

void RestoreEchoAndDie(int signal_number) {
    if (g_echo_off) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved_terminal);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// Removes the variable and wipes its bytes: unsetenv only drops the entry
// from environ, and the process's first environment, which
// /proc/PID/environ shows for as long as it runs, would keep the secret.
void EraseVariable(const char* name) {
    const size_t length = std::strlen(name);
    std::vector<char*> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=')
            entries.push_back(*entry);
    }
    // NOLINTNEXTLINE(concurrency-mt-unsafe): secrets are read before any thread starts
    unsetenv(name);
    for (char* entry : entries) std::memset(entry, 0, std::strlen(entry));
}

// The secrets the environment gave, taken out of it at start.
struct VariableSecrets {
    std::optional<std::string> password;
    std::optional<std::string> secret;
};

VariableSecrets& TakenVariables() {
    static VariableSecrets taken;
    return taken;
}

// The variable's value, once; it is then gone from the environment.
std::optional<std::string> Take(const char* name) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read before any thread starts
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    std::string taken = value;
    EraseVariable(name);
    return taken;
}

void StripLineEnd(std::string* line) {
    if (!line->empty() && line->back() == '\n') line->pop_back();
    if (!line->empty() && line->back() == '\r') line->pop_back();
}

}  // namespace

std::string ReadSecretFile(const std::string& path) {
    CheckOperatorFile(path, "the secret file");
    // Opened as no regular file would not block: whatever took its place
    // since the check is refused too.
    const wr745n::host::SecretFileRead read =
        wr745n::host::ReadSecretFile(path, {"secret", true, false});
    if (read.others_may_read) {
        std::fprintf(stderr, "wr745nctl: warning: %s\n",
                     VisibleText(wr745n::host::OthersMayReadWarning(path)).c_str());
    }
    if (!read.ok) throw UsageError(read.error);
    return read.secret;
}

void WarnIfOthersMayRead(const std::string& path) {
    if (wr745n::host::OthersMayRead(path)) {
        std::fprintf(stderr, "wr745nctl: warning: %s\n",
                     wr745n::host::OthersMayReadWarning(path).c_str());
    }
}

bool PromptHidden(const std::string& prompt, std::string* answer) {
    if (!isatty(STDIN_FILENO)) return false;
    termios terminal{};
    if (tcgetattr(STDIN_FILENO, &terminal) != 0) return false;
    g_saved_terminal = terminal;
    auto previous_int = std::signal(SIGINT, RestoreEchoAndDie);
    auto previous_term = std::signal(SIGTERM, RestoreEchoAndDie);
    terminal.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    terminal.c_lflag |= ECHONL;
    g_echo_off = 1;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminal);
    std::fputs(VisibleText(prompt).c_str(), stderr);  // it names the user given
    std::fflush(stderr);
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved_terminal);
    g_echo_off = 0;
    std::signal(SIGINT, previous_int);
    std::signal(SIGTERM, previous_term);
    if (!got) return false;
    StripLineEnd(&line);
    *answer = line;
    return true;
}

void TakeSecretVariables() {
    VariableSecrets& taken = TakenVariables();
    taken.password = Take(kPasswordVariable);
    taken.secret = Take(kSecretVariable);
}

std::string ObtainSecret(const SecretSource& source) {
    if (!source.file.empty()) return ReadSecretFile(source.file);
    const VariableSecrets& taken = TakenVariables();
    const std::optional<std::string>& from_variable =
        source.variable == std::string_view(kPasswordVariable) ? taken.password : taken.secret;
    if (from_variable) return *from_variable;
    std::string secret;
    if (!isatty(STDIN_FILENO)) {
        throw UsageError("no source for " + source.what + ": give " + source.file_option +
                         " FILE or set " + source.variable +
                         " (standard input is not a terminal, so the tool cannot ask)");
    }
    if (!PromptHidden(source.prompt, &secret)) {
        throw UsageError("no answer at the prompt for " + source.what);
    }
    if (source.confirm) {
        std::string again;
        if (!PromptHidden("Once more: ", &again) || again != secret) {
            throw UsageError("the two entries differ; nothing was changed");
        }
    }
    return secret;
}

}  // namespace wr745n::ctl
