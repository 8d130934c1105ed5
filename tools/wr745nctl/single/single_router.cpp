#include "single/single_router.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "backup/private_file.h"
#include "commands/command_call.h"
#include "commands/invocation.h"
#include "commands/new_secret.h"
#include "commands/outcome_json.h"
#include "core/exit_status.h"
#include "core/usage_error.h"
#include "host/deadline_call.h"
#include "host/signal_watcher.h"
#include "input/confirmation.h"
#include "input/router_address.h"
#include "output/print.h"
#include "output/report_output.h"
#include "single/stoppable_call.h"

namespace wr745n::ctl {

namespace {

std::string JsonDocument(const std::string& address, const Invocation& invocation,
                         const RouterOutcome& outcome) {
    JsonWriter json;
    json.BeginObject();
    AddJsonRouterHead(json, address, invocation.command->name, !outcome.failure);
    AddJsonOutcome(json, outcome);
    json.EndObject();
    return json.text() + '\n';
}

// A command that asks first (reboot, factory reset, restore): asked on a
// terminal, --yes otherwise, before the router is contacted. A command that
// asks after reading gets the question in `context` instead. False when the
// user said no.
bool Confirmed(const CliOptions& options, const Invocation& invocation, const std::string& address,
               CommandContext& context) {
    const CommandDef& command = *invocation.command;
    if (!command.AsksFirst() || options.yes || options.dry_run) return true;
    std::string question(command.question);
    question.replace(question.find("{}"), 2, address);
    const std::string typed(command.typed_answer);
    if (command.asks_after_reading && CanAskOnTerminal()) {
        context.confirm = [question, typed](const std::string& details) {
            return AskOnTerminal(question + " " + details, typed) == Confirmation::Given;
        };
        return true;
    }
    switch (command.asks_after_reading ? Confirmation::NoTerminal
                                       : AskOnTerminal(question, typed)) {
        case Confirmation::Given:
            return true;
        case Confirmation::Declined:
            return false;
        case Confirmation::NoTerminal:
            break;
    }
    throw UsageError(std::string(command.name) +
                         " changes the router and standard input is not a terminal to ask on: "
                         "add --yes to go on",
                     std::string(command.name));
}

// The command and how it ended: a call given up after --timeout, or a
// change stopped by a signal, stays behind in the module (`abandoned`).
struct Ended {
    RouterOutcome outcome;
    int stop_signal = 0;
    bool abandoned = false;
};

// A call given up after `limit_seconds`: it stays behind in the module.
Ended TimedOut(double limit_seconds) {
    Ended timed;
    char text[160];
    std::snprintf(text, sizeof text,
                  "no result within %s s: the router or its link is too slow or hangs; raise "
                  "--timeout, or try again later",
                  SecondsText(limit_seconds).c_str());
    timed.outcome.failure = Diagnosis{FailureKind::TimedOut, text};
    timed.outcome.seconds = limit_seconds;
    timed.abandoned = true;
    return timed;
}

Ended CallWithin(const Invocation& invocation, const CommandContext& context,
                 double limit_seconds) {
    if (limit_seconds <= 0) return {CallRouter(invocation, context)};
    std::optional<RouterOutcome> outcome = host::CallWithDeadline<RouterOutcome>(
        [&] { return CallRouter(invocation, context); },
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(limit_seconds)));
    if (outcome) return {std::move(*outcome)};
    return TimedOut(limit_seconds);
}

// A command's document that holds secrets (a backup) goes to a terminal, a
// pipe or a file the shell creates with the umask only when
// --show-secrets asks for that. A file it is to write is checked before the
// router is contacted.
void CheckWhereTheDocumentGoes(const CliOptions& options, const Invocation& invocation) {
    if (!invocation.command->writes_file) return;
    const std::string topic(invocation.command->name);
    if (!options.output_file.empty()) {
        const std::string problem = PrivateFileProblem(options.output_file);
        if (!problem.empty()) throw UsageError("--output: " + problem, topic);
        return;
    }
    if (!options.show_secrets) {
        throw UsageError(
            "a backup holds the wireless key and the PPPoE password: write it to a file "
            "readable by you alone with --output FILE, or give --show-secrets to print it",
            topic);
    }
    if (options.format == OutputFormat::Csv) {
        throw UsageError("a backup is a JSON document: --csv does not apply", topic);
    }
}

void PrintOutcome(const CliOptions& options, const std::string& address,
                  const Invocation& invocation, const RouterOutcome& outcome) {
    const bool ok = !outcome.failure;
    const Report& report = outcome.result.report;
    const bool report_shown = ok || report.shown_on_failure;
    // On standard error when standard output is closed: a restore's table
    // is not lost with a reader that went away.
    if (ok && !outcome.result.document.empty()) {
        PrintRecord(outcome.result.document);
    } else if (options.format == OutputFormat::Json) {
        PrintRecord(JsonDocument(address, invocation, outcome));
    } else if (report_shown) {
        PrintRecord(options.format == OutputFormat::Csv ? CsvReport(report) : TextReport(report));
    }
    if (!ok) PrintError(outcome.failure->message);
}

}  // namespace

int RunSingleRouter(const CliOptions& options) {
    const std::string& address = options.words[0];
    const Invocation invocation =
        ParseInvocation(std::span<const std::string>(options.words).subspan(1), options);
    CheckRouterAddress(address);
    CheckWhereTheDocumentGoes(options, invocation);

    Module module;
    std::string load_error;
    if (!LoadModule(options.module_path, &module, &load_error)) {
        PrintError(load_error);
        return kExitModule;
    }

    CommandContext context = ContextFor(
        module, {address, options.user, ObtainAdminPassword(options, options.user + "@" + address)},
        options, {});
    context.new_secret = ObtainNewSecret(options, invocation);
    if (!Confirmed(options, invocation, address, context)) {
        PrintError("cancelled; nothing was sent to " + address);
        return kExitOperationFailed;
    }
    if (!options.quiet) {
        context.note = [](const std::string& line) { Print(stderr, "wr745nctl: " + line + "\n"); };
    }

    // A command of change after change, each bounded by --wait, keeps its
    // record when a signal stops it; --timeout does not apply to it. A
    // backup into a file, stopped or given up, leaves no temporary file.
    Ended ended;
    const bool keeps_record = invocation.command->change_log != nullptr && !options.dry_run;
    if (keeps_record || !context.output_file.empty()) {
        const double limit = keeps_record ? 0 : options.timeout_seconds.value_or(0);
        StoppableOutcome stoppable = CallStoppable(invocation, context, limit);
        ended = stoppable.timed_out ? TimedOut(limit)
                                    : Ended{std::move(stoppable.outcome), stoppable.stop_signal,
                                            stoppable.abandoned};
    } else {
        ended = CallWithin(invocation, context, options.timeout_seconds.value_or(0));
    }
    PrintOutcome(options, address, invocation, ended.outcome);
    const int status = ended.stop_signal != 0 ? host::SignalExitStatus(ended.stop_signal)
                       : !ended.outcome.failure
                           ? kExitSuccess
                           : FailureExitStatus(ended.outcome.failure->kind, options.exit_codes);
    if (ended.abandoned) {
        // The given-up call still runs in the module on this function's
        // data: end here rather than unwind under it.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace wr745n::ctl
