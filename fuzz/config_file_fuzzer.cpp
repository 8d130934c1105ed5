// The tool's configuration file on any text, read as --config FILE reads
// it: what it sets, or that it is refused, follows the file's rule written
// out here step by step (one `key = value` a line, blank lines and # lines
// skipped, the keys user, password-file, module and timeout each at most
// once, no empty value, no line over the limit, relative paths beside the
// file and ~/ in the home directory). A refusal names the file and line on
// one line; a secret given in the file is never taken.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/host_library.h"
#include "core/usage_error.h"
#include "host/number_text.h"
#include "private_directory.h"
#include "support/fuzz_check.h"

namespace {

using namespace wr745n::ctl;

constexpr const char* kHome = "/home/fuzz";

// Removed with what it holds when the process ends.
const wr745n::testing::ScratchDirectory& Scratch() {
    static const wr745n::testing::ScratchDirectory directory("config-fuzz");
    return directory;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// What the file sets, by key, or nullopt when the file is to be refused.
std::optional<std::map<std::string, std::string>> Expected(const std::string& text) {
    std::map<std::string, std::string> set;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        std::string line = text.substr(from, end == std::string::npos ? end : end - from);
        from = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kMaxInputLine) return std::nullopt;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) return std::nullopt;
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        if (key != "user" && key != "password-file" && key != "module" && key != "timeout")
            return std::nullopt;
        if (set.contains(key) || value.empty()) return std::nullopt;
        if (key == "timeout" && !wr745n::host::DecimalNumber(value, 0, 86400)) return std::nullopt;
        set[key] = value;
    }
    return set;
}

// A path as the file names it, as the tool opens it.
std::string Resolved(const std::string& value) {
    if (value.starts_with("~/")) return std::string(kHome) + "/" + value.substr(2);
    return value[0] == '/' ? value : Scratch().path() + "/" + value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("HOME", kHome, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(wr745n::fuzz::AsText(data, size));
    const std::string path = Scratch().Write("config", text);
    std::string program = "wr745nctl", config = "--config";
    std::string named = path;
    char* argv[] = {program.data(), config.data(), named.data(), nullptr};

    CommandLine line;
    line.Parse(3, argv);
    const auto expected = Expected(text);
    try {
        line.ApplyConfigFile();
    } catch (const UsageError& error) {
        FUZZ_CHECK(!expected);
        FUZZ_CHECK(error.text.starts_with(path + " line "));
        FUZZ_CHECK(error.text.find('\n') == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(expected.has_value());
    const CliOptions& options = line.options();
    const auto value = [&](const char* key, const std::string& otherwise) {
        const auto found = expected->find(key);
        return found == expected->end() ? otherwise : found->second;
    };
    FUZZ_CHECK(options.user == value("user", "admin"));
    const std::string password_file = value("password-file", "");
    FUZZ_CHECK(options.password_file ==
               (password_file.empty() ? std::string() : Resolved(password_file)));
    const std::string module = value("module", "");
    FUZZ_CHECK(options.module_path == (module.empty() ? std::string() : Resolved(module)));
    const std::string timeout = value("timeout", "");
    FUZZ_CHECK(options.timeout_seconds ==
               (timeout.empty() ? std::nullopt : wr745n::host::DecimalNumber(timeout, 0, 86400)));
    FUZZ_CHECK(options.secret_file.empty() && options.words.empty());
    return 0;
}
