// The one request a host program makes of its own: the router's start page,
// asked for the way IsDevice asks for it. The failure diagnosis reads what
// went wrong from it; the reboot wait polls it.
#pragma once

#include <chrono>
#include <string>

#include <curl/curl.h>

#include "router_login.h"

namespace wr745n::host {

struct StartPage {
    CURLcode transfer = CURLE_OK;
    long status = 0;         // the HTTP status, 0 when none came
    bool connected = false;  // the request went out on a connection
    double seconds = 0;      // how long the request took
    std::string body;        // at most the module's page limit
};

// GET / on port 80 with Basic authorization, no proxy and no redirects,
// waiting as long as the module's own requests do, and never longer than
// `limit` in all.
StartPage FetchStartPage(const RouterLogin& login,
                         std::chrono::milliseconds limit = std::chrono::milliseconds::max());

}  // namespace wr745n::host
