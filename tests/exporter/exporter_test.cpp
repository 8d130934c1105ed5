/*
 * Runs the real exporter as a child process against emulated routers living in the test process,
 * and talks to it over HTTP on loopback. A test starts the routers, writes a configuration, then
 * starts the exporter, which yields the port that Get, Send and Probe need. Configuration,
 * passwords, certificate and log share one directory, `files`. TearDown ends the exporter before
 * the routers it asks.
 */
#include "exporter_test.h"

#include <crypt.h>

namespace wr745n::exporter_testing {

namespace {

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty.
void ReplaceAll(std::string* text, const std::string& from, const std::string& to) {
    for (size_t at = text->find(from); at != std::string::npos;
         at = text->find(from, at + to.size()))
        text->replace(at, from.size(), to);
}

}  // namespace

std::string RouterAddress(int n) { return "127.0.1." + std::to_string(n + 1); }

void ExporterTest::TearDown() {
    if (exporter) {
        // Every test that started an exporter also checks its shutdown: it must end with 0 on
        // SIGTERM. One that had to be killed gives 137 and shows its log.
        EXPECT_EQ(exporter->Stop(), 0) << exporter->Log();
    }
    exporter.reset();
    routers.reset();
}

void ExporterTest::StartRouters(const std::vector<emulator::RouterState>& states,
                                std::chrono::milliseconds latency) {
    emulator::EmulatorOptions options;
    // Only the routers passed in are served, each at the address RouterAddress gives for its
    // index.
    options.routers.clear();
    for (size_t i = 0; i < states.size(); ++i)
        options.routers.push_back({RouterAddress(static_cast<int>(i)), states[i]});
    options.password = kAdminPassword;
    options.latency = latency;
    routers = std::make_unique<emulator::Emulator>(std::move(options));
    std::string error;
    // A fatal assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(routers->Start(&error)) << error;
}

std::string ExporterTest::WriteConfig(const std::string& settings, const std::string& credentials) {
    // Port 0 lets the system choose a free one, so tests can run side by side. `settings` must be
    // whole lines with their line breaks, and `credentials` must be indented to fall under its
    // key.
    std::string yaml = "listen: 127.0.0.1:0\n" + settings + "credentials:\n" + credentials;
    // The marks become the paths of files holding the right and a wrong password, since a password
    // itself is refused in the configuration.
    ReplaceAll(&yaml, "@PASSWORD@", files.Write("password", kAdminPassword + "\n"));
    ReplaceAll(&yaml, "@WRONG@", files.Write("wrong", "not-the-password\n"));
    return files.Write("config.yml", yaml);
}

bool ExporterTest::StartExporter(const std::string& config_file,
                                 const std::vector<std::string>& options) {
    std::vector<std::string> words{WR745N_EXPORTER_PATH, "--config", config_file, "--module",
                                   WR745N_MODULE_PATH};
    words.insert(words.end(), options.begin(), options.end());
    exporter = std::make_unique<ChildProcess>(words, files.path() + "/exporter.log");
    // Waiting for this line keeps the first request from arriving before the port is open.
    const auto line = exporter->WaitForLine("listening on", std::chrono::seconds(10));
    if (!line) {
        ADD_FAILURE() << "the exporter did not start:\n" << exporter->Log();
        return false;
    }
    port = std::stoi(line->substr(line->rfind(':') + 1));
    return true;
}

Answer ExporterTest::Get(const std::string& target, const httplib::Headers& headers) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(60, 0);
    // The client connects within the request, so the measured time includes connecting.
    const auto start = std::chrono::steady_clock::now();
    const auto result = client.Get(target.c_str(), headers);
    Answer answer;
    answer.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result) {
        ADD_FAILURE() << "no answer to " << target;
        return answer;
    }
    answer.status = result->status;
    answer.body = result->body;
    answer.content_type = result->get_header_value("Content-Type");
    return answer;
}

Answer ExporterTest::Send(const std::string& method, const std::string& target) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(60, 0);
    httplib::Request request;
    request.method = method;
    request.path = target;
    const auto start = std::chrono::steady_clock::now();
    const auto result = client.send(request);
    Answer answer;
    answer.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result) {
        ADD_FAILURE() << "no answer to " << method << " " << target;
        return answer;
    }
    answer.status = result->status;
    answer.body = result->body;
    answer.content_type = result->get_header_value("Content-Type");
    return answer;
}

Answer ExporterTest::Probe(const std::string& address, const std::string& module,
                           const std::optional<std::string>& scrape_timeout) {
    // Address and module go into the query unescaped, so a caller must pass them ready for a URL.
    std::string target = "/probe?target=" + address;
    if (!module.empty()) target += "&module=" + module;
    httplib::Headers headers;
    // Prometheus sends this header with its scrapes. The optional tells a missing header from an
    // empty one.
    if (scrape_timeout) headers.emplace("X-Prometheus-Scrape-Timeout-Seconds", *scrape_timeout);
    return Get(target, headers);
}

std::string ExporterTest::WriteWebConfig(const std::string& user, const std::string& password) {
    // The certificate signs itself, so a client can name server.crt as its authority. The
    // alternative name carries the IP address that clients compare, and -nodes leaves the key
    // without a passphrase.
    const Finished made =
        RunToEnd({WR745N_OPENSSL_PATH, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days",
                  "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                  "-keyout", files.path() + "/server.key", "-out", files.path() + "/server.crt"},
                 "");
    if (made.status != 0) {
        ADD_FAILURE() << made.output;
        return "";
    }
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    // Makes a bcrypt salt. Cost 5 means 2^5 = 32 rounds, close to the minimum of 4, which keeps
    // logins quick in tests; the null pointer has the library fetch its own random bytes.
    crypt_gensalt_rn("$2y$", 5, nullptr, 0, salt, sizeof salt);
    crypt_data data{};
    const std::string hash = crypt_rn(password.c_str(), salt, &data, sizeof data);
    return files.Write("web.yml",
                       "tls_server_config:\n  cert_file: server.crt\n  key_file: server.key\n"
                       "basic_auth_users:\n  " +
                           user + ": " + hash + "\n");
}

std::string ExporterTest::PromtoolFindings(const std::string& exposition) {
    const std::string file = files.Write("exposition.txt", exposition);
    // promtool reads the metrics from standard input, hence the file. An empty result means no
    // findings.
    const Finished run = RunToEnd({WR745N_PROMTOOL_PATH, "check", "metrics"}, file);
    return run.status == 0 ? std::string()
                           : "promtool: " + std::to_string(run.status) + "\n" + run.output;
}

}  // namespace wr745n::exporter_testing
