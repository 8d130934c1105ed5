/*
 * Encodes the login into a header line and pairs it with a prepared session, for one command or
 * several requests.
 */
#include "frame/request_frame.h"

#include "frame/base64.h"

namespace wr745n {

std::string BuildAuthorizationHeader(std::string_view user, std::string_view password) {
    std::string credentials;
    credentials.reserve(user.size() + 1 + password.size());
    credentials.append(user).append(":").append(password);
    return "Authorization:Basic " + EncodeBase64(credentials);
}

RequestFrame::RequestFrame(const Credentials& credentials)
    : authorization_(BuildAuthorizationHeader(credentials.user, credentials.password)) {
    // The result tells nothing, being 0 even for an unusable address; SendCommand then returns
    // false.
    session_.Connect(credentials.address);
}

bool SendInOwnFrame(const Credentials& credentials, std::string_view path) {
    RequestFrame frame(credentials);
    return frame.SendCommand(path);
}

}  // namespace wr745n
