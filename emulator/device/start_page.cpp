#include "device_pages.h"
#include "html_page.h"

namespace wr745n::emulator {

// The login frame page: the model name stands in the title and in the
// script that builds the frame set.
std::string RenderStartPage(const RouterState& state) {
    std::string script;
    script += "var modelName = \"" + state.model + "\";\n";
    script += "var frameUrl = \"/userRpm/Index.htm\";\n";
    std::string page = HtmlPage(state.model, script);
    const std::string head = "<head>\n";
    page.insert(page.find(head) + head.size(), "<title>" + state.model + "</title>\n");
    return page;
}

}  // namespace wr745n::emulator
