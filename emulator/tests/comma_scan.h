// The comma counting the module applies to a page, reproduced for checking
// where the emulator's pages put their fields: spaces removed, LF turned to
// CR LF, commas numbered from the array's declaration on.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wr745n::emulator::testing {

std::string ModulePageText(std::string_view body);

// The text between comma `start` and comma `end`, `lead` characters in and
// `trail` short; nullopt when `marker` is absent.
std::optional<std::string> CutField(std::string_view page_text, std::string_view marker, int start,
                                    int end, int lead, int trail);

}  // namespace wr745n::emulator::testing

namespace wr745n::emulator::testing {

struct ListedHost {
    std::string name, mac, ip;
    bool operator==(const ListedHost&) const = default;
};

// The clients the module cuts from the DHCP client list page text.
std::vector<ListedHost> HostsFromListPage(std::string_view page_text);

// The log text the module cuts from the log page text.
std::optional<std::string> LogTextFromPage(std::string_view page_text);

}  // namespace wr745n::emulator::testing
