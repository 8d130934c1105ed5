#include "http/http_operation.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <curl/curl.h>
#include <optional>
#include <utility>

#include "common/http_limits.h"
#include "common/router_address.h"
#include "http/curl_setup.h"

namespace wr745n {

struct CHttpOperation::Exchange {
    using Clock = std::chrono::steady_clock;

    CURL* handle = nullptr;
    const int* socket = nullptr;  // the session's connection socket
    bool read_body = false;       // false: stop at the first body byte (commands)
    bool started = false;
    long status = 0;
    std::string body;
    // Since when the request has waited for the next byte of its answer:
    // from the moment it goes out on its connection, then from each byte
    // that arrives. Unset while connecting, which has its own bound.
    std::optional<Clock::time_point> waiting_since;

    void RestartWait() { waiting_since = Clock::now(); }
};

namespace {

using Exchange = CHttpOperation::Exchange;

int OnRequestReady(void* user, char*, char*, int, int) {
    static_cast<Exchange*>(user)->RestartWait();
    return CURL_PREREQFUNC_OK;
}

size_t OnHeaderLine(char*, size_t size, size_t count, void* user) {
    static_cast<Exchange*>(user)->RestartWait();
    return size * count;
}

// curl tells of the connection's socket as it opens and closes it; while a
// transfer runs it names no socket of its own accord.
int OnSocketOpened(void* user, curl_socket_t socket, curlsocktype) {
    *static_cast<int*>(user) = socket;
    return CURL_SOCKOPT_OK;
}

int OnSocketClosing(void* user, curl_socket_t socket) {
    auto& known = *static_cast<int*>(user);
    if (known == socket) known = -1;
    return close(socket);
}

// When the connection last received data, by the kernel's count: bytes of
// a status or header line that is not yet whole reach no callback of curl.
std::optional<Exchange::Clock::time_point> LastDataReceived(int socket) {
    tcp_info info{};
    socklen_t size = sizeof info;
    if (socket < 0 || getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) {
        return std::nullopt;
    }
    return Exchange::Clock::now() - std::chrono::milliseconds(info.tcpi_last_data_recv);
}

// Called by curl at least once a second while a transfer runs; ends it once
// the answer has been silent for longer than the bound. The clock is the
// monotonic one, so a change of the system time moves nothing. The kernel
// is asked only when the callbacks alone would end the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& exchange = *static_cast<Exchange*>(user);
    auto& since = exchange.waiting_since;
    const std::chrono::seconds bound(kNextByteTimeoutSeconds);
    if (!since || Exchange::Clock::now() - *since <= bound) return 0;
    const auto received = LastDataReceived(*exchange.socket);
    if (received && *received > *since) since = received;
    return Exchange::Clock::now() - *since > bound ? 1 : 0;
}

// Room for a body whose length was not announced (or is longer than it
// said): doubling, so that appending stays linear, but in powers of two that
// stop at the page limit, so the body never holds more than the limit.
size_t BodyRoomFor(size_t needed) {
    constexpr size_t kFirstRoom = size_t{16} * 1024;
    return std::min(std::bit_ceil(std::max(needed, kFirstRoom)), kMaxPageBytes);
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const size_t bytes = size * count;
    exchange.RestartWait();
    // A command needs only the status, and a page only the body of a 200.
    if (!exchange.read_body) return CURL_WRITEFUNC_ERROR;
    if (!exchange.started) {
        exchange.started = true;
        long status = 0;
        curl_easy_getinfo(exchange.handle, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200) return CURL_WRITEFUNC_ERROR;
        curl_off_t length = -1;
        curl_easy_getinfo(exchange.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length > 0 && static_cast<size_t>(length) <= kMaxPageBytes) {
            exchange.body.reserve(static_cast<size_t>(length));
        }
    }
    const size_t needed = exchange.body.size() + bytes;
    if (needed > kMaxPageBytes) return CURL_WRITEFUNC_ERROR;
    if (needed > exchange.body.capacity()) exchange.body.reserve(BodyRoomFor(needed));
    exchange.body.append(data, bytes);
    return bytes;
}

}  // namespace

CHttpOperation::CHttpOperation() : m_session(NewCurlSession()) {}

int CHttpOperation::Connect(std::string_view address) {
    if (!m_session || !m_origin.empty() || !IsUsableRouterAddress(address)) return 0;
    // The URL API checks the host; the origin around it is fixed, and
    // writing it out here costs a fraction of having curl assemble it.
    const CurlUrl url(curl_url());
    const std::string host(RouterHost(address));
    if (!url || curl_url_set(url.get(), CURLUPART_HOST, host.c_str(), 0) != CURLUE_OK) return 0;
    m_origin = "http://" + host + ":80";

    CURL* h = m_session.get();
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_PROXY, "");  // never through a proxy from the environment
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, kRequestTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxPageBytes));
    // The wait for the next byte is timed here rather than with curl's
    // low-speed limit, which averages over a window and lets a body that
    // stops half way run on for seconds past the bound.
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, OnRequestReady);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeaderLine);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(h, CURLOPT_SOCKOPTFUNCTION, OnSocketOpened);
    curl_easy_setopt(h, CURLOPT_SOCKOPTDATA, &m_socket);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, OnSocketClosing);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, &m_socket);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    return 0;
}

bool CHttpOperation::Perform(std::string_view path, std::string_view header, Exchange& exchange) {
    if (m_origin.empty() || path.empty() || path.front() != '/') return false;
    // The path goes in whole: setting the query as a URL part would make curl
    // rewrite its percent escapes in lower case, and the router's fixed
    // paths must be sent exactly as written. Since the path starts with '/',
    // the host stays the one the URL API checked in Connect; curl parses the
    // URL once, when it sends it.
    const std::string url = m_origin + std::string(path);

    // The authorization line as given, and no Accept line of curl's own.
    const std::string authorization(header);
    CurlHeaderList headers;
    if (!headers.Append(authorization.c_str()) || !headers.Append("Accept:")) return false;
    CURL* const h = m_session.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    exchange.handle = h;
    exchange.socket = &m_socket;
    for (const CURLoption data :
         {CURLOPT_PREREQDATA, CURLOPT_HEADERDATA, CURLOPT_WRITEDATA, CURLOPT_XFERINFODATA}) {
        curl_easy_setopt(h, data, &exchange);
    }
    const CURLcode result = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &exchange.status);
    // The handle outlives this request's header list.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    return result == CURLE_OK;
}

int CHttpOperation::SendCommand(std::string_view path, std::string_view header) {
    Exchange exchange;
    Perform(path, header, exchange);
    // The status line decides; what follows it, or how the body ends, does not.
    return exchange.status == 200 ? 0 : -1;
}

PageText CHttpOperation::FetchPage(std::string_view path, std::string_view header) {
    Exchange exchange;
    exchange.read_body = true;
    if (!Perform(path, header, exchange) || exchange.status != 200) return {};
    return PageText(std::move(exchange.body));
}

}  // namespace wr745n
