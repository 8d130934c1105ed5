/*
 * Fills a RouterSettings from a live router. The model check comes first, then the firmware and
 * hardware texts, then the settings table entry by entry, each through its own read function.
 * ReadRetried runs these steps and takes an empty string as success and a step's name as failure;
 * the first lasting failure ends the run, with the values read until then left in the struct.
 */
#include "backup/router_settings.h"

#include "backup/module_reads.h"
#include "backup/read_retries.h"
#include "backup/settings_table.h"
#include "core/router_names.h"

namespace wr745n::ctl {

ReadOutcome ReadRouterSettings(const Module& module, const RouterLogin& login,
                               RouterSettings* settings) {
    const std::string& a = login.address;
    const std::string& u = login.user;
    const std::string& p = login.password;
    settings->address = a;
    // IsDevice says false alike for another model and for a failed fetch.
    ReadOutcome failed = ReadRetried(login, [&] {
        bool is_model = false;
        module.IsDevice(a, u, p, &is_model);
        return is_model ? std::string() : std::string(kRecognisingTheModel);
    });
    if (failed.Failed()) return failed;
    settings->model = kModelName;
    std::string text;
    const auto version = [&](const auto& read, std::string* out) {
        return ReadRetried(login, [&] {
            // The read goes into the shared `text` first, so `*out` is only touched once a read
            // has gone through.
            if (const char* step = ReadThrough(module, login, read, &text))
                return std::string(step);
            *out = GbkToUtf8(text);
            return std::string();
        });
    };
    failed = version(kFirmwareRead, &settings->firmware);
    if (!failed.Failed()) failed = version(kHardwareRead, &settings->hardware);
    if (failed.Failed()) return failed;
    for (const SettingDef& setting : AllSettings()) {
        failed = ReadSetting(setting.setting, module, login, settings);
        if (failed.Failed()) return failed;
    }
    return {};
}

ReadOutcome ReadSetting(Setting setting, const Module& module, const RouterLogin& login,
                        RouterSettings* now) {
    const SettingDef& def = SettingOf(setting);
    // A retry runs the entry's whole read function, so a setting made of several queries starts
    // again at its first.
    return ReadRetried(login, [&] { return def.read(module, login, now); });
}

}  // namespace wr745n::ctl
