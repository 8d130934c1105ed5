// The frame every operation runs in: one session to the router, connected to
// its address on port 80, and the Basic authorization header built once and
// sent with every request. Destroying the frame closes the session.
#pragma once

#include <string>
#include <string_view>

#include "frame/credentials.h"
#include "http/http_operation.h"

namespace wr745n {

class RequestFrame {
public:
    explicit RequestFrame(const Credentials& credentials);

    PageText FetchPage(std::string_view path) { return session_.FetchPage(path, authorization_); }
    // True when the router answered with status 200.
    bool SendCommand(std::string_view path) {
        return session_.SendCommand(path, authorization_) == 0;
    }

private:
    CHttpOperation session_;
    std::string authorization_;
};

// A whole command operation: a frame of its own around one request. True
// when the router answered with status 200.
bool SendInOwnFrame(const Credentials& credentials, std::string_view path);

// "Authorization:Basic " and the Base64 of user ":" password, no line end.
std::string BuildAuthorizationHeader(std::string_view user, std::string_view password);

}  // namespace wr745n
