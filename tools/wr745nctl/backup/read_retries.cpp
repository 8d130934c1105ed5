#include "backup/read_retries.h"

#include <thread>

namespace wr745n::ctl {

namespace {

// Whether another try may go through after a failure the start page
// explains so: the router answers, with an error status or well.
bool MayPassAnotherTime(FailureKind kind) {
    return kind == FailureKind::HttpError || kind == FailureKind::OperationFailed;
}

}  // namespace

ReadOutcome ReadRetried(const RouterLogin& login, const std::function<std::string()>& read) {
    auto wait = kFirstRetryWait;
    for (int retry = 0;; ++retry) {
        const auto start = std::chrono::steady_clock::now();
        ReadOutcome outcome{read()};
        const auto spent = std::chrono::steady_clock::now() - start;
        if (!outcome.Failed() || retry == kReadRetries || spent >= kQuickFailure) return outcome;
        if (retry == 0) {
            Diagnosis diagnosis = DiagnoseFailure(
                login, std::chrono::duration<double>(spent).count(), outcome.step, {});
            if (!MayPassAnotherTime(diagnosis.kind)) {
                outcome.diagnosis = std::move(diagnosis);
                return outcome;
            }
        }
        std::this_thread::sleep_for(wait);
        wait *= 2;
    }
}

}  // namespace wr745n::ctl
