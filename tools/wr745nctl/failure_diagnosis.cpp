/*
 * Explains a failed operation by fetching the router's start page once and sorting the answer. The
 * checks go from transport to content: no HTTP status, a refused login, any other status but 200,
 * a page without the model name, and last a failure of the operation itself. Each check relies on
 * the ones before it, so their order matters. The answer shows the router as it is during the
 * diagnosis, which may differ from its state when the operation failed.
 */
#include "failure_diagnosis.h"

#include <curl/curl.h>

namespace wr745nctl {

namespace {

constexpr size_t kMaxStartPage = 1 << 20;

// Keeps at most the first 1,048,576 bytes but reports the whole chunk as taken, because libcurl
// treats a smaller count as a write error and ends the transfer. With 1,040,000 bytes held and
// 16,000 arriving, 8,576 are appended and 16,000 returned.
size_t CollectBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (body->size() < kMaxStartPage)
        body->append(data, std::min(bytes, kMaxStartPage - body->size()));
    return bytes;
}

// `status` stays 0 when no HTTP response arrived; DiagnoseFailure uses that, not `transfer`, to
// decide whether the router answered.
struct StartPage {
    CURLcode transfer = CURLE_OK;
    long status = 0;
    std::string body;
};

// The same request IsDevice makes: GET / on port 80 with Basic authorization,
// no proxy, no redirects, and short time limits.
StartPage FetchStartPage(const RouterLogin& login) {
    StartPage page;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        page.transfer = CURLE_FAILED_INIT;
        return page;
    }
    const std::string url = "http://" + login.address + "/";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    // The "*" matches every host, so proxies set in environment variables are passed over as well.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, login.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, login.password.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    // libcurl keeps this pointer, so `page` must stay in place until the transfer has ended.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &page.body);
    page.transfer = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &page.status);
    curl_easy_cleanup(curl);
    return page;
}

Diagnosis Unreachable(const RouterLogin& login, const StartPage& page) {
    const std::string& a = login.address;
    switch (page.transfer) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return {FailureKind::Unreachable,
                    "cannot resolve the host name " + a + ": check the address"};
        case CURLE_COULDNT_CONNECT:
            return {FailureKind::Unreachable,
                    a + " is unreachable: nothing accepts connections on port 80; check the "
                        "address and that the router is on and connected"};
        // Either limit set in FetchStartPage ends up here, the 5 s for connecting or the 10 s for
        // the whole request. The text repeats the second figure and must change with it.
        case CURLE_OPERATION_TIMEDOUT:
            return {FailureKind::Unreachable,
                    a + " does not answer on port 80 (no answer within 10 s); check the address "
                        "and the link, or try again after a reboot"};
        // Also takes CURLE_FAILED_INIT, which FetchStartPage sets itself when it gets no handle.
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
    // Reached only by a value without a case above. Leaving out `default` lets a compiler warn
    // about a missing one.
    return "failed";
}

Diagnosis DiagnoseFailure(const RouterLogin& login, const std::string& failed_step,
                          const std::string& hint) {
    const StartPage page = FetchStartPage(login);
    const std::string& a = login.address;
    // A transfer cut off after the status line still tells the status.
    if (page.status == 0) return Unreachable(login, page);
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
    // Only the part of the page that CollectBody kept is searched.
    if (page.body.find("TL-WR745N") == std::string::npos) {
        return {FailureKind::OtherModel,
                a + " answers, but it is not a TL-WR745N: this tool manages that model only"};
    }
    // A hint from the caller takes the place of the general advice below.
    if (!hint.empty()) return {FailureKind::OperationFailed, failed_step + " failed: " + hint};
    return {FailureKind::OperationFailed,
            failed_step + " failed, although " + a +
                " is a TL-WR745N and accepts the login: the router did not deliver or accept a "
                "page it needs; see any message above, check its web interface, or try again"};
}

}  // namespace wr745nctl
