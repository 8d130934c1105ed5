#include "text_encoding.h"

#include <iconv.h>

#include <cerrno>

namespace wr745nctl {

namespace {

// Runs iconv over `input`. On a byte it cannot convert it appends
// `replacement` and skips one byte, or gives up when `replacement` is null.
bool Convert(const char* from, const char* to, std::string_view input, const char* replacement,
             std::string* output) {
    iconv_t converter = iconv_open(to, from);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's documented failure value
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    output->clear();
    char* in = const_cast<char*>(input.data());
    size_t in_left = input.size();
    char buffer[1024];
    bool ok = true;
    while (in_left > 0) {
        char* out = buffer;
        size_t out_left = sizeof buffer;
        const size_t done = iconv(converter, &in, &in_left, &out, &out_left);
        output->append(buffer, static_cast<size_t>(out - buffer));
        if (done != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: a byte that starts no valid character, or a
        // character cut off at the end.
        if (replacement == nullptr) {
            ok = false;
            break;
        }
        output->append(replacement);
        ++in;
        --in_left;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(converter);
    return ok;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    bool ascii = true;
    for (const char c : gbk) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(gbk);
    std::string utf8;
    Convert("GBK", "UTF-8", gbk, "\xEF\xBF\xBD", &utf8);
    return utf8;
}

bool Utf8ToGbk(std::string_view utf8, std::string* gbk) {
    return Convert("UTF-8", "GBK", utf8, nullptr, gbk);
}

}  // namespace wr745nctl
