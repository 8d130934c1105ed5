#include "device_pages.h"
#include "gbk_labels.h"
#include "html_page.h"
#include "js_array.h"

namespace wr745n::emulator {

std::string RenderFactoryResetPage(const RouterState&) {
    return HtmlPage(gbk::kRestoreFactory, JsArray("RestoreDefaultPara").Number(0).Close());
}

// The state itself is restored by the server, which knows the state the
// router started with.
std::optional<FormOutcome> HandleFactoryReset(FormFields& fields, RouterState&) {
    fields.Expect("RestoreFactory", gbk::kRestoreFactory);
    if (fields.Problem()) return std::nullopt;
    return FormOutcome{FormOutcome::Effect::FactoryReset,
                       "SYSTEM NOTICE Factory settings restored by web management"};
}

}  // namespace wr745n::emulator
