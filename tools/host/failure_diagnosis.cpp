#include "host/failure_diagnosis.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "common/http_limits.h"
#include "common/model_marker.h"
#include "common/router_address.h"

namespace wr745n::host {

namespace {

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (body->size() < wr745n::kMaxPageBytes)
        body->append(data, std::min(bytes, wr745n::kMaxPageBytes - body->size()));
    return bytes;
}

struct StartPage {
    CURLcode transfer = CURLE_OK;
    long status = 0;
    bool connected = false;
    double seconds = 0;  // how long the request took
    std::string body;
};

// The request IsDevice makes: GET / on port 80 with Basic authorization, no
// proxy, no redirects, and the module's time limits.
StartPage FetchStartPage(const RouterLogin& login) {
    StartPage page;
    if (!wr745n::IsUsableRouterAddress(login.address)) {
        page.transfer = CURLE_URL_MALFORMAT;
        return page;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        page.transfer = CURLE_FAILED_INIT;
        return page;
    }
    const std::string url = "http://" + std::string(wr745n::RouterHost(login.address)) + ":80/";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_PROXY, "");  // never through a proxy from the environment
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, wr745n::kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, wr745n::kNextByteTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, wr745n::kRequestTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, login.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, login.password.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &page.body);
    const auto start = std::chrono::steady_clock::now();
    page.transfer = curl_easy_perform(curl);
    page.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &page.status);
    long request_bytes = 0;  // sent only once connected
    curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &request_bytes);
    page.connected = request_bytes > 0;
    curl_easy_cleanup(curl);
    return page;
}

// Which limit ended the request, in words, e.g. "no answer within 30 s",
// and how long the command and this request waited together.
std::string Waits(const StartPage& page, double command_seconds) {
    char text[160];
    const char* what = "no connection within";
    long limit = wr745n::kConnectTimeoutSeconds;
    if (page.seconds >= static_cast<double>(wr745n::kRequestTimeoutSeconds)) {
        what = "no complete answer within";
        limit = wr745n::kRequestTimeoutSeconds;
    } else if (page.connected) {
        what = "connection accepted, no answer within";
        limit = wr745n::kNextByteTimeoutSeconds;
    }
    std::snprintf(text, sizeof text, "%s %ld s; %.0f s in all, the command's own requests included",
                  what, limit, command_seconds + page.seconds);
    return text;
}

Diagnosis Unreachable(const RouterLogin& login, const StartPage& page, double command_seconds) {
    const std::string& a = login.address;
    switch (page.transfer) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return {FailureKind::Unreachable,
                    "cannot resolve the host name " + a + ": check the address"};
        case CURLE_COULDNT_CONNECT:
            return {FailureKind::Unreachable,
                    a + " is unreachable: nothing accepts connections on port 80; check the "
                        "address and that the router is on and connected"};
        case CURLE_OPERATION_TIMEDOUT:
            return {FailureKind::Unreachable,
                    a + " does not answer on port 80 (" + Waits(page, command_seconds) +
                        "); check the address and the link, or try again after a reboot"};
        default:
            return {FailureKind::Unreachable,
                    a + " cannot be asked: " + curl_easy_strerror(page.transfer) +
                        "; check the address and that the router is on"};
    }
}

}  // namespace

std::string_view FailureKindName(FailureKind kind) {
    switch (kind) {
        case FailureKind::Unreachable:
            return "unreachable";
        case FailureKind::CredentialsRefused:
            return "credentials-refused";
        case FailureKind::OtherModel:
            return "other-model";
        case FailureKind::HttpError:
            return "http-error";
        case FailureKind::OperationFailed:
            return "failed";
        case FailureKind::TimedOut:
            return "timed-out";
        case FailureKind::Interrupted:
            return "interrupted";
        case FailureKind::NotStarted:
            return "not-started";
    }
    return "failed";
}

Diagnosis DiagnoseFailure(const RouterLogin& login, double seconds_spent,
                          const std::string& failed_step, const std::string& hint) {
    const StartPage page = FetchStartPage(login);
    const std::string& a = login.address;
    // A transfer cut off after the status line still tells the status.
    if (page.status == 0) return Unreachable(login, page, seconds_spent);
    if (page.status == 401 || page.status == 403) {
        return {FailureKind::CredentialsRefused,
                a + " refused the user name or password: check --user and the password "
                    "(--password-file or WR745N_PASSWORD)"};
    }
    if (page.status != 200) {
        return {FailureKind::HttpError, a + " answered its start page with HTTP status " +
                                            std::to_string(page.status) +
                                            ": it may be busy or rebooting; try again later"};
    }
    if (page.body.find(wr745n::kModelMarker) == std::string::npos) {
        return {FailureKind::OtherModel,
                a + " answers, but it is not a TL-WR745N: this tool manages that model only"};
    }
    const std::string& step = failed_step;
    if (!hint.empty()) return {FailureKind::OperationFailed, step + " failed: " + hint};
    return {FailureKind::OperationFailed,
            step + " failed, although " + a +
                " is a TL-WR745N and accepts the login: the router did not deliver or accept a "
                "page it needs; see any message above, check its web interface, or try again"};
}

}  // namespace wr745n::host
