// A command's outcome as members of the JSON object that carries it: one
// router's document, or a fleet row.
#pragma once

#include "commands/command_call.h"
#include "output/json_writer.h"

namespace wr745n::ctl {

// The report's members, the sentence of a change ("message") and, after a
// failure, its kind and message ("error").
void AddJsonOutcome(JsonWriter& json, const RouterOutcome& outcome);

}  // namespace wr745n::ctl
