#include "listen_address.h"

#include <charconv>

namespace wr745n::exporter {

std::optional<ListenAddress> ParseListenAddress(std::string_view text, std::string* error) {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        *error = "\"" + std::string(text) + "\" is no HOST:PORT, e.g. 127.0.0.1:9745";
        return std::nullopt;
    }
    std::string_view host = text.substr(0, colon);
    const std::string_view port_text = text.substr(colon + 1);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') {
            *error = "\"" + std::string(text) +
                     "\": an IPv6 address stands in brackets, e.g. [::1]:9745";
            return std::nullopt;
        }
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string_view::npos) {
        *error = "\"" + std::string(text) + "\": put an IPv6 address in brackets, e.g. [::1]:9745";
        return std::nullopt;
    }
    ListenAddress address;
    address.host = std::string(host);
    const char* end = port_text.data() + port_text.size();
    const auto [stop, problem] = std::from_chars(port_text.data(), end, address.port);
    if (port_text.empty() || problem != std::errc() || stop != end || address.port < 0 ||
        address.port > 65535) {
        *error = "\"" + std::string(text) + "\" has no port from 0 to 65535 after its last colon";
        return std::nullopt;
    }
    return address;
}

std::string ListenAddressText(const std::string& host, int port) {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace wr745n::exporter
