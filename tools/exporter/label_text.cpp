/*
 * Copies router text byte by byte with control characters replaced, then shortens a result that is
 * too long. The length is judged after replacing, since a one-byte control character grows to
 * three bytes.
 */
#include "label_text.h"

#include <algorithm>

namespace wr745n::exporter {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string LabelText(std::string_view utf8) {
    std::string text;
    text.reserve(std::min(utf8.size(), 2 * kMaxLabelBytes));
    // Stops soon after the limit is passed, so a huge value costs no more than a slightly long
    // one.
    for (size_t i = 0; i < utf8.size() && text.size() <= kMaxLabelBytes + 4; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // U+0080 to U+009F are written C2 80 to C2 9F.
        const bool c1 = c == 0xC2 && i + 1 < utf8.size() &&
                        static_cast<unsigned char>(utf8[i + 1]) < 0xA0 &&
                        IsContinuation(utf8[i + 1]);
        if (c < 0x20 || c == 0x7F || c1) {
            text += kReplacement;
            if (c1) ++i;
        } else {
            text += utf8[i];
        }
    }
    if (text.size() <= kMaxLabelBytes) return text;
    // 128 less the marker's 3 bytes leaves 125; a character that straddles that point is dropped
    // whole.
    size_t cut = kMaxLabelBytes - kCutMarker.size();
    while (cut > 0 && IsContinuation(text[cut])) --cut;
    text.resize(cut);
    return text += kCutMarker;
}

}  // namespace wr745n::exporter
