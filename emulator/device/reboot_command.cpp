#include "device_pages.h"
#include "gbk_labels.h"
#include "html_page.h"
#include "js_array.h"

namespace wr745n::emulator {

// The reboot page only carries the button; the command is its submission.
std::string RenderRebootPage(const RouterState&) {
    return HtmlPage(gbk::kRebootRouter, JsArray("SysRebootPara").Number(0).Close());
}

std::optional<FormOutcome> HandleReboot(FormFields& fields, RouterState&) {
    fields.Expect("Reboot", gbk::kRebootRouter);
    if (fields.Problem()) return std::nullopt;
    return FormOutcome{FormOutcome::Effect::Reboot,
                       "SYSTEM NOTICE Router rebooted by web management"};
}

}  // namespace wr745n::emulator
