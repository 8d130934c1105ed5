// Faults switched on per path: what reaches the client, byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "emulator_fixture.h"
#include "raw_socket.h"

namespace wr745n::emulator::testing {
namespace {

// Switches a fault on for one path of a running emulator, sends a request there, and compares what
// the client receives with the page the emulator would normally serve. Most cases use a raw
// socket, because an HTTP client would hide broken framing, missing bytes and resets. The request
// log is checked as well, since it tells what the emulator believes it sent. The last tests cover
// timing: a stall has to end by itself or when the emulator stops, and latency and random failures
// come from the start options.
const std::string kStatusPage = "/userRpm/StatusRpm.htm";

// kAdminAuth is a whole header line without its line end, so the string after it starts with \r\n.
// Connection: close makes the server end the connection, which is how the end of a body without a
// Content-Length is known.
std::string RequestFor(const std::string& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + kAdminAuth +
           "\r\nConnection: close\r\n\r\n";
}

// Cuts at the first blank line and skips its 4 bytes. The rest is returned undecoded, so a chunked
// answer keeps its chunk framing. An answer without a complete header gives an empty string.
std::string BodyOf(const std::string& answer) {
    auto end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string{} : answer.substr(end + 4);
}

// Sets only the kind. Tests rely on the defaults of the other fields, such as status 500 and the
// long stall duration.
Fault Make(Fault::Kind kind) {
    Fault fault;
    fault.kind = kind;
    return fault;
}

using Faults = EmulatorTest;

TEST_F(Faults, EachKindAsTheClientSeesIt) {
    // Rendered before a fault is set, as the reference for the served bytes. Dereferencing is
    // valid only because this path has a page.
    const std::string page = *emulator().RenderPage(kStatusPage);
    Fault redirect = Make(Fault::Kind::Status);
    redirect.status = 302;
    Fault huge = Make(Fault::Kind::HugeBody);
    huge.size = 1u << 20;
    Fault stall_mid_body = Make(Fault::Kind::StallMidBody);
    stall_mid_body.duration = std::chrono::milliseconds(300);
    Fault slow_status_line = Make(Fault::Kind::SlowStatusLine);
    slow_status_line.duration = std::chrono::milliseconds(20);
    struct Case {
        const char* name;
        Fault fault;
        std::function<void(const RawExchange&)> check;
        // The status in the emulator's log. It is 0 where no HTTP status was sent, but 200 for a
        // body cut short, because the status line had already gone out.
        int recorded_status;
    };
    const Case cases[] = {
        {"status", Make(Fault::Kind::Status),
         [](const RawExchange& x) { EXPECT_EQ(x.received.rfind("HTTP/1.1 500 ", 0), 0u); }, 500},
        {"redirect", redirect,
         [](const RawExchange& x) {
             // rfind with position 0 can match only at the start, so a result of 0 means "begins
             // with".
             EXPECT_EQ(x.received.rfind("HTTP/1.1 302 ", 0), 0u);
             EXPECT_NE(x.received.find("Location: http://127.0.0.1/"), std::string::npos);
         },
         302},
        {"close", Make(Fault::Kind::CloseBeforeAnswer),
         [](const RawExchange& x) {
             // Empty and not reset together mean an orderly close, which separates this case from
             // an aborted connection.
             EXPECT_TRUE(x.received.empty());
             EXPECT_FALSE(x.reset);
         },
         0},
        {"reset", Make(Fault::Kind::ResetMidBody),
         [&](const RawExchange& x) {
             EXPECT_EQ(x.received.rfind("HTTP/1.1 200 ", 0), 0u);
             // The header announces the full size although fewer bytes follow, so a client can
             // notice the loss.
             EXPECT_NE(x.received.find("Content-Length: " + std::to_string(page.size())),
                       std::string::npos);
             EXPECT_LT(BodyOf(x.received).size(), page.size());
             EXPECT_TRUE(x.reset);
         },
         200},
        {"stall mid-body", stall_mid_body,
         [&](const RawExchange& x) {
             EXPECT_EQ(x.received.rfind("HTTP/1.1 200 ", 0), 0u);
             EXPECT_NE(x.received.find("Content-Length: " + std::to_string(page.size())),
                       std::string::npos);
             // The half is rounded down: of a 101-byte page the first 50 bytes arrive.
             EXPECT_EQ(BodyOf(x.received), page.substr(0, page.size() / 2));
             EXPECT_FALSE(x.reset);
         },
         200},
        {"slow status line", slow_status_line,
         [&](const RawExchange& x) {
             EXPECT_EQ(x.received.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
             EXPECT_NE(x.received.find("Content-Length: " + std::to_string(page.size())),
                       std::string::npos);
             EXPECT_EQ(BodyOf(x.received), page);
         },
         200},
        {"no final line feed", Make(Fault::Kind::NoFinalLineFeed),
         [&](const RawExchange& x) {
             // Exactly one byte is missing at the end; a 100-byte page arrives as 99.
             EXPECT_EQ(BodyOf(x.received), page.substr(0, page.size() - 1));
         },
         200},
        {"chunked", Make(Fault::Kind::Chunked),
         [&](const RawExchange& x) {
             EXPECT_NE(x.received.find("Transfer-Encoding: chunked"), std::string::npos);
             // HTTP does not allow a sender to combine a length header with chunked encoding.
             EXPECT_EQ(x.received.find("Content-Length"), std::string::npos);
             // BodyOf leaves the chunk size lines and their line ends in place, so the body is
             // longer than the page.
             EXPECT_GT(BodyOf(x.received).size(), page.size());
         },
         200},
        {"empty", Make(Fault::Kind::EmptyBody),
         [](const RawExchange& x) {
             EXPECT_EQ(x.received.rfind("HTTP/1.1 200 ", 0), 0u);
             EXPECT_NE(x.received.find("Content-Length: 0\r\n"), std::string::npos);
             EXPECT_TRUE(BodyOf(x.received).empty());
         },
         200},
        {"not http", Make(Fault::Kind::NonHttp),
         [](const RawExchange& x) {
             EXPECT_FALSE(x.received.empty());
             EXPECT_NE(x.received.rfind("HTTP/", 0), 0u);
         },
         0},
        {"huge", huge,
         [](const RawExchange& x) {
             EXPECT_EQ(x.received.rfind("HTTP/1.1 200 ", 0), 0u);
             // Without a length or chunks, only the close marks the end of the body.
             EXPECT_EQ(x.received.find("Content-Length"), std::string::npos);
             EXPECT_EQ(BodyOf(x.received).size(), 1u << 20);
         },
         200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        emulator().ClearFaults();
        // The log has to start empty in each round, or the count of exactly one request below
        // fails.
        emulator().ClearRequests();
        emulator().SetFault(kStatusPage, c.fault);
        c.check(SendRaw("127.0.0.1", RequestFor(kStatusPage)));
        auto requests = emulator().Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].status, c.recorded_status);
    }
}

// A fault is matched on the path without its query, so ?x=1 still hits it. A fault on "*" covers
// the rest, including paths that have no page.
TEST_F(Faults, ApplyToTheirPathOrToEveryPath) {
    emulator().SetFault(kStatusPage, Make(Fault::Kind::Status));
    EXPECT_EQ(Get(kStatusPage).status, 500);
    EXPECT_EQ(Get(kStatusPage + "?x=1").status, 500);
    EXPECT_EQ(Get("/").status, 200);

    emulator().SetFault("*", Make(Fault::Kind::CloseBeforeAnswer));
    EXPECT_EQ(Get(kStatusPage).status, 500);  // its own fault comes first
    EXPECT_EQ(Get("/").status, 0);
    EXPECT_EQ(Get("/userRpm/Nothing.htm").status, 0);

    emulator().ClearFaults();
    EXPECT_EQ(Get(kStatusPage).status, 200);
    EXPECT_EQ(Get("/").status, 200);
}

// The fault is handled before the command, so the client gets no answer and the reboot is not
// counted either.
TEST_F(Faults, FaultedCommandChangesNothing) {
    emulator().SetFault("/userRpm/SysRebootRpm.htm", Make(Fault::Kind::CloseBeforeAnswer));
    EXPECT_EQ(Get("/userRpm/SysRebootRpm.htm?Reboot=%D6%D8%C6%F4%C2%B7%D3%C9%C6%F7").status, 0);
    EXPECT_EQ(emulator().RebootCount(), 0);
}

TEST_F(Faults, StallEndsAfterItsDurationAndAtStop) {
    Fault stall = Make(Fault::Kind::Stall);
    stall.duration = std::chrono::milliseconds(300);
    emulator().SetFault(kStatusPage, stall);
    auto start = std::chrono::steady_clock::now();
    auto exchange = SendRaw("127.0.0.1", RequestFor(kStatusPage), 5000);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(exchange.received.empty());
    EXPECT_GE(elapsed, std::chrono::milliseconds(300));
    EXPECT_LT(elapsed, std::chrono::milliseconds(2000));

    // The default duration is far above the one-second limit below, so a quick Stop shows that the
    // stall was cut short.
    emulator().SetFault(kStatusPage, Make(Fault::Kind::Stall));  // 35 s
    emulator().ClearRequests();
    std::thread client([] { SendRaw("127.0.0.1", RequestFor(kStatusPage), 10000); });
    // Stop may run only once the request has arrived; otherwise there might be no stall to
    // interrupt.
    EXPECT_TRUE(emulator().WaitForRequests(1, std::chrono::seconds(5)));
    start = std::chrono::steady_clock::now();
    emulator().Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    // The thread has to be joined before it is destroyed, or the program terminates.
    client.join();
}

// Builds its own emulators because the options must be set before the start. The first one is
// stopped before the second starts, as both need the same port.
TEST(FaultOptions, LatencyAndFailureRate) {
    EmulatorOptions options;
    options.latency = std::chrono::milliseconds(200);
    options.failure_rate = 1.0;
    Emulator emulator(options);
    ASSERT_TRUE(emulator.Start());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Get("/").status, 500);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    emulator.Stop();

    options.latency = {};
    options.failure_rate = 0.5;
    Emulator halves(options);
    ASSERT_TRUE(halves.Start());
    int failures = 0;
    for (int i = 0; i < 200; ++i) failures += Get("/").status == 500;
    // With independent draws, 200 requests at rate 0.5 give 100 failures on average with a
    // deviation of about 7, so limits 50 away leave ample room for chance.
    EXPECT_GT(failures, 50);
    EXPECT_LT(failures, 150);
}

}  // namespace
}  // namespace wr745n::emulator::testing
