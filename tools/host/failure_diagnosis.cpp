/*
 * Turns a failed operation into a kind and a one-line message by asking the router once more.
 * DiagnoseFailure makes the request and picks by the state it finds; an unreachable router goes on
 * to Unreachable, which words the reason and, for a timeout, lets Waits name the limit that was
 * hit. TimedOut, Interrupted, NotStarted and Skipped never come from here: FailureKindName only
 * names them for callers that set them.
 */
#include "host/failure_diagnosis.h"

#include <cstdio>

#include <zolvex/wr745n_diagnosis.h>

#include "common/http_limits.h"

namespace wr745n::host {

namespace {

using zolvex::wr745n::NoAnswer;
using zolvex::wr745n::RouterDiagnosis;
using zolvex::wr745n::RouterState;

// Which limit ended the request, in words, e.g. "no answer within 30 s",
// and how long the command and this request waited together.
std::string Waits(const RouterDiagnosis& asked, double command_seconds) {
    char text[160];
    const char* what = "no connection within";
    long limit = wr745n::kConnectTimeoutSeconds;
    // The limit for the whole request is tested first, because a request that used it up may have
    // connected as well and would otherwise be blamed on the wait for the next byte. If neither
    // test holds, the connection itself was not made in time. With a whole limit of 30 s, a
    // connected request of 30.1 s reads "no complete answer within 30 s".
    if (asked.seconds >= static_cast<double>(wr745n::kRequestTimeoutSeconds)) {
        what = "no complete answer within";
        limit = wr745n::kRequestTimeoutSeconds;
    } else if (asked.connected) {
        what = "connection accepted, no answer within";
        limit = wr745n::kNextByteTimeoutSeconds;
    }
    // Both times are added before rounding: 12.4 s for the command and 10.2 s for this request
    // read "23 s in all".
    std::snprintf(text, sizeof text, "%s %ld s; %.0f s in all, the command's own requests included",
                  what, limit, command_seconds + asked.seconds);
    return text;
}

Diagnosis Unreachable(const RouterLogin& login, const RouterDiagnosis& asked,
                      double command_seconds) {
    const std::string& a = login.address;
    switch (asked.no_answer) {
        case NoAnswer::NameNotResolved:
            return {FailureKind::Unreachable,
                    "cannot resolve the host name " + a + ": check the address"};
        case NoAnswer::ConnectionRefused:
            return {FailureKind::Unreachable,
                    a + " is unreachable: nothing accepts connections on port 80; check the "
                        "address and that the router is on and connected"};
        case NoAnswer::TimedOut:
            return {FailureKind::Unreachable,
                    a + " does not answer on port 80 (" + Waits(asked, command_seconds) +
                        "); check the address and the link, or try again after a reboot"};
        // Any other reason has no wording of its own, so the transfer's error text is quoted to
        // keep the cause visible.
        default:
            return {FailureKind::Unreachable, a + " cannot be asked: " + asked.transfer_error +
                                                  "; check the address and that the router is on"};
    }
}

}  // namespace

// The four kinds a router's answer tells carry the diagnosis library's
// names, so that hosts, the tool and the exporter say them alike.
std::string_view FailureKindName(FailureKind kind) {
    using zolvex::wr745n::RouterStateName;
    // Without a default label a compiler can warn when a new kind has no name here; the return
    // after the switch serves values outside the enumeration.
    switch (kind) {
        case FailureKind::Unreachable:
            return RouterStateName(RouterState::Unreachable);
        case FailureKind::CredentialsRefused:
            return RouterStateName(RouterState::CredentialsRefused);
        case FailureKind::OtherModel:
            return RouterStateName(RouterState::OtherModel);
        case FailureKind::HttpError:
            return RouterStateName(RouterState::HttpError);
        case FailureKind::OperationFailed:
            return "failed";
        case FailureKind::TimedOut:
            return "timed-out";
        case FailureKind::Interrupted:
            return "interrupted";
        case FailureKind::NotStarted:
            return "not-started";
        case FailureKind::Skipped:
            return "skipped";
    }
    return "failed";
}

Diagnosis DiagnoseFailure(const RouterLogin& login, double seconds_spent,
                          const std::string& failed_step, const std::string& hint) {
    // This blocks the caller for one more request, on top of seconds_spent. It uses the same login
    // as the failed work, so a wrong password shows up here too. The answer tells the router's
    // state now, which may differ from its state when the step failed.
    const RouterDiagnosis asked =
        zolvex::wr745n::DiagnoseRouter(login.address, login.user, login.password);
    const std::string& a = login.address;
    switch (asked.state) {
        case RouterState::Unreachable:
            return Unreachable(login, asked, seconds_spent);
        case RouterState::CredentialsRefused:
            return {FailureKind::CredentialsRefused,
                    a + " refused the user name or password: check --user and the password "
                        "(--password-file or WR745N_PASSWORD)"};
        case RouterState::HttpError:
            return {FailureKind::HttpError, a + " answered its start page with HTTP status " +
                                                std::to_string(asked.http_status) +
                                                ": it may be busy or rebooting; try again later"};
        case RouterState::OtherModel:
            return {FailureKind::OtherModel,
                    a + " answers, but it is not a TL-WR745N: this tool manages that model only"};
        // The router answers and accepts the login, so the blame falls on the step itself, worded
        // below.
        case RouterState::Answering:
            break;
    }
    const std::string& step = failed_step;
    // A known reason replaces the general advice: step "reboot" with hint "no reply" gives "reboot
    // failed: no reply".
    if (!hint.empty()) return {FailureKind::OperationFailed, step + " failed: " + hint};
    return {FailureKind::OperationFailed,
            step + " failed, although " + a +
                " is a TL-WR745N and accepts the login: the router did not deliver or accept a "
                "page it needs; see any message above, check its web interface, or try again"};
}

}  // namespace wr745n::host
