/*
 * Times one command on one router and gives the outcome a failure exactly when its result is not
 * ok.
 */
#include "router_call.h"

#include <chrono>

namespace wr745nctl {

RouterOutcome CallRouter(const Invocation& invocation, const CommandContext& context) {
    const auto start = std::chrono::steady_clock::now();
    RouterOutcome outcome;
    outcome.result = RunCommand(invocation, context);
    // A diagnosis the command made itself wins. Otherwise DiagnoseFailure works from the login,
    // the command's own seconds, the step that failed and its hint.
    if (!outcome.result.ok) {
        const CommandResult& result = outcome.result;
        outcome.failure = result.diagnosis ? *result.diagnosis
                                           : DiagnoseFailure(context.login, result.seconds,
                                                             result.failed_step, result.hint);
    }
    // Taken after the diagnosis, so this time includes it, unlike `result.seconds`.
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return outcome;
}

CommandContext ContextFor(const Module& module, RouterLogin login, const CliOptions& options,
                          std::string new_secret) {
    return {module, std::move(login), options.show_secrets, std::move(new_secret), options.dry_run,
            {}};
}

}  // namespace wr745nctl
