/*
 * Replays a plan of exchanges through libcurl. Each inner list of requests shares one easy handle,
 * so curl can keep its connection open from one request to the next, and the handle is cleaned up
 * before the next list starts. A failed request clears the returned flag but does not stop the
 * rest.
 */
#include "curl_baseline.h"

#include <curl/curl.h>

#include <utility>

namespace wr745n::bench {
namespace {

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }
// Stops a command at its first body byte; curl then drops the connection.
size_t StopAtBody(char*, size_t, size_t, void*) { return CURL_WRITEFUNC_ERROR; }

}  // namespace

CurlBaseline::CurlBaseline(std::string origin, std::string authorization)
    : origin_(std::move(origin)), authorization_(std::move(authorization)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

bool CurlBaseline::Run(const ExchangePlan& plan) const {
    bool all_answered = true;
    for (const auto& connection : plan.connections) {
        CURL* handle = curl_easy_init();
        // curl keeps a pointer to this list, not a copy, so it is freed only after the handle's
        // cleanup.
        curl_slist* headers = curl_slist_append(nullptr, authorization_.c_str());
        headers = curl_slist_append(headers, "Accept:");
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_PROXY, "");
        curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        for (const PlannedRequest& request : connection) {
            const std::string url = origin_ + request.target;
            curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
            curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION,
                             request.command ? StopAtBody : DiscardBody);
            const CURLcode result = curl_easy_perform(handle);
            long status = 0;
            curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
            // StopAtBody makes a command end in a write error, so that counts as answered; status
            // 0 means no response came at all.
            all_answered = all_answered && status != 0 &&
                           (result == CURLE_OK || (request.command && result == CURLE_WRITE_ERROR));
        }
        curl_easy_cleanup(handle);
        curl_slist_free_all(headers);
    }
    return all_answered;
}

}  // namespace wr745n::bench
