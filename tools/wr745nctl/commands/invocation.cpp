#include "commands/invocation.h"

#include "commands/command_table.h"
#include "core/usage_error.h"

namespace wr745n::ctl {

namespace {

// The names of the commands that have a trait, for messages: "a, b or c".
template <typename Trait>
std::string CommandsWith(Trait has_it, const char* conjunction) {
    std::vector<std::string_view> names;
    for (const auto& command : AllCommands()) {
        if (has_it(command)) names.push_back(command.name);
    }
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? conjunction : ", ";
        text += names[i];
    }
    return text;
}

// The options that only some commands take, against the command's entry.
void CheckCommandOptions(const CommandDef& command, const CliOptions& options) {
    const std::string topic(command.name);
    if (options.dry_run && !command.ChangesRouter()) {
        throw UsageError(topic +
                             " changes nothing: --dry-run is for the commands that change the "
                             "router",
                         topic);
    }
    if (options.wait_seconds && !command.takes_wait) {
        throw UsageError(
            "--wait belongs to " +
                CommandsWith([](const CommandDef& c) { return c.takes_wait; }, " and ") +
                ": wr745nctl --yes ADDRESS reboot --wait [SECONDS]",
            topic);
    }
    if ((!options.output_file.empty() || !options.output_dir.empty()) && !command.writes_file) {
        throw UsageError(
            "--output and --output-dir belong to " +
                CommandsWith([](const CommandDef& c) { return c.writes_file; }, " and "),
            topic);
    }
}

}  // namespace

Invocation ParseInvocation(std::span<const std::string> words, const CliOptions& options) {
    if (words.empty()) throw UsageError("no command given: what should be done with the router?");
    const CommandDef* command = FindCommand(words);
    if (command == nullptr) {
        throw UsageError("unknown command \"" + words[0] + "\"");
    }
    const auto arguments = words.subspan(WordCount(command->name));
    const std::string topic(command->name);
    // With --values every router's value comes from its row: the command
    // line names none, and each router's invocation is prepared from its
    // row (ChangesFromValues).
    const bool from_values = !options.values_file.empty();
    if (from_values && command->value_columns.empty()) {
        throw UsageError(
            "--values gives each router its own value for " +
                CommandsWith([](const CommandDef& c) { return !c.value_columns.empty(); }, " or ") +
                ", not for " + topic,
            "fleet");
    }
    if (from_values && !arguments.empty()) {
        throw UsageError("unexpected argument \"" + arguments[0] + "\": with --values, " + topic +
                             " takes each router's value from its row of " + options.values_file,
                         "fleet");
    }
    if (!from_values && arguments.size() != command->argument_count) {
        throw UsageError(arguments.size() < command->argument_count
                             ? "missing argument: usage: " + std::string(command->usage)
                             : "unexpected argument \"" + arguments[command->argument_count] +
                                   "\": usage: " + std::string(command->usage),
                         topic);
    }
    CheckCommandOptions(*command, options);
    Invocation invocation;
    invocation.command = command;
    invocation.wait_seconds = options.wait_seconds;
    if (command->prepare != nullptr && !from_values) command->prepare(arguments, invocation);
    return invocation;
}

}  // namespace wr745n::ctl
