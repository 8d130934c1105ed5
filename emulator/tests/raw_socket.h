// Byte-exact exchanges with the emulator over a plain TCP socket, for what
// an HTTP client library would hide (header spelling, resets, garbage).
#pragma once

#include <string>

namespace wr745n::emulator::testing {

struct RawExchange {
    bool connected = false;
    std::string received;  // everything until the peer closed or the timeout
    bool reset = false;    // the peer closed with a TCP reset
};

RawExchange SendRaw(const std::string& address, const std::string& bytes, int timeout_ms = 3000,
                    int port = 80);

}  // namespace wr745n::emulator::testing
