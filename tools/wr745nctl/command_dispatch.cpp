// Runs a command through the handler its table entry names, and times it.
#include <chrono>

#include "change_description.h"
#include "commands.h"

namespace wr745nctl {

CommandResult RunCommand(const Invocation& invocation, const CommandContext& context) {
    const auto start = std::chrono::steady_clock::now();
    CommandResult result = context.dry_run ? DryRun(invocation, context)
                                           : invocation.command->run(invocation, context);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

}  // namespace wr745nctl
