/*
 * Produces broken answers on request, in two ways. What httplib can send itself is left in the
 * response: an error status, or a body with its end or all of it removed. Anything else is written
 * raw to the connection's stream, after which httplib's own writes are swallowed and the
 * connection is marked to close, so that no second answer follows the broken one. Pauses go
 * through the stop signal, so a stopping emulator need not sit them out.
 */
#include "fault_responder.h"

#include <algorithm>
#include <cstdio>

namespace wr745n::emulator {
namespace {

constexpr size_t kChunkSize = 512;

int AnswerStatus(const Fault& fault, Connection& connection, httplib::Response& response) {
    response.status = fault.status;
    response.set_content("<html><body>" + std::to_string(fault.status) + "</body></html>\n",
                         "text/html");
    // Redirect statuses, 300 to 399, need a target; it is the router's own root.
    if (fault.status >= 300 && fault.status < 400) {
        response.set_header("Location", "http://" + connection.router.address + "/");
    }
    return fault.status;
}

// The head of a 200 answer that announces the whole page, and the first
// half of the page.
void WriteHalfPage(const std::string& page, Connection& connection) {
    // For a page of 1001 bytes the head announces 1001 and 500 follow, so the client is left
    // expecting 501 more.
    connection.stream.WriteRaw("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                               std::to_string(page.size()) + "\r\n\r\n" +
                               page.substr(0, page.size() / 2));
}

// The status line of a 200 answer one byte at a time, `gap` apart, then the
// rest of the head and the whole page: slow, yet never silent for long.
void WriteSlowStatusLine(const std::string& page, std::chrono::milliseconds gap,
                         Connection& connection, const StopSignal& stop) {
    // Each WriteRaw is a send of its own. The line has 17 bytes, so a gap of 100 ms spreads it
    // over about 1.7 seconds. When the peer is gone or the sleep is cut short, the answer ends
    // inside the line.
    for (const char& byte : std::string_view("HTTP/1.1 200 OK\r\n")) {
        if (!connection.stream.WriteRaw(std::string_view(&byte, 1)) || !stop.SleepFor(gap)) return;
    }
    connection.stream.WriteRaw("Content-Type: text/html\r\nContent-Length: " +
                               std::to_string(page.size()) + "\r\n\r\n" + page);
}

// Streams `size` bytes of script-like lines, with no length announced.
void WriteHugeBody(size_t size, Connection& connection, const StopSignal& stop) {
    auto& stream = connection.stream;
    // With no length given, only the close of the connection tells the client where the body ends.
    if (!stream.WriteRaw("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"))
        return;
    std::string block;
    while (block.size() < 64 * 1024)
        block += "\"filler, filler, filler, filler, filler, filler, filler\",\n";
    // The block is 1130 lines of 58 bytes, 65540 in all, and the last write is cut to fit: a size
    // of 100000 goes out as 65540 and 34460. The stop signal is looked at before each block.
    for (size_t sent = 0; sent < size && !stop.Raised();) {
        size_t n = std::min(block.size(), size - sent);
        if (!stream.WriteRaw(std::string_view(block).substr(0, n))) return;
        sent += n;
    }
}

// Written here rather than by httplib, whose streamed answers stop early
// on a server that does not run its own listen loop.
void WriteChunked(const std::string& body, Connection& connection) {
    std::string answer =
        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n"
        "Connection: close\r\n\r\n";
    char size[32];
    // Chunk sizes are written in hexadecimal: a body of 1300 bytes becomes chunks of 200, 200 and
    // 114, that is 512, 512 and 276. An empty body skips the loop, as a chunk of size 0 would end
    // the answer early.
    for (size_t at = 0; at < body.size(); at += kChunkSize) {
        size_t n = std::min(kChunkSize, body.size() - at);
        std::snprintf(size, sizeof size, "%zx\r\n", n);
        answer += size;
        answer.append(body, at, n);
        answer += "\r\n";
    }
    answer += "0\r\n\r\n";
    connection.stream.WriteRaw(answer);
}

}  // namespace

// Must name the same kinds that AnswerAltered handles, since AnswerWithFault sends nothing for
// them.
bool AltersNormalAnswer(Fault::Kind kind) {
    return kind == Fault::Kind::NoFinalLineFeed || kind == Fault::Kind::Chunked ||
           kind == Fault::Kind::EmptyBody;
}

int AnswerWithFault(const Fault& fault, Connection& connection, httplib::Response& response,
                    const std::string& page, const StopSignal& stop) {
    auto& stream = connection.stream;
    // WriteRaw ignores the swallowing, so this holds back only httplib's answer. The close is
    // needed because after a partial answer the client could not tell where the next one starts.
    auto silence = [&] {
        stream.SwallowWrites();
        connection.close_after = true;
    };
    switch (fault.kind) {
        case Fault::Kind::Status:
            return AnswerStatus(fault, connection, response);
        case Fault::Kind::CloseBeforeAnswer:
            silence();
            return 0;
        case Fault::Kind::ResetMidBody:
            WriteHalfPage(page, connection);
            silence();
            connection.reset_on_close = true;
            return 200;
        case Fault::Kind::StallMidBody:
            WriteHalfPage(page, connection);
            // Half the page is out already; the connection now stays open and silent until the
            // duration has passed or the emulator stops.
            stop.SleepFor(fault.duration);
            silence();
            return 200;
        case Fault::Kind::SlowStatusLine:
            WriteSlowStatusLine(page, fault.duration, connection, stop);
            silence();
            return 200;
        case Fault::Kind::Stall:
            stop.SleepFor(fault.duration);
            silence();
            return 0;
        case Fault::Kind::NonHttp:
            stream.WriteRaw("=?= this is no answer of a web server =?=\n");
            silence();
            return 0;
        case Fault::Kind::HugeBody:
            WriteHugeBody(fault.size, connection, stop);
            silence();
            return 200;
        // These are AnswerAltered's; here nothing is written or swallowed and the result is 0.
        case Fault::Kind::NoFinalLineFeed:
        case Fault::Kind::Chunked:
        case Fault::Kind::EmptyBody:
            break;
    }
    return 0;
}

void AnswerAltered(const Fault& fault, std::string body, Connection& connection,
                   httplib::Response& response) {
    response.status = 200;
    switch (fault.kind) {
        case Fault::Kind::NoFinalLineFeed:
            // Takes off one line feed only; a body that ends in two keeps the first.
            if (!body.empty() && body.back() == '\n') body.pop_back();
            break;
        case Fault::Kind::EmptyBody:
            body.clear();
            break;
        case Fault::Kind::Chunked:
            // The answer has gone out in full here, so the response gets no body and httplib's
            // version of it is swallowed.
            WriteChunked(body, connection);
            connection.stream.SwallowWrites();
            connection.close_after = true;
            return;
        default:
            break;
    }
    response.set_content(body, "text/html");
}

}  // namespace wr745n::emulator
