#include "output/print.h"

#include "output/visible_text.h"

namespace wr745n::ctl {

void Print(FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

void PrintError(const std::string& message) {
    Print(stderr, "wr745nctl: " + VisibleText(message) + "\n");
}

}  // namespace wr745n::ctl
