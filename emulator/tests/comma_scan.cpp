#include "comma_scan.h"

#include <vector>

namespace wr745n::emulator::testing {

std::string ModulePageText(std::string_view body) {
    std::string text;
    for (char c : body) {
        if (c == ' ') continue;
        if (c == '\n') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return text;
}

std::optional<std::string> CutField(std::string_view page_text, std::string_view marker, int start, int end, int lead,
                                    int trail) {
    auto at = page_text.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    long from = 0;
    long to = 0;
    int index = -1;
    for (size_t i = at; i < page_text.size(); ++i) {
        if (page_text[i] != ',') continue;
        ++index;
        if (index == start) from = static_cast<long>(i);
        if (index == end) to = static_cast<long>(i);
    }
    long begin = from + lead;
    long count = to - from - trail;
    if (count < 0 || begin >= static_cast<long>(page_text.size())) return std::string{};
    return std::string(page_text.substr(static_cast<size_t>(begin), static_cast<size_t>(count)));
}

}  // namespace wr745n::emulator::testing
