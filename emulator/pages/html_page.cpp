/*
 * Builds a complete page by plain concatenation, with script and heading inserted as given, and
 * turns such a page into UTF-8 by converting its bytes and then its charset declaration.
 */
#include "html_page.h"

#include "gbk_text.h"

namespace wr745n::emulator {
namespace {

constexpr std::string_view kGbkCharset = "charset=gb2312";
constexpr std::string_view kUtf8Charset = "charset=utf-8";

}  // namespace

std::string HtmlPage(std::string_view heading, std::string_view script) {
    std::string page;
    // 512 is room for the fixed markup and a short heading; a longer one merely makes the string
    // grow.
    page.reserve(script.size() + 512);
    page += "<html>\n<head>\n";
    page += "<meta http-equiv=\"Content-Type\" content=\"text/html; ";
    page += kGbkCharset;
    page += "\">\n";
    page += "<meta http-equiv=\"pragma\" content=\"no-cache\">\n";
    page += "<script type=\"text/javascript\">\n";
    page += script;
    page += "</script>\n</head>\n<body>\n<center><b>";
    page += heading;
    page += "</b></center>\n</body>\n</html>\n";
    return page;
}

std::string ToUtf8Page(std::string_view gbk_page) {
    std::string page = GbkToUtf8(gbk_page);
    // HtmlPage writes the declaration ahead of script and heading, so the first match is the
    // declaration. A page without one is only converted.
    auto at = page.find(kGbkCharset);
    if (at != std::string::npos) page.replace(at, kGbkCharset.size(), kUtf8Charset);
    return page;
}

}  // namespace wr745n::emulator
