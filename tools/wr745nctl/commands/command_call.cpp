/*
 * Runs one command against one router and times it. CallRouter wraps RunCommand and, when the
 * result is not ok, adds a failure: the command's own diagnosis if it has one, otherwise what
 * DiagnoseFailure finds. ContextFor prepares the context that both take.
 */
#include "commands/command_call.h"

#include <chrono>

#include "commands/change_description.h"
#include "commands/restart_wait.h"

namespace wr745n::ctl {

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

CommandResult RunCommand(const Invocation& invocation, const CommandContext& context) {
    const auto start = std::chrono::steady_clock::now();
    CommandResult result = context.dry_run ? DryRun(invocation, context)
                                           : invocation.command->run(invocation, context);
    // A dry run restarts nothing, so it must not wait. The wait replaces the result before the
    // time is taken, so `seconds` includes it.
    if (!context.dry_run && result.ok && invocation.command->RestartsOnce()) {
        result = invocation.wait_seconds
                     ? AwaitRestart(std::move(result), context, *invocation.wait_seconds)
                     : RestartsNow(std::move(result));
    }
    result.seconds = SecondsSince(start);
    return result;
}

RouterOutcome CallRouter(const Invocation& invocation, const CommandContext& context) {
    const auto start = std::chrono::steady_clock::now();
    RouterOutcome outcome;
    outcome.result = RunCommand(invocation, context);
    if (!outcome.result.ok) {
        const CommandResult& result = outcome.result;
        outcome.failure = result.diagnosis ? *result.diagnosis
                                           : DiagnoseFailure(context.login, result.seconds,
                                                             result.failed_step, result.hint);
    }
    // Covers the diagnosis too, so it can exceed `result.seconds`, which DiagnoseFailure receives.
    outcome.seconds = SecondsSince(start);
    return outcome;
}

CommandContext ContextFor(const Module& module, RouterLogin login, const CliOptions& options,
                          std::string new_secret) {
    // The values follow the member order of CommandContext. `note` and `confirm` start empty, and
    // the module is held by reference, so it must outlive the context.
    return {module,
            std::move(login),
            options.show_secrets,
            std::move(new_secret),
            options.dry_run,
            {},
            options.output_file,
            nullptr};
}

}  // namespace wr745n::ctl
