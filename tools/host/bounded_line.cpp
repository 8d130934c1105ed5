#include "host/bounded_line.h"

namespace wr745n::host {

namespace {

LineRead Ended(std::string* line) {
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return line->size() > kMaxInputLine ? LineRead::TooLong : LineRead::Line;
}

}  // namespace

LineRead ReadBoundedLine(std::istream& in, std::string* line) {
    line->clear();
    char c = 0;
    while (in.get(c)) {
        if (c == '\n') return Ended(line);
        line->push_back(c);
        // One byte more than the limit may still be the CR of a CR LF.
        if (line->size() > kMaxInputLine + 1) return LineRead::TooLong;
    }
    if (in.bad()) return LineRead::Failed;
    if (line->empty()) return LineRead::End;
    return Ended(line);
}

}  // namespace wr745n::host
