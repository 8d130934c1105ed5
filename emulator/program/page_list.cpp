/*
 * Builds the listing in two passes: the first finds the longest path, the second pads each path to
 * that width plus two spaces.
 */
#include "page_list.h"

#include <algorithm>

#include "wr745n_emulator/served_pages.h"

namespace wr745n::emulator {

std::string PageListText() {
    const auto pages = ServedPages();
    size_t width = 0;
    for (const auto& page : pages) width = std::max(width, page.path.size());
    std::string text;
    for (const auto& page : pages) {
        // With a longest path of 10 bytes, a path of 4 gets 8 spaces and the longest itself gets
        // 2.
        text += page.path + std::string(width + 2 - page.path.size(), ' ');
        text += page.kind == ServedPage::Kind::Form ? "form  " : "page  ";
        text += page.description + "\n";
    }
    return text;
}

}  // namespace wr745n::emulator
