// What a changing command would send to one router, found out with the
// reads the change itself makes and nothing else. A dry run shows it; so
// can anything else that must know a change before it is made.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/command.h"
#include "output/report.h"

namespace wr745n::ctl {

struct ChangeDescription {
    std::string sends;  // what would go to the router, e.g. "wireless network form"
    // The values it would carry, new ones and those read from the router
    // and sent back unchanged (KeptField); secrets as kSecretShown.
    std::vector<Field> values;
    bool reboots = false;  // the router restarts afterwards
    // Set when the change cannot go through: a read failed (`refusal`
    // empty), or the module would refuse it and send no form.
    std::string failed_step;  // e.g. "reading the channel", "setting the channel"
    std::string refusal;      // why the module would refuse
    // What made the read fail, when the reads found it out: the router is
    // not asked again.
    std::optional<Diagnosis> diagnosis = std::nullopt;
    std::optional<Table> table = std::nullopt;  // a change of many steps: one row each
    // Set when the change would go through but leave the router short of
    // what was asked (a restore with settings it cannot write back): the
    // dry run then fails as the change would.
    std::string shortfall = {};
};

// --dry-run: the description as a report. Fails as the change would: after
// a failed read, or with the refusal the module would make.
CommandResult DryRun(const Invocation& invocation, const CommandContext& context);

// A value read from the router that the change sends back as it is.
Field KeptField(Field field);

}  // namespace wr745n::ctl
