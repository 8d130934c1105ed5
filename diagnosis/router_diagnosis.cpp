/*
 * Boils one start-page request down to a diagnosis. DiagnoseRouter fetches the page, StateOf
 * derives a state from the HTTP status and then the body, and WhyNoAnswer sorts the curl code only
 * when no status came. The status, timing and connection flag are copied across whatever the
 * state.
 */
#include <zolvex/wr745n_diagnosis.h>

#include "common/model_marker.h"
#include "start_page.h"

namespace zolvex::wr745n {

namespace {

NoAnswer WhyNoAnswer(CURLcode transfer) {
    switch (transfer) {
        case CURLE_URL_MALFORMAT:
            return NoAnswer::UnusableAddress;
        case CURLE_COULDNT_RESOLVE_HOST:
            return NoAnswer::NameNotResolved;
        case CURLE_COULDNT_CONNECT:
            return NoAnswer::ConnectionRefused;
        case CURLE_OPERATION_TIMEDOUT:
            return NoAnswer::TimedOut;
        default:
            return NoAnswer::OtherFailure;
    }
}

// The checks run from status to body, so the marker search only ever judges a 200: a 403 page that
// names the model is still CredentialsRefused.
RouterState StateOf(const detail::StartPage& page) {
    // A transfer cut off after the status line still tells the status.
    if (page.status == 0) return RouterState::Unreachable;
    if (page.status == 401 || page.status == 403) return RouterState::CredentialsRefused;
    if (page.status != 200) return RouterState::HttpError;
    if (page.body.find(::wr745n::kModelMarker) == std::string::npos) return RouterState::OtherModel;
    return RouterState::Answering;
}

}  // namespace

RouterDiagnosis DiagnoseRouter(const std::string& address, const std::string& user,
                               const std::string& password, std::chrono::milliseconds limit) {
    const detail::StartPage page = detail::FetchStartPage(address, user, password, limit);
    RouterDiagnosis diagnosis;
    diagnosis.state = StateOf(page);
    if (diagnosis.state == RouterState::Unreachable)
        diagnosis.no_answer = WhyNoAnswer(page.transfer);
    diagnosis.http_status = static_cast<int>(page.status);
    diagnosis.connected = page.connected;
    diagnosis.seconds = page.seconds;
    // Independent of the state: a 200 whose body breaks off after the marker is Answering and
    // still carries the error text here.
    if (page.transfer != CURLE_OK) diagnosis.transfer_error = curl_easy_strerror(page.transfer);
    return diagnosis;
}

std::string_view RouterStateName(RouterState state) {
    switch (state) {
        case RouterState::Answering:
            return "answering";
        case RouterState::Unreachable:
            return "unreachable";
        case RouterState::CredentialsRefused:
            return "credentials-refused";
        case RouterState::OtherModel:
            return "other-model";
        case RouterState::HttpError:
            return "http-error";
    }
    // Reached only by a value outside the cases above.
    return "unreachable";
}

}  // namespace zolvex::wr745n
