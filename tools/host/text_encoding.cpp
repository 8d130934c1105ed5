/*
 * Converts text between GBK and UTF-8 through ConvertCharset, replacing bad bytes for display but
 * failing on them towards the router.
 */
#include "host/text_encoding.h"

#include "common/charset.h"

namespace wr745n::host {

std::string GbkToUtf8(std::string_view gbk) {
    bool ascii = true;
    for (const char c : gbk) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // ASCII is the same in both encodings, so it needs no conversion.
    if (ascii) return std::string(gbk);
    std::string utf8;
    wr745n::ConvertCharset(gbk, "GBK", "UTF-8", wr745n::Unconvertible::SkipByte, "\xEF\xBF\xBD",
                           &utf8);
    return utf8;
}

bool Utf8ToGbk(std::string_view utf8, std::string* gbk) {
    return wr745n::ConvertCharset(utf8, "UTF-8", "GBK", wr745n::Unconvertible::Fail, {}, gbk);
}

}  // namespace wr745n::host
