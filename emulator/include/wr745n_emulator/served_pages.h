// The paths the emulator answers, for its page list and for tests that
// walk every page.
#pragma once

#include <string>
#include <vector>

namespace wr745n::emulator {

struct ServedPage {
    enum class Kind {
        Page,  // fetched with GET, without a query string
        Form,  // the same path with the form's fields as a query string
    };
    std::string path;
    Kind kind = Kind::Page;
    std::string description;  // what the page shows, or what the form changes
};

// Every page, each followed by its form where it has one, in the order of
// the router's menu.
std::vector<ServedPage> ServedPages();

}  // namespace wr745n::emulator
