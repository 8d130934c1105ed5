/*
 * Flattens the page table into one list in table order; a page with a form yields two entries
 * under the same path, the view first.
 */
#include "wr745n_emulator/served_pages.h"

#include "page_table.h"

namespace wr745n::emulator {

std::vector<ServedPage> ServedPages() {
    std::vector<ServedPage> pages;
    for (const RouterPage& page : RouterPages()) {
        const std::string path(page.path);
        pages.push_back({path, ServedPage::Kind::Page, std::string(page.shows)});
        if (page.form) pages.push_back({path, ServedPage::Kind::Form, std::string(page.changes)});
    }
    return pages;
}

}  // namespace wr745n::emulator
