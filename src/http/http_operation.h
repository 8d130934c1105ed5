// One HTTP session with one router: GET requests on port 80, each carrying
// one authorization header line. Failures never escape: a page fetch then
// gives the empty text and a command -1.
#pragma once

#include <string>
#include <string_view>

#include "http/curl_handles.h"
#include "http/page_text.h"

namespace wr745n {

class CHttpOperation {
public:
    CHttpOperation();
    CHttpOperation(const CHttpOperation&) = delete;
    CHttpOperation& operator=(const CHttpOperation&) = delete;

    // Prepares requests to `address` on port 80. Always 0; an unusable address
    // shows later as failed requests.
    int Connect(std::string_view address);

    // 0 when the router answered `path` with status 200, else -1. The body of
    // the answer is not read.
    int SendCommand(std::string_view path, std::string_view header);

    // The page text of `path` (see page_text.h), or empty on any failure.
    PageText FetchPage(std::string_view path, std::string_view header);

    struct Exchange;  // one request's progress, shared with curl's callbacks

private:
    bool Perform(std::string_view path, std::string_view header, Exchange& exchange);

    // The connection's socket while curl holds it open (else -1), for the
    // next-byte bound; declared first, as curl reports closing it when
    // m_session goes.
    int m_socket = -1;
    CurlEasy m_session;    // reused by every request, so they share a connection
    std::string m_origin;  // "http://<address>:80" as checked; empty when the address is unusable
};

}  // namespace wr745n
