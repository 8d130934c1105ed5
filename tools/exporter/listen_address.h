// Where the exporter listens: "HOST:PORT", with an IPv6 host in brackets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wr745n::exporter {

struct ListenAddress {
    std::string host = "127.0.0.1";  // loopback unless the operator opens it
    int port = 9745;                 // 0: the system chooses
};

// Nullopt with the reason in *error when `text` is no HOST:PORT.
std::optional<ListenAddress> ParseListenAddress(std::string_view text, std::string* error);

// "127.0.0.1:9745", "[::1]:9745".
std::string ListenAddressText(const std::string& host, int port);

}  // namespace wr745n::exporter
