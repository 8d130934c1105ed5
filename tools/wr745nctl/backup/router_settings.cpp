#include "backup/router_settings.h"

#include "backup/settings_table.h"
#include "core/router_names.h"

namespace wr745n::ctl {

std::string ReadRouterSettings(const Module& module, const RouterLogin& login,
                               RouterSettings* settings) {
    const std::string& a = login.address;
    const std::string& u = login.user;
    const std::string& p = login.password;
    bool is_model = false;
    module.IsDevice(a, u, p, &is_model);
    if (!is_model) return kRecognisingTheModel;
    settings->model = kModelName;
    std::string text;
    if (module.GetSoftwareVersion(a, u, p, &text) != 0) return "reading the firmware version";
    settings->firmware = GbkToUtf8(text);
    if (module.GetHardwareVersion(a, u, p, &text) != 0) return "reading the hardware version";
    settings->hardware = GbkToUtf8(text);
    for (const SettingDef& setting : AllSettings()) {
        std::string step = setting.read(module, login, settings);
        if (!step.empty()) return step;
    }
    return {};
}

}  // namespace wr745n::ctl
