/*
 * Runs one command against one router, from the parsed command line to the exit status. What can
 * be refused without the router is checked first: the command's words, the address, where a backup
 * goes, the module, and the user's consent. The command then runs either as a restore that watches
 * for stop signals or as a call under a time limit, and both end in the same TimedOutcome. The
 * report or document goes to standard output, and messages go to standard error. When a call was
 * left behind, the process ends on the spot, because that call still uses this thread's data.
 */
#include "single_router.h"

#include <cstdio>
#include <cstdlib>
#include <span>

#include "commands.h"
#include "confirmation.h"
#include "exit_status.h"
#include "fleet_runner.h"
#include "host_library.h"
#include "json_writer.h"
#include "login_input.h"
#include "read_back_note.h"
#include "report_output.h"
#include "restore_command.h"
#include "router_call.h"
#include "visible_text.h"

namespace wr745nctl {

namespace {

// Writes by length, so a NUL inside the text does not cut it short, and flushes at once so that
// output and messages appear in the order they were made.
void Print(FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// A message on standard error, which may quote the address or a path.
void PrintError(const std::string& message) {
    Print(stderr, "wr745nctl: " + VisibleText(message) + "\n");
}

// Used for success and failure alike: a failed command still gets its report members, followed by
// an "error" object with kind and message. The top-level "message" is there only when the report
// has a closing text.
std::string JsonDocument(const std::string& address, const Invocation& invocation,
                         const RouterOutcome& outcome) {
    const CommandResult& result = outcome.result;
    JsonWriter json;
    json.BeginObject();
    AddJsonRouterHead(json, address, invocation.command->name, !outcome.failure);
    AddJsonMembers(json, result.report);
    if (!result.report.done.empty()) {
        json.Key("message");
        json.String(result.report.done);
    }
    if (outcome.failure) {
        json.Key("error");
        json.BeginObject();
        json.Key("kind");
        json.String(FailureKindName(outcome.failure->kind));
        json.Key("message");
        json.String(outcome.failure->message);
        json.EndObject();
    }
    json.EndObject();
    return json.text() + '\n';
}

// Reboot and factory reset: asked on a terminal, --yes otherwise. False when
// the user said no.
bool Confirmed(const CliOptions& options, const Invocation& invocation,
               const std::string& address) {
    // A dry run is never asked about, and --yes answers in advance.
    if (!invocation.command->asks_confirmation || options.yes || options.dry_run) return true;
    const bool reset = invocation.command->id == CommandId::FactoryReset;
    const std::string question = reset ? "Reset the router at " + address +
                                             " to its factory settings? All its settings are lost."
                                       : "Reboot the router at " + address + "?";
    // The factory reset hands over "yes" as the answer to type, since it loses every setting; a
    // reboot asks for no particular word.
    switch (AskOnTerminal(question, reset ? "yes" : "")) {
        case Confirmation::Given:
            return true;
        case Confirmation::Declined:
            return false;
        case Confirmation::NoTerminal:
            break;
    }
    // Reached only when there is no terminal: the command is refused as a usage error instead of
    // taking silence for consent.
    throw UsageError(std::string(invocation.command->name) +
                         " changes the router and standard input is not a terminal to ask on: "
                         "add --yes to go on",
                     std::string(invocation.command->name));
}

// The command within --timeout: a call that runs longer is given up, and
// stays behind in the module (`abandoned`).
struct TimedOutcome {
    RouterOutcome outcome;
    bool abandoned = false;
};

// Runs the call as a fleet of one task, so that the fleet runner's deadline applies to it. The
// ending decides the outcome: a finished task hands over its own, anything else becomes a TimedOut
// failure.
TimedOutcome CallWithin(const Invocation& invocation, const CommandContext& context,
                        double limit_seconds) {
    // No limit, given as 0 or less, needs no runner: the call is made directly and cannot be
    // abandoned.
    if (limit_seconds <= 0) return {CallRouter(invocation, context), false};
    TimedOutcome timed;
    // The runner counts in milliseconds: a limit of 2.5 s becomes 2500.
    FleetRunner runner(1, 1,
                       std::chrono::milliseconds(static_cast<long long>(limit_seconds * 1000)));
    // The task holds `invocation` and `context` by reference, so both must outlive a call that was
    // given up. RunSingleRouter sees to that by not returning when `abandoned` is set.
    runner.Run([&](size_t) { return CallRouter(invocation, context); }, [](size_t, bool) {},
               [&](size_t, FleetSlot slot) {
                   if (slot.ending == Ending::Finished) {
                       timed.outcome = std::move(*slot.outcome);
                       return;
                   }
                   char text[160];
                   std::snprintf(text, sizeof text,
                                 "no result within %s s: the router or its link is too slow or "
                                 "hangs; raise --timeout, or try again later",
                                 SecondsText(limit_seconds).c_str());
                   // The given-up call delivered no result, so the report stays empty and the
                   // limit stands in for the time taken.
                   timed.outcome.failure = Diagnosis{FailureKind::TimedOut, text};
                   timed.outcome.seconds = limit_seconds;
               },
               [] {});
    timed.abandoned = runner.HasAbandonedTasks();
    return timed;
}

// The backup holds secrets: it goes to a terminal, a pipe or a file the
// shell creates with the umask only when --show-secrets asks for that.
void RefuseBackupToStandardOutput(const CliOptions& options, const Invocation& invocation) {
    // With --output the secrets go to that file, so neither check below applies.
    if (invocation.command->id != CommandId::Backup || !options.output_file.empty()) return;
    if (!options.show_secrets) {
        throw UsageError(
            "a backup holds the wireless key and the PPPoE password: write it to a file "
            "readable by you alone with --output FILE, or give --show-secrets to print it",
            "backup");
    }
    if (options.format == OutputFormat::Csv) {
        throw UsageError("a backup is a JSON document: --csv does not apply", "backup");
    }
}

}  // namespace

// Expects the address as the first word, so `options.words` must not be empty; the words after it
// form the command.
int RunSingleRouter(const CliOptions& options) {
    const std::string& address = options.words[0];
    const Invocation invocation =
        ParseInvocation(std::span<const std::string>(options.words).subspan(1), options);
    CheckRouterAddress(address);
    RefuseBackupToStandardOutput(options, invocation);

    Module module;
    std::string load_error;
    // Loaded before the passwords are obtained, so a module that cannot be loaded ends the run
    // without either of them.
    if (!LoadModule(options.module_path, &module, &load_error)) {
        PrintError(load_error);
        return kExitModule;
    }

    CommandContext context = ContextFor(
        module, {address, options.user, ObtainAdminPassword(options, options.user + "@" + address)},
        options, {});
    // Filled in afterwards because it depends on the command, and obtained after the admin
    // password.
    context.new_secret = ObtainNewSecret(options, invocation);
    // Shown before the question, so the user has read it when deciding, and also under --quiet,
    // unlike the notes set up below.
    Print(stderr, ReadBackNote(invocation, context.new_secret));
    if (!Confirmed(options, invocation, address)) {
        PrintError("cancelled; nothing was sent to " + address);
        return kExitOperationFailed;
    }
    if (!options.quiet) {
        context.note = [](const std::string& line) { Print(stderr, "wr745nctl: " + line + "\n"); };
    }

    // A restore runs change after change, each bounded by --wait, and keeps
    // its record when a signal stops it; --timeout does not apply.
    int stop_signal = 0;
    TimedOutcome timed;
    // A dry run of a restore takes the other branch, so --timeout does apply to it.
    if (invocation.command->id == CommandId::Restore && !options.dry_run) {
        WatchedRestore watched = RestoreWatchingSignals(invocation, context);
        timed = {std::move(watched.outcome), watched.abandoned};
        stop_signal = watched.stop_signal;
    } else {
        timed = CallWithin(invocation, context, options.timeout_seconds.value_or(0));
    }
    // These are references into `timed`, which must not be moved from or reassigned below.
    const auto& [outcome, abandoned] = timed;
    const bool ok = !outcome.failure;
    const Report& report = outcome.result.report;
    const bool report_shown = ok || report.shown_on_failure;
    // A command that made a document prints it as it stands, whatever the format; after a failure
    // the report is printed instead.
    if (ok && !outcome.result.document.empty()) {
        Print(stdout, outcome.result.document);
    } else {
        switch (options.format) {
            case OutputFormat::Json:
                // Printed even after a failure whose report is not to be shown, because the JSON
                // itself carries the error. CSV and text have no place for it and print nothing
                // then.
                Print(stdout, JsonDocument(address, invocation, outcome));
                break;
            case OutputFormat::Csv:
                if (report_shown) Print(stdout, CsvReport(report));
                break;
            case OutputFormat::Text:
                if (report_shown) Print(stdout, TextReport(report));
                break;
        }
    }
    if (!ok) PrintError(outcome.failure->message);
    // A stop signal decides the status even over the command's own outcome: SIGINT, number 2,
    // gives kExitSignalBase + 2.
    const int status = stop_signal != 0 ? kExitSignalBase + stop_signal
                       : ok             ? kExitSuccess
                                        : kExitOperationFailed;
    if (abandoned) {
        // The given-up call still runs in the module on this function's
        // data: end here rather than unwind under it.
        std::fflush(nullptr);
        // _Exit runs no destructors or exit handlers and need not flush streams, hence the fflush
        // before it.
        std::_Exit(status);
    }
    return status;
}

}  // namespace wr745nctl
