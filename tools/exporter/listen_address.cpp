/*
 * Splits HOST:PORT at the last colon and joins the two again for messages. Brackets exist only in
 * the text: parsing strips them, and ListenAddressText adds them back when the host holds a colon.
 */
#include "listen_address.h"

#include "host/number_text.h"

namespace wr745n::exporter {

std::optional<ListenAddress> ParseListenAddress(std::string_view text, std::string* error) {
    // An IPv6 host has colons of its own, so [::1]:9745 must split at the last one. A colon at the
    // very start leaves no host, so ":9745" is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        *error = "\"" + std::string(text) + "\" is no HOST:PORT, e.g. 127.0.0.1:9745";
        return std::nullopt;
    }
    std::string_view host = text.substr(0, colon);
    const std::string_view port_text = text.substr(colon + 1);
    if (host.front() == '[') {
        // Two characters would be empty brackets. Unbracketed, ::1:9745 is refused below, as its
        // last group could belong to the address.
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
    const std::optional<long long> port = host::WholeNumber(port_text, 0, 65535);
    if (!port) {
        *error = "\"" + std::string(text) + "\" has no port from 0 to 65535 after its last colon";
        return std::nullopt;
    }
    return ListenAddress{std::string(host), static_cast<int>(*port)};
}

std::string ListenAddressText(const std::string& host, int port) {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace wr745n::exporter
