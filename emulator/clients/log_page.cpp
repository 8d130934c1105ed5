#include "clients_pages.h"
#include "gbk_labels.h"
#include "html_page.h"
#include "js_array.h"

namespace wr745n::emulator {

// logList holds the entries, oldest first, each a quoted string on its own
// line; logExpList follows with the log type, the level shown, the entry
// count and the page number.
std::string RenderLogPage(const RouterState& state) {
    JsArray list("logList");
    for (const auto& entry : state.log) list.Quoted(entry);
    std::string script = list.Close();
    script += JsArray("logExpList")
                  .Number(0)
                  .Number(7)
                  .Number(static_cast<long long>(state.log.size()))
                  .Number(1)
                  .Close();
    return HtmlPage(gbk::kSystemLog, script);
}

}  // namespace wr745n::emulator
