// A large page body shaped like the router's own pages: indented HTML and
// script lines full of spaces, GBK label bytes, JavaScript arrays, and the
// status arrays near the very end, so a reader has to cross the whole page.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace wr745n::bench {

// Marker and field the benchmark looks for: the last element of the WAN
// array, written after `size` bytes of filler.
inline constexpr char kLateMarker[] = "varwanPara=newArray";
inline constexpr int kLateStartComma = 19;
inline constexpr int kLateEndComma = 20;

// Lines like the router's own, about `size` bytes of them, to stand before
// whatever a page must hold.
inline std::string RouterLikeFiller(size_t size) {
    static constexpr const char* kFiller[] = {
        "<TR>\n",
        "  <TD class=\"h1\" colspan=\"2\">&nbsp;\xCE\xDE\xCF\xDF\xD7\xB4\xCC\xAC</TD>\n",
        "  <TD class=\"Item\">\xB5\xD8\xD6\xB7:</TD><TD id=\"t_ip\">&nbsp;</TD>\n",
        "</TR>\n",
        "<SCRIPT language=\"javascript\" type=\"text/javascript\">\n",
        "var hostList = new Array(\n",
        "\"android-5c1e\", \"00-1A-2B-3C-4D-5E\", \"192.168.1.100\", \"01:00:00\",\n",
        "0,0 );\n",
        "    if (wlanPara[7] == 1) { document.write(\"&nbsp;\"); }\n",
        "</SCRIPT>\n",
    };
    std::string filler;
    filler.reserve(size + 128);
    for (size_t i = 0; filler.size() < size; ++i) filler += kFiller[i % std::size(kFiller)];
    return filler;
}

inline std::string RouterLikeBody(size_t size) {
    std::string body =
        "<HTML><HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n";
    body += RouterLikeFiller(size - std::min(size, body.size()));
    body +=
        "<SCRIPT language=\"javascript\">\n"
        "var statusPara = new Array(\n"
        "1, 1, 22, 5, 0,\n"
        "\"3.13.2 Build 130415 Rel.51342n\",\n"
        "\"WR745N v1 00000000\",\n"
        "0,0 );\n"
        "var wanPara = new Array(\n"
        "0, \"00-1A-2B-3C-4D-5F\",\n"
        "\"100.64.10.2\",\n"
        "0,\n"
        "\"255.255.255.0\",\n"
        "0, 0,\n"
        "\"100.64.10.1\",\n"
        "1, 0, 0, \"100.64.0.53 , 100.64.0.54\", 0, 0, 0, 0, 0, 0, 0,\n"
        "1,\n"
        "0,0 );\n"
        "</SCRIPT>\n"
        "</HTML>\n";
    return body;
}

}  // namespace wr745n::bench
