#include "commands/invocation.h"

#include "commands/command_table.h"
#include "core/usage_error.h"
#include "core/word_list.h"

namespace wr745n::ctl {

namespace {

// The names of the commands that have a trait, for messages: "a, b or c".
template <typename Trait>
std::string CommandsWith(Trait has_it, const char* conjunction) {
    std::vector<std::string_view> names;
    for (const auto& command : AllCommands()) {
        if (has_it(command)) names.push_back(command.name);
    }
    return ListText(names, conjunction);
}

// The commands whose last word `typed` may have meant, for a word near none
// of the first words: "info firmware" for "firmware", "wifi name" for "name"
// (typed perhaps without the address, which then took "wifi").
std::vector<std::string_view> CommandsEndingNear(const std::string& typed) {
    std::vector<std::string_view> last_words;
    for (const auto& command : AllCommands()) {
        const std::string_view name = command.name;
        const size_t space = name.rfind(' ');
        if (space != std::string_view::npos) last_words.push_back(name.substr(space + 1));
    }
    std::vector<std::string_view> names;
    for (const std::string_view word : NearestWords(typed, last_words)) {
        for (const auto& command : AllCommands()) {
            const std::string_view name = command.name;
            if (name.ends_with(word) && name.size() > word.size() &&
                name[name.size() - word.size() - 1] == ' ') {
                names.push_back(name);
            }
        }
    }
    return names;
}

// `typed` stands where a word of `group` ("" for the command itself) was
// expected: which words would do, and which of them are nearest.
[[noreturn]] void RefuseUnknownCommand(const std::string& group, const std::string& typed) {
    const std::vector<std::string_view> known = NextCommandWords(group);
    std::vector<std::string_view> nearest = NearestWords(typed, known);
    if (nearest.empty() && group.empty()) nearest = CommandsEndingNear(typed);
    const std::string kind = group.empty() ? "command" : group + " command";
    std::string message = "unknown " + kind + " \"" + typed + "\"";
    message +=
        nearest.empty() ? ": the " : ": did you mean " + ListText(nearest, " or ") + "? The ";
    message += kind + "s are " + ListText(known, " and ");
    throw UsageError(message, group);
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
            "--wait belongs to the commands that restart the router: " +
                CommandsWith([](const CommandDef& c) { return c.takes_wait; }, " and ") +
                " (wr745nctl --yes ADDRESS reboot --wait [SECONDS])",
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

NamedCommand ResolveCommand(std::span<const std::string> words) {
    if (words.empty()) throw UsageError("no command given: what should be done with the router?");
    const CommandDef* command = FindCommand(words);
    if (command == nullptr) RefuseUnknownCommand({}, words[0]);
    const auto arguments = words.subspan(WordCount(command->name));
    // A word after a command that has others under it names one of those
    // (the longest name was taken), not an argument.
    const std::string group(command->name);
    if (!arguments.empty() && !NextCommandWords(group).empty()) {
        RefuseUnknownCommand(group, arguments[0]);
    }
    return {command, arguments};
}

Invocation ParseInvocation(std::span<const std::string> words, const CliOptions& options) {
    const auto [command, arguments] = ResolveCommand(words);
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
