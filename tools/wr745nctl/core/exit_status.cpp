/*
 * Turns the way a command failed into the tool's exit status; with detailed codes a timeout gives
 * 8, with simple ones 1.
 */
#include "core/exit_status.h"

namespace wr745n::ctl {

int FailureExitStatus(FailureKind kind, ExitCodes codes) {
    if (codes == ExitCodes::Simple) return kExitOperationFailed;
    switch (kind) {
        case FailureKind::Unreachable:
            return kExitUnreachable;
        case FailureKind::CredentialsRefused:
            return kExitCredentialsRefused;
        case FailureKind::OtherModel:
            return kExitOtherModel;
        case FailureKind::HttpError:
            return kExitHttpError;
        case FailureKind::TimedOut:
            return kExitTimedOut;
        // These kinds have no status of their own and share 1 even with detailed codes, so a
        // skipped router ends like a failed operation.
        case FailureKind::OperationFailed:
        case FailureKind::Interrupted:
        case FailureKind::NotStarted:
        case FailureKind::Skipped:
            break;
    }
    return kExitOperationFailed;
}

}  // namespace wr745n::ctl
