#include "single_router.h"

#include <cstdio>
#include <span>

#include "commands.h"
#include "confirmation.h"
#include "exit_status.h"
#include "host_library.h"
#include "json_writer.h"
#include "login_input.h"
#include "report_output.h"
#include "visible_text.h"

namespace wr745nctl {

namespace {

void Print(FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// A message on standard error, which may quote the address or a path.
void PrintError(const std::string& message) {
    Print(stderr, "wr745nctl: " + VisibleText(message) + "\n");
}

std::string JsonDocument(const std::string& address, const Invocation& invocation,
                         const CommandResult& result, const Diagnosis* failure) {
    JsonWriter json;
    json.BeginObject();
    json.Key("address");
    json.String(address);
    json.Key("command");
    json.String(invocation.command->name);
    json.Key("ok");
    json.Bool(result.ok);
    AddJsonMembers(json, result.report);
    if (!result.report.done.empty()) {
        json.Key("message");
        json.String(result.report.done);
    }
    if (failure != nullptr) {
        json.Key("error");
        json.BeginObject();
        json.Key("kind");
        json.String(FailureKindName(failure->kind));
        json.Key("message");
        json.String(failure->message);
        json.EndObject();
    }
    json.EndObject();
    return json.text() + '\n';
}

// Reboot and factory reset: asked on a terminal, --yes otherwise. False when
// the user said no.
bool Confirmed(const CliOptions& options, const Invocation& invocation,
               const std::string& address) {
    if (!invocation.command->asks_confirmation || options.yes) return true;
    const bool reset = invocation.command->id == CommandId::FactoryReset;
    const std::string question = reset ? "Reset the router at " + address +
                                             " to its factory settings? All its settings are lost."
                                       : "Reboot the router at " + address + "?";
    switch (AskOnTerminal(question, reset ? "yes" : "")) {
        case Confirmation::Given:
            return true;
        case Confirmation::Declined:
            return false;
        case Confirmation::NoTerminal:
            break;
    }
    throw UsageError(std::string(invocation.command->name) +
                         " changes the router and standard input is not a terminal to ask on: "
                         "add --yes to go on",
                     std::string(invocation.command->name));
}

}  // namespace

int RunSingleRouter(const CliOptions& options) {
    const std::string& address = options.words[0];
    const Invocation invocation =
        ParseInvocation(std::span<const std::string>(options.words).subspan(1));
    CheckRouterAddress(address);

    Module module;
    std::string load_error;
    if (!LoadModule(options.module_path, &module, &load_error)) {
        PrintError(load_error);
        return kExitModule;
    }

    CommandContext context{module, {address, options.user, {}}, options.show_secrets, {}};
    context.login.password = ObtainAdminPassword(options, options.user + "@" + address);
    context.new_secret = ObtainNewSecret(options, invocation);
    if (!Confirmed(options, invocation, address)) {
        PrintError("cancelled; nothing was sent to " + address);
        return kExitOperationFailed;
    }

    const CommandResult result = RunCommand(invocation, context);
    Diagnosis diagnosis;
    if (!result.ok)
        diagnosis = DiagnoseFailure(context.login, result.seconds, result.failed_step, result.hint);

    switch (options.format) {
        case OutputFormat::Json:
            Print(stdout,
                  JsonDocument(address, invocation, result, result.ok ? nullptr : &diagnosis));
            break;
        case OutputFormat::Csv:
            if (result.ok) Print(stdout, CsvReport(result.report));
            break;
        case OutputFormat::Text:
            if (result.ok) Print(stdout, TextReport(result.report));
            break;
    }
    if (!result.ok) {
        PrintError(diagnosis.message);
        return kExitOperationFailed;
    }
    return kExitSuccess;
}

}  // namespace wr745nctl
