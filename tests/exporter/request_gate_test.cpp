// When a request has arrived whole, so that a thread may take it.
#include <gmock/gmock.h>

#include "request_gate.h"

namespace wr745n::exporter {
namespace {

TEST(RequestGate, ARequestIsWholeWhenItsHeadEndedAndItsBodyCame) {
    struct Case {
        std::string request;
        bool whole;
    };
    const Case cases[] = {
        {"GET /probe?target=a HTTP/1.1\r\nHost: x\r\n\r\n", true},
        {"GET /probe?target=a HTTP/1.1\r\nHost: x\r\n", false},
        {"GET / HTTP/1.1\nHost: x\n\n", true},
        {"G", false},
        {"POST /-/reload HTTP/1.1\r\nContent-Length: 4\r\n\r\nab", false},
        {"POST /-/reload HTTP/1.1\r\ncontent-length:  4 \r\n\r\nabcd", true},
        {"POST /-/reload HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n", true},  // refused later
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", true},        // refused later
        {std::string(100, 'x'), true},  // longer than the limit of this table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(RequestGate::IsWhole(c.request, 64), c.whole);
    }
}

}  // namespace
}  // namespace wr745n::exporter
