/*
 * Performs a single blocking GET with a fresh libcurl handle and reports it as a plain struct.
 * Failures come back as a curl code in the result, whether the address is rejected, the handle
 * cannot be made or the transfer breaks. The body arrives through CollectBody while
 * curl_easy_perform runs; the status and request size are read afterwards, before the handle is
 * freed.
 */
#include "start_page.h"

#include <algorithm>

#include "common/http_limits.h"
#include "common/router_address.h"

namespace zolvex::wr745n::detail {

namespace {

// Claims the whole chunk even when part of it is dropped, since libcurl aborts the transfer on a
// smaller count. With 100 bytes of room left, a 1500-byte chunk adds 100 and returns 1500.
size_t CollectBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (body->size() < ::wr745n::kMaxPageBytes)
        body->append(data, std::min(bytes, ::wr745n::kMaxPageBytes - body->size()));
    return bytes;
}

// A limit of the module's, in milliseconds, cut down to `limit`; at least 1,
// since 0 would mean no limit to libcurl.
long Milliseconds(long module_seconds, std::chrono::milliseconds limit) {
    const std::chrono::milliseconds module_limit = std::chrono::seconds(module_seconds);
    // For a module limit of 5 s, a `limit` of 3000 ms gives 3000, 8000 ms gives 5000, and zero or
    // less gives 1.
    return static_cast<long>(std::max<long long>(1, std::min(module_limit, limit).count()));
}

}  // namespace

StartPage FetchStartPage(const std::string& address, const std::string& user,
                         const std::string& password, std::chrono::milliseconds limit) {
    StartPage page;
    if (!::wr745n::IsUsableRouterAddress(address)) {
        page.transfer = CURLE_URL_MALFORMAT;
        return page;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        page.transfer = CURLE_FAILED_INIT;
        return page;
    }
    const std::string url = "http://" + std::string(::wr745n::RouterHost(address)) + ":80/";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_PROXY, "");  // never through a proxy from the environment
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     Milliseconds(::wr745n::kConnectTimeoutSeconds, limit));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, ::wr745n::kNextByteTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     Milliseconds(::wr745n::kRequestTimeoutSeconds, limit));
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &page.body);
    const auto start = std::chrono::steady_clock::now();
    page.transfer = curl_easy_perform(curl);
    page.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &page.status);
    long request_bytes = 0;  // sent only once connected
    curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &request_bytes);
    // Can be true with status 0, when the request went out but no status line came back.
    page.connected = request_bytes > 0;
    curl_easy_cleanup(curl);
    return page;
}

}  // namespace zolvex::wr745n::detail
