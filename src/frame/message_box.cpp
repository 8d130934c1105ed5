#include "frame/message_box.h"

#include <string>
#include <unistd.h>

#include "common/charset.h"

namespace wr745n {

void ShowMessage(std::string_view gbk_text) {
    std::string line = ConvertCharset(gbk_text, "GBK", "UTF-8");
    line += '\n';
    // One write, so that the line is not interleaved with other output.
    const char* data = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t written = write(STDERR_FILENO, data, left);
        if (written <= 0) break;
        data += written;
        left -= static_cast<size_t>(written);
    }
}

}  // namespace wr745n
