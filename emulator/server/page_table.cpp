#include "page_table.h"

#include <array>

#include "device_pages.h"

namespace wr745n::emulator {
namespace {

constexpr std::array kPages = {
    RouterPage{"/", RenderStartPage, nullptr},
    RouterPage{"/userRpm/StatusRpm.htm", RenderStatusPage, nullptr},
    RouterPage{"/userRpm/SysRebootRpm.htm", RenderRebootPage, HandleReboot},
    RouterPage{"/userRpm/RestoreDefaultCfgRpm.htm", RenderFactoryResetPage, HandleFactoryReset},
};

}  // namespace

const RouterPage* FindRouterPage(std::string_view path) {
    for (const auto& page : kPages) {
        if (page.path == path) return &page;
    }
    return nullptr;
}

}  // namespace wr745n::emulator
