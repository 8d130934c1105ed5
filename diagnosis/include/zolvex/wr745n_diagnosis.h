// Why a call of Zolvex_WR745N.so failed. Every export answers only 0 or -1,
// and IsDevice says false alike for a router that is unreachable, one that
// refused the login and one of another model. After a failure a host asks the
// router itself, with one request of its own for the start page:
//
//   #include <zolvex/wr745n_diagnosis.h>
//
//   const zolvex::wr745n::RouterDiagnosis d =
//       zolvex::wr745n::DiagnoseRouter(address, user, password);
//   if (d.state == zolvex::wr745n::RouterState::CredentialsRefused) ...
//   std::puts(zolvex::wr745n::RouterStateName(d.state).data());  // "credentials-refused"
//
// The request is the one IsDevice makes: GET / on port 80 of `address` with
// Basic authorization, never through a proxy, following no redirect, within
// the module's own time and size limits, and only for an address that the
// module would use (the same address rule). It is independent of the module:
// the library links libcurl, not Zolvex_WR745N.so. Safe to call from many
// threads at once; it keeps nothing between calls.
//
// CMake: find_package(ZolvexWR745N), target ZolvexWR745N::diagnosis.
// pkg-config: zolvex-wr745n-diagnosis.
#ifndef ZOLVEX_WR745N_DIAGNOSIS_H
#define ZOLVEX_WR745N_DIAGNOSIS_H

#include <chrono>
#include <string>
#include <string_view>

namespace zolvex::wr745n {

// What the start page showed, one of five.
enum class RouterState {
    Answering,           // status 200 from a TL-WR745N that took the login
    Unreachable,         // no HTTP answer at all (see NoAnswer)
    CredentialsRefused,  // status 401 or 403: the user name or password is wrong
    OtherModel,          // status 200, but the page does not name the TL-WR745N
    HttpError,           // any other status (busy, rebooting, a proxy's page ...)
};

// Why no HTTP answer came, when the state is Unreachable.
enum class NoAnswer {
    None,               // an answer came
    UnusableAddress,    // the address breaks the module's address rule: nothing was sent
    NameNotResolved,    // the host name does not resolve
    ConnectionRefused,  // nothing accepts connections on port 80
    TimedOut,           // no connection, or no complete answer, within the limits
    OtherFailure,       // any other transfer failure (see transfer_error)
};

struct RouterDiagnosis {
    RouterState state = RouterState::Unreachable;
    NoAnswer no_answer = NoAnswer::None;
    int http_status = 0;         // the start page's status; 0 when none came
    bool connected = false;      // the request went out on a connection
    double seconds = 0;          // how long the request took
    std::string transfer_error;  // libcurl's words for a failed transfer, else empty
};

// Asks the router at `address` for its start page (one request) and tells
// what it showed. Waits as long as one of the module's requests may (30 s
// to connect, 30 s for the next byte, 120 s in all), and never longer than
// `limit`.
RouterDiagnosis DiagnoseRouter(const std::string& address, const std::string& user,
                               const std::string& password,
                               std::chrono::milliseconds limit = std::chrono::milliseconds::max());

// The state's stable name: "answering", "unreachable", "credentials-refused",
// "other-model" or "http-error".
std::string_view RouterStateName(RouterState state);

}  // namespace zolvex::wr745n

#endif
