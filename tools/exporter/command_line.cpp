#include "command_line.h"

#include <getopt.h>

#include "exporter_config.h"

namespace wr745n::exporter {

namespace {

enum Option { kConfig = 'c', kListen = 'l', kHelp = 'h', kModule = 256, kCheckConfig, kVersion };

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
    static const option kOptions[] = {
        {"config", required_argument, nullptr, kConfig},
        {"listen", required_argument, nullptr, kListen},
        {"module", required_argument, nullptr, kModule},
        {"check-config", no_argument, nullptr, kCheckConfig},
        {"help", no_argument, nullptr, kHelp},
        {"version", no_argument, nullptr, kVersion},
        {nullptr, 0, nullptr, 0},
    };
    CommandLine line;
    line.config_path = kDefaultConfigPath;
    opterr = 0;
    optind = 1;
    int option = 0;
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the command line is read before any thread starts
    while ((option = getopt_long(argc, argv, ":c:l:h", kOptions, nullptr)) != -1) {
        switch (option) {
            case kConfig:
                line.config_path = optarg;
                break;
            case kListen:
                line.listen = optarg;
                break;
            case kModule:
                line.module_path = optarg;
                break;
            case kCheckConfig:
                line.check_config = true;
                break;
            case kHelp:
                line.help = true;
                break;
            case kVersion:
                line.version = true;
                break;
            case ':':
                throw UsageError(std::string(argv[optind - 1]) + " needs a value");
            default:
                throw UsageError("unknown option " + std::string(argv[optind - 1]));
        }
    }
    if (optind < argc) throw UsageError("unexpected argument " + std::string(argv[optind]));
    return line;
}

std::string HelpText() {
    return "Usage: wr745n-exporter [--config FILE] [--listen HOST:PORT] [--module PATH]\n"
           "       wr745n-exporter --check-config [--config FILE]\n"
           "\n"
           "Prometheus exporter for TL-WR745N routers: GET /probe?target=ADDRESS[&module=NAME]\n"
           "answers with that router's metrics, /metrics with the exporter's own.\n"
           "\n"
           "  -c, --config FILE      the configuration (default " +
           std::string(kDefaultConfigPath) +
           ")\n"
           "  -l, --listen HOST:PORT where to listen, over the configuration's listen\n"
           "                         (default 127.0.0.1:9745; [::1]:9745 for IPv6)\n"
           "      --module PATH      the plug-in file (default: next to the program, then\n"
           "                         the installed lib/zolvex/Zolvex_WR745N.so)\n"
           "      --check-config     read the configuration and its password files, then exit\n"
           "  -h, --help             this text\n"
           "      --version          the version\n"
           "\n"
           "Exit status: 0 stopped by SIGTERM or SIGINT, or the check passed; 1 cannot listen;\n"
           "2 usage or configuration error; 3 the plug-in cannot be loaded.\n";
}

}  // namespace wr745n::exporter
