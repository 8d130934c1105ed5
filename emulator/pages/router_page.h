// What each page and form of the router is made of: a renderer for the page
// and, for form and command paths, a handler that checks the submitted
// fields and applies them to the router's state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "form_fields.h"
#include "wr745n_emulator/emulator.h"

namespace wr745n::emulator {

struct FormOutcome {
    enum class Effect { None, Reboot, FactoryReset };
    Effect effect = Effect::None;
    std::string log_entry;  // what the router writes into its log for the change
};

// Renders the page from the router's current state (GBK bytes).
using PageRenderer = std::string (*)(const RouterState& state);
// Checks `fields` and applies the change to `state`, a copy of the router's
// state that is kept only when an outcome comes back; on a problem returns
// nullopt (the problem is then fields.Problem()).
using FormHandler = std::optional<FormOutcome> (*)(FormFields& fields, RouterState& state);

struct RouterPage {
    std::string_view path;
    PageRenderer render = nullptr;
    FormHandler form = nullptr;  // null: the query string is ignored
    std::string_view shows;      // what the page tells, for the page list
    std::string_view changes;    // what the form changes (empty without a form)
};

}  // namespace wr745n::emulator
