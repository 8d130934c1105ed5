// The frame every operation runs in: one session to the router, connected to
// its address on port 80, and the Basic authorization header built once and
// sent with every request. Destroying the frame closes the session.
#pragma once

#include <string>
#include <string_view>

#include "http/http_operation.h"
#include "frame/credentials.h"

namespace wr745n {

class RequestFrame {
public:
    explicit RequestFrame(const Credentials& credentials);

    std::string FetchPage(std::string_view path) {
        return session_.FetchPage(path, authorization_);
    }
    int SendCommand(std::string_view path) { return session_.SendCommand(path, authorization_); }

private:
    CHttpOperation session_;
    std::string authorization_;
};

// "Authorization:Basic " and the Base64 of user ":" password, no line end.
std::string BuildAuthorizationHeader(std::string_view user, std::string_view password);

}  // namespace wr745n
