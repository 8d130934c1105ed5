// Writes the seed inputs of the exporter's fuzz targets: its example
// configuration and web configuration, and the configurations, queries and
// scrape timeouts its tests use.
//
//   exporter-fuzz-seeds OUTPUT_DIR   writes OUTPUT_DIR/<target>/<seed>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "seed_file.h"

namespace {

// Each pair is a seed's file name and its whole text. Names must differ, also from example and
// example-web: for a repeated name SeedWriter opens the same path again and replaces the first
// file, yet counts both. The empty text gives a file of zero bytes.
const std::vector<std::pair<std::string, std::string>> kConfigs = {
    {"empty", ""},
    {"every-setting",
     "listen: \"[::1]:19745\"\nconcurrency: 64\ntimeout_seconds: 7.5\n"
     "timeout_margin_seconds: 0\nmodules:\n  named: {metrics: full, network_name_label: true}\n"
     "  small: {metrics: basic, version_labels: false}\ncredentials:\n"
     "  default: {user: admin, password_file: /etc/a, allow_any_target: true}\n"
     "  ranges:\n    10.20.0.0/16: {user: branch, password_file: /etc/b}\n"
     "  targets:\n    Shop-17.Example.: {user: shop, password_file: c}\n"},
    {"allowed-targets",
     "credentials:\n  default: {user: a, password_file: /p, allowed_targets: [10.0.0.0/8, "
     "192.168.1.0/24]}\n"},
    {"problems",
     "concurrency: 0\ntimeout_seconds: soon\nlisten_address: 127.0.0.1:1\nmodules:\n"
     "  ok: {metrics: basic}\n  bad: {metrics: most}\ncredentials:\n  targets:\n"
     "    127.1: {user: a, password_file: /p}\n    10.0.0.1: {user: a, password: inline}\n"},
    {"twice",
     "credentials:\n  targets:\n    127.0.1.1: {user: a, password_file: /p}\n"
     "    127.0.1.1.: {user: b, password_file: /q}\n"},
    {"web",
     "tls_server_config:\n  cert_file: a\n  key_file: b\n  client_auth_type: "
     "RequireAndVerifyClientCert\nhttp_server_config:\n  http2: false\n"},
    {"unclosed", "listen: [unclosed\n"},
};

// A null header adds no NUL, so the probe target sees no header at all; an empty string would add
// the NUL and stand for a header sent without a value.
struct Request {
    const char* name;
    const char* query;
    const char* header;  // the scrape timeout, or nullptr
};

// By the target's own rule second-equals, semicolon and bad-escape must be refused. The %00 in
// echo is three characters of query text, not a NUL byte, so it does not split the input.
const std::vector<Request> kRequests = {
    {"covered", "target=127.0.1.1&module=full", nullptr},
    {"named", "target=router.example&module=basic&debug=true", "10"},
    {"default", "target=10.1.2.3", "9.5"},
    {"second-equals", "target=10.0.0.1=127.0.1.9", nullptr},
    {"semicolon", "target=127.0.1.1;target=127.0.1.9", nullptr},
    {"escapes", "target=127%2E0.1.1&other=x&module=a+b", nullptr},
    {"bad-escape", "target=127.0.1.%zz", nullptr},
    {"echo", "target=%1b%5b2J%07%00", nullptr},
    {"huge-timeout", "target=127.0.1.1", "1e10"},
    {"tiny-timeout", "target=127.0.1.1", "1e-400"},
    {"repeated", "target=127.0.1.1&target=127.0.1.2&module=a&module=b", nullptr},
};

// The input of the target: the query, then NUL and the header when sent.
std::string RequestInput(const Request& request) {
    std::string input = request.query;
    // The count form of append is needed because a literal holding only a NUL would be read as an
    // empty C string. The request named default gives 15 bytes of query, the NUL and 9.5, so 19
    // bytes.
    if (request.header != nullptr) input.append(1, '\0').append(request.header);
    return input;
}

// Binary mode keeps the bytes as they are on disk. A path that cannot be opened gives an empty
// string, not an error.
std::string Read(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteSeeds(wr745n::fuzz::SeedWriter& seeds) {
    seeds.Write("exporter_config", "example", Read(WR745N_EXAMPLE_CONFIG));
    seeds.Write("exporter_config", "example-web", Read(WR745N_EXAMPLE_WEB_CONFIG));
    for (const auto& [name, text] : kConfigs) seeds.Write("exporter_config", name, text);
    for (const auto& request : kRequests)
        seeds.Write("probe_request", request.name, RequestInput(request));
}

}  // namespace

int main(int argc, char** argv) {
    // Two example files, seven configurations and eleven requests make the printed count 20.
    return wr745n::fuzz::SeedMain(argc, argv, "exporter seeds", WriteSeeds);
}
