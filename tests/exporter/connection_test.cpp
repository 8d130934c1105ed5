// The exporter's listener against clients that are slow on purpose, a
// second exporter on the same port, and TLS with basic authorization
// through a real client (curl).
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "exporter_test.h"

namespace wr745n::exporter_testing {
namespace {

using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A connection to the exporter from `source` (an address of 127/8).
class RawConnection {
public:
    RawConnection(const std::string& source, int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        connected_ = bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
                     connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~RawConnection() { close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    bool Send(const std::string& bytes) {
        return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // True once the exporter has closed the connection (within `bound`).
    bool ClosedByPeer(milliseconds bound) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(bound.count())) <= 0) return false;
        char byte = 0;
        return recv(fd_, &byte, 1, MSG_DONTWAIT) <= 0;
    }

private:
    int fd_;
    bool connected_ = false;
};

double Counter(const std::string& metrics, const std::string& name, const std::string& reason) {
    return Samples(metrics).Value(name, {{"reason", reason}}).value_or(-1);
}

// 200 connections that send their request a byte at a time hold no thread:
// the health, readiness and metrics endpoints answer within a second the
// whole time, probes go on, and the slow connections are closed once the
// read time has passed.
TEST_F(ExporterTest, ClientsThatTrickleTheirRequestsStarveNothing) {
    StartRouters({{}});
    ASSERT_TRUE(StartExporter(WriteConfig("concurrency: 2\n", kDefaultLogin)));
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        // Ten addresses, twenty each: under the limit of slow connections per client.
        slow.push_back(
            std::make_unique<RawConnection>("127.0.0." + std::to_string(10 + i % 10), port));
        ASSERT_TRUE(slow.back()->connected());
    }
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        const std::string request = "GET /-/healthy HTTP/1.1\r\nHost: x\r\nX-Pad: ";
        for (size_t at = 0; trickling; ++at) {
            for (auto& connection : slow)
                connection->Send(std::string(1, request[std::min(at, request.size() - 1)]));
            std::this_thread::sleep_for(milliseconds(200));
        }
    });
    double slowest = 0;
    int probes_ok = 0;
    for (const auto end = Clock::now() + std::chrono::milliseconds(6500); Clock::now() < end;) {
        for (const char* path : {"/-/healthy", "/-/ready", "/metrics"}) {
            const Answer answer = Get(path);
            EXPECT_EQ(answer.status, 200) << path;
            slowest = std::max(slowest, answer.seconds);
        }
        probes_ok += Probe(RouterAddress(0)).status == 200 ? 1 : 0;
        std::this_thread::sleep_for(milliseconds(100));
    }
    trickling = false;
    trickle.join();
    EXPECT_LT(slowest, 1.0);
    EXPECT_GE(probes_ok, 10);
    int closed = 0;
    for (auto& connection : slow) closed += connection->ClosedByPeer(milliseconds(100)) ? 1 : 0;
    EXPECT_EQ(closed, 200);
    EXPECT_EQ(
        Counter(Get("/metrics").body, "wr745n_exporter_connections_dropped_total", "read-timeout"),
        200);
}

// A client address may keep only so many connections that are slow to send
// their request; a burst of requests sent at once is never slow.
TEST_F(ExporterTest, OneClientAddressHoldsAFewSlowConnectionsAtMost) {
    StartRouters({{}});
    ASSERT_TRUE(StartExporter(WriteConfig("", kDefaultLogin)));
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 40; ++i)
        idle.push_back(std::make_unique<RawConnection>("127.0.0.20", port));
    std::this_thread::sleep_for(milliseconds(1300));  // now they are slow
    RawConnection refused("127.0.0.20", port);
    EXPECT_TRUE(refused.ClosedByPeer(milliseconds(1000)));
    RawConnection other("127.0.0.21", port);
    EXPECT_FALSE(other.ClosedByPeer(milliseconds(300)));
    // A burst from one address of more requests than that limit, each sent at once.
    std::vector<std::thread> burst;
    std::atomic<int> answered{0};
    for (int i = 0; i < 100; ++i)
        burst.emplace_back([&] { answered += Get("/-/healthy").status == 200 ? 1 : 0; });
    for (auto& thread : burst) thread.join();
    EXPECT_EQ(answered, 100);
    EXPECT_GE(
        Counter(Get("/metrics").body, "wr745n_exporter_connections_dropped_total", "client-limit"),
        1);
}

// The listener takes its port alone: a second exporter there fails instead
// of sharing the requests between two configurations.
TEST_F(ExporterTest, ASecondExporterOnTheSamePortExitsWithAddressInUse) {
    StartRouters({{}});
    ASSERT_TRUE(StartExporter(WriteConfig("", kDefaultLogin)));
    const std::string taken = "127.0.0.1:" + std::to_string(port);
    const Finished second =
        RunToEnd({WR745N_EXPORTER_PATH, "--config", files.path() + "/config.yml", "--module",
                  WR745N_MODULE_PATH, "--web.listen-address", taken},
                 "", std::chrono::seconds(10));
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_THAT(second.output, HasSubstr("cannot listen on " + taken + ": the address is in use"));
    const Finished check = RunToEnd({WR745N_EXPORTER_PATH, "--check-config", "--config",
                                     files.path() + "/config.yml", "--listen", taken},
                                    "");
    EXPECT_EQ(check.status, 2);
    EXPECT_THAT(check.output, HasSubstr("the address is in use"));
    EXPECT_EQ(Get("/-/healthy").status, 200);
}

// curl's status code and body for `url` with `options`.
Finished Curl(const std::vector<std::string>& options, const std::string& url) {
    std::vector<std::string> words{WR745N_CURL_PATH, "-s", "-S", "--max-time", "10", "-w",
                                   "\n%{http_code}"};
    words.insert(words.end(), options.begin(), options.end());
    words.push_back(url);
    return RunToEnd(words, "");
}

std::string StatusOf(const Finished& curl) {
    return curl.output.substr(curl.output.rfind('\n') + 1);
}

TEST_F(ExporterTest, TlsAndBasicAuthorizationFromTheWebConfiguration) {
    StartRouters({{}});
    const std::string web = WriteWebConfig("prometheus", "scrape-pw");
    ASSERT_FALSE(web.empty());
    ASSERT_TRUE(StartExporter(WriteConfig("", kDefaultLogin), {"--web.config.file", web}));
    const std::string base = "https://127.0.0.1:" + std::to_string(port);
    const std::vector<std::string> trusted{"--cacert", files.path() + "/server.crt"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), trusted.begin(), trusted.end());
        return more;
    };

    const Finished probe =
        Curl(with({"-u", "prometheus:scrape-pw"}), base + "/probe?target=" + RouterAddress(0));
    EXPECT_EQ(StatusOf(probe), "200") << probe.output;
    EXPECT_THAT(probe.output, HasSubstr("wr745n_up 1"));
    const size_t requests = routers->Requests().size();
    for (const auto& refused :
         {with({"-u", "prometheus:wrong"}), with({"-u", "other:scrape-pw"}), with({})}) {
        const Finished answer = Curl(refused, base + "/probe?target=" + RouterAddress(0));
        EXPECT_EQ(StatusOf(answer), "401") << answer.output;
    }
    EXPECT_EQ(routers->Requests().size(), requests);  // a refused client reaches no router
    const Finished health = Curl(with({"-u", "prometheus:scrape-pw"}), base + "/-/healthy");
    EXPECT_EQ(StatusOf(health), "200");
    // Without TLS, or with a certificate the client does not trust, nothing is answered.
    EXPECT_NE(StatusOf(Curl({"-u", "prometheus:scrape-pw"}, base + "/-/healthy")), "200");
    EXPECT_NE(StatusOf(Curl({}, "http://127.0.0.1:" + std::to_string(port) + "/-/healthy")), "200");

    // Connections that never start their handshake hold no thread either.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 50; ++i)
        idle.push_back(
            std::make_unique<RawConnection>("127.0.0." + std::to_string(30 + i % 5), port));
    const auto start = Clock::now();
    EXPECT_EQ(StatusOf(Curl(with({"-u", "prometheus:scrape-pw"}), base + "/-/ready")), "200");
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
}

}  // namespace
}  // namespace wr745n::exporter_testing
