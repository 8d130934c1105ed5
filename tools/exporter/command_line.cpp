/*
 * Turns the program's arguments into a CommandLine. CLI11 writes the option values into the bound
 * variables during parse; what needs more than a copy, the listen address and the log level, is
 * converted afterwards. Help and version requests return early with the text to print, and a usage
 * error leaves as a UsageError.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>

#include "common/model_marker.h"
#include "exporter_config.h"

namespace wr745n::exporter {

namespace {

std::string Description() {
    return "Prometheus exporter for " + std::string(kModelMarker) +
           " routers: GET /probe?target=ADDRESS[&module=NAME]\n"
           "answers with that router's metrics, /metrics with the exporter's own.";
}

constexpr const char* kFooter =
    "Exit status: 0 stopped by SIGTERM or SIGINT, or the check passed; 1 cannot listen;\n"
    "2 usage or configuration error; 3 the plug-in cannot be loaded. SIGHUP (or POST\n"
    "/-/reload) reads the configuration again.";

// CLI11's message of a usage error on one line.
std::string OneLine(std::string text) {
    // Line breaks inside the message become spaces, and those at its end are then trimmed:
    // "a\nb\n" becomes "a b".
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv, const std::string& version) {
    CommandLine line;
    // Set before parsing, because CLI11 leaves a bound variable alone when its option is not
    // given.
    line.config_path = kDefaultConfigPath;
    std::string listen, log_level = "info";
    bool show_version = false;
    CLI::App app(Description(), "wr745n-exporter");
    app.footer(kFooter);
    app.get_formatter()->column_width(34);
    app.add_option("-c,--config.file,--config", line.config_path,
                   "the configuration (default " + std::string(kDefaultConfigPath) + ")")
        ->type_name("FILE");
    // Kept so that the code below can ask whether the option was given at all, which an empty
    // string would not tell.
    const CLI::Option* listen_option =
        app.add_option("-l,--web.listen-address,--listen", listen,
                       "where to listen, over the configuration (default 127.0.0.1:9745)")
            ->type_name("HOST:PORT");
    app.add_option("--web.config.file", line.web_config_path,
                   "TLS and basic authorization, in the exporter toolkit's format")
        ->type_name("FILE");
    app.add_option("--module", line.module_path,
                   "the plug-in (default: beside the program, then the installed one)")
        ->type_name("PATH");
    app.add_option("--log.level", log_level, "the least level logged (default info)")
        ->type_name("LEVEL")
        ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
    app.add_flag("--check-config", line.check_config,
                 "check the files and the listen address, report every problem");
    app.add_flag("--version", show_version, "the version");
    try {
        // Fills the variables bound by reference above, so they must live until this returns.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first; in the other order
        // --help would be thrown as a usage error.
        line.print = app.help();
        return line;
    } catch (const CLI::ParseError& error) {
        throw UsageError(OneLine(error.what()));
    }
    // Comes before the listen address is read, so --version answers even beside a malformed one.
    // An unknown option or log level has already thrown in parse.
    if (show_version) {
        line.print = "wr745n-exporter " + version + "\n";
        return line;
    }
    // Without the option line.listen stays empty, which leaves the configuration's address in
    // force.
    if (listen_option->count() > 0) {
        std::string error;
        line.listen = ParseListenAddress(listen, &error);
        if (!line.listen) throw UsageError("--web.listen-address: " + error);
    }
    // Dereferenced without a test because the value is either the default "info" or one that
    // IsMember let through. A name added to that list must therefore be known to ParseLogLevel
    // too.
    line.log_level = *ParseLogLevel(log_level);
    return line;
}

}  // namespace wr745n::exporter
