#include "backup/router_settings.h"

#include "backup/read_retries.h"
#include "backup/settings_table.h"
#include "core/router_names.h"

namespace wr745n::ctl {

std::string ReadRouterSettings(const Module& module, const RouterLogin& login,
                               RouterSettings* settings) {
    const std::string& a = login.address;
    const std::string& u = login.user;
    const std::string& p = login.password;
    settings->address = a;
    // IsDevice says false alike for another model and for a failed fetch.
    std::string step = ReadRetried([&] {
        bool is_model = false;
        module.IsDevice(a, u, p, &is_model);
        return is_model ? std::string() : std::string(kRecognisingTheModel);
    });
    if (!step.empty()) return step;
    settings->model = kModelName;
    std::string text;
    const auto version = [&](auto read, const char* what, std::string* out) {
        return ReadRetried([&] {
            if ((module.*read)(a, u, p, &text) != 0) return std::string(what);
            *out = GbkToUtf8(text);
            return std::string();
        });
    };
    std::string failed =
        version(&Module::GetSoftwareVersion, "reading the firmware version", &settings->firmware);
    if (failed.empty()) {
        failed = version(&Module::GetHardwareVersion, "reading the hardware version",
                         &settings->hardware);
    }
    if (!failed.empty()) return failed;
    for (const SettingDef& setting : AllSettings()) {
        failed = ReadSetting(setting.setting, module, login, settings);
        if (!failed.empty()) return failed;
    }
    return {};
}

std::string ReadSetting(Setting setting, const Module& module, const RouterLogin& login,
                        RouterSettings* now) {
    const SettingDef& def = SettingOf(setting);
    return ReadRetried([&] { return def.read(module, login, now); });
}

}  // namespace wr745n::ctl
