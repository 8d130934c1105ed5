#include "html_page.h"

#include <iconv.h>

#include <cerrno>

namespace wr745n::emulator {
namespace {

constexpr std::string_view kGbkCharset = "charset=gb2312";
constexpr std::string_view kUtf8Charset = "charset=utf-8";

// GBK to UTF-8; a byte that is no GBK character is passed on as '?'.
std::string GbkToUtf8(std::string_view gbk) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(gbk);
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(gbk.data());
    size_t in_left = gbk.size();
    while (in_left > 0) {
        char* dst = buffer;
        size_t dst_left = sizeof buffer;
        size_t rc = iconv(cd, &in, &in_left, &dst, &dst_left);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            out += '?';
            ++in;
            --in_left;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string HtmlPage(std::string_view heading, std::string_view script) {
    std::string page;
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
    auto at = page.find(kGbkCharset);
    if (at != std::string::npos) page.replace(at, kGbkCharset.size(), kUtf8Charset);
    return page;
}

}  // namespace wr745n::emulator
