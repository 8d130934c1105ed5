/*
 * Turns the result of a restarting command into its final sentence, either at once or after
 * waiting for the router. AwaitRestart extends the sentence already in `done`, so that must be a
 * successful result with its sentence set: "reboot requested" becomes "reboot requested; the
 * router restarted and answers again after ...".
 */
#include "commands/restart_wait.h"

#include "core/host_library.h"
#include "output/report_output.h"

namespace wr745n::ctl {

CommandResult RestartsNow(CommandResult done) {
    done.report.done += "; the router restarts now";
    return done;
}

CommandResult AwaitRestart(CommandResult done, const CommandContext& c, double limit) {
    const std::string& a = c.login.address;
    const std::string within = SecondsText(limit) + " s";
    if (c.note) c.note("waiting up to " + within + " for " + a + " to restart and answer again");
    const WaitResult wait = WaitUntilAnswering(c.login, limit);
    // Copied before `done` is moved from, since every ending below builds its sentence on it.
    const std::string change = done.report.done;
    CommandResult result = std::move(done);
    result.report.sentence_only = true;
    switch (wait.end) {
        case WaitEnd::AnsweredAgain:
            result.report.fields.push_back({"answers_again_after", "Answers again after",
                                            wait.seconds, SecondsText(wait.seconds) + " s"});
            return Done(std::move(result), change +
                                               "; the router restarted and answers again after " +
                                               SecondsText(wait.seconds) + " s");
        // The router was never seen to go down, so the change counts as failed, not the
        // connection; NotBack is reported as Unreachable instead.
        case WaitEnd::KeptAnswering:
            result.diagnosis =
                Diagnosis{FailureKind::OperationFailed,
                          change + ", but " + a + " kept answering for " + within +
                              ": it has not restarted; check its web interface, or try again"};
            break;
        case WaitEnd::NotBack:
            result.diagnosis = Diagnosis{
                FailureKind::Unreachable,
                change + ", and " + a + " went down for the restart but has not answered " +
                    "again within " + within +
                    ": it may need longer (--wait SECONDS), or it did not come back; check "
                    "that it is on and connected"};
            break;
    }
    // Reached by both failed endings, each with its diagnosis already set; AnsweredAgain has
    // returned above.
    return Failed(std::move(result), "waiting for the router to answer again");
}

}  // namespace wr745n::ctl
