// The one request of the diagnosis: the router's start page, asked for the
// way IsDevice asks for it.
#pragma once

#include <chrono>
#include <string>

#include <curl/curl.h>

namespace zolvex::wr745n::detail {

struct StartPage {
    CURLcode transfer = CURLE_OK;
    long status = 0;         // the HTTP status, 0 when none came
    bool connected = false;  // the request went out on a connection
    double seconds = 0;      // how long the request took
    std::string body;        // at most the module's page limit
};

// GET / on port 80 with Basic authorization, no proxy and no redirects,
// waiting as long as the module's own requests do, and never longer than
// `limit` in all. An address the module would not use gets
// CURLE_URL_MALFORMAT and no request.
StartPage FetchStartPage(const std::string& address, const std::string& user,
                         const std::string& password, std::chrono::milliseconds limit);

}  // namespace zolvex::wr745n::detail
