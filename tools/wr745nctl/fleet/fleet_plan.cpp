#include "fleet/fleet_plan.h"

#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <span>
#include <system_error>

#include "commands/invocation.h"
#include "commands/new_secret.h"
#include "core/usage_error.h"
#include "fleet/fleet_shard.h"
#include "fleet/values_file.h"
#include "input/csv_file.h"
#include "input/operator_file.h"
#include "input/secret_sources.h"

namespace wr745n::ctl {

namespace {

// A command that does not run in fleet mode says so; a command that writes
// a file writes one per router into --output-dir, which is made readable by
// its owner only when it does not exist, and must otherwise be one that no
// other user may put files in (operator_file.h).
void CheckFleetOutput(const CliOptions& options, const CommandDef& command) {
    if (!command.not_in_fleet.empty()) throw UsageError(std::string(command.not_in_fleet), "fleet");
    if (!options.output_file.empty()) {
        throw UsageError("fleet mode writes one backup per router: --output-dir DIR", "fleet");
    }
    if (!command.writes_file) return;
    if (options.output_dir.empty()) {
        throw UsageError("fleet backup needs --output-dir DIR: one file per router", "fleet");
    }
    // Made with its mode at once: no moment in which others may write to it.
    if (mkdir(options.output_dir.c_str(), 0700) != 0 && errno != EEXIST) {
        throw UsageError(
            "--output-dir " + options.output_dir +
                " is no directory this tool can make: " + std::generic_category().message(errno),
            "fleet");
    }
    CheckOperatorDirectory(options.output_dir, "the backup directory", "fleet");
}

// Only the routers of the shard, and their changes.
void KeepShard(const FleetShard& shard, FleetPlan& plan) {
    std::vector<InventoryEntry> in_shard;
    std::vector<RouterChange> changes_in_shard;
    for (size_t i = 0; i < plan.entries.size(); ++i) {
        if (ShardOf(plan.entries[i].address, shard.count) != shard.index) continue;
        in_shard.push_back(std::move(plan.entries[i]));
        if (!plan.changes.empty()) changes_in_shard.push_back(std::move(plan.changes[i]));
    }
    plan.entries = std::move(in_shard);
    plan.changes = std::move(changes_in_shard);
}

}  // namespace

FleetPlan PlanFleet(const CliOptions& options) {
    const auto words = std::span<const std::string>(options.words).subspan(1);
    if (words.empty()) throw UsageError("fleet mode needs a command", "fleet");
    FleetPlan plan{ParseInvocation(words, options), {}, {}};
    const CommandDef& command = *plan.invocation.command;
    if (options.inventory.empty()) throw UsageError("fleet mode needs --inventory FILE", "fleet");
    if (command.ChangesRouter() && !options.yes && !options.dry_run) {
        throw UsageError(std::string(command.name) +
                             " changes every router of the inventory: add --yes to go on",
                         "fleet");
    }
    CheckFleetOutput(options, command);
    plan.entries = ReadInventory(options.inventory);
    // A router named twice would be read twice or, worse, changed or rebooted
    // twice: every command refuses such an inventory. The whole inventory is
    // checked, so that every shard of it refuses it alike.
    RefuseRepeatedAddresses(options.inventory, plan.entries);
    // --values: every router's own invocation and secret, all checked before
    // any router is contacted, against the whole inventory like the repeats.
    if (!options.values_file.empty()) {
        plan.changes = ChangesFromValues(ReadValuesFile(options.values_file), plan.invocation,
                                         plan.entries, options.inventory);
    }
    if (options.shard.count > 1) KeepShard(options.shard, plan);
    return plan;
}

std::vector<RouterLogin> FleetLogins(const CliOptions& options,
                                     const std::vector<InventoryEntry>& entries) {
    bool needs_shared = false;
    for (const auto& entry : entries) needs_shared = needs_shared || entry.password_file.empty();
    const std::string shared =
        needs_shared ? ObtainAdminPassword(options, "the routers without a password file")
                     : std::string();
    std::map<std::string, std::string> files;
    std::vector<RouterLogin> logins;
    for (const auto& entry : entries) {
        RouterLogin login{entry.address, entry.user.empty() ? options.user : entry.user, shared};
        if (!entry.password_file.empty()) {
            auto found = files.find(entry.password_file);
            if (found == files.end()) {
                try {
                    found = files.emplace(entry.password_file, ReadSecretFile(entry.password_file))
                                .first;
                } catch (const UsageError& error) {
                    throw UsageError(CsvFileLine(options.inventory, entry.line) + ": " + error.text,
                                     "fleet");
                }
            }
            login.password = found->second;
        }
        logins.push_back(std::move(login));
    }
    return logins;
}

}  // namespace wr745n::ctl
