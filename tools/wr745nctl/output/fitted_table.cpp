#include "output/fitted_table.h"

#include <algorithm>
#include <numeric>

#include "output/display_width.h"
#include "output/report_output.h"
#include "output/utf8_sequence.h"

namespace wr745n::ctl {

namespace {

constexpr size_t kGap = 2;        // between two columns
constexpr size_t kNarrowest = 8;  // a column is narrowed no further

// The bytes of the character that starts at text[i].
size_t CharacterLength(std::string_view text, size_t i) {
    const size_t length = Utf8SequenceLength(text, i);
    return length == 0 ? 1 : length;
}

// Where a line that may hold `width` columns of `text` from `start` ends,
// and where the next one starts.
std::pair<size_t, size_t> LineBreak(std::string_view text, size_t start, size_t width) {
    size_t used = 0;
    size_t end = start;
    size_t after_space = std::string_view::npos;  // a break at a space: end, next start
    size_t after_mark = std::string_view::npos;   // a break after '/' or ','
    while (end < text.size()) {
        const size_t length = CharacterLength(text, end);
        const size_t columns = DisplayWidth(text.substr(end, length));
        if (text[end] == ' ' && end > start) after_space = end;
        if (used + columns > width) break;
        used += columns;
        end += length;
        if (text[end - 1] == '/' || text[end - 1] == ',') after_mark = end;
    }
    if (end == text.size()) return {end, end};
    // The latest break wins: after a mark, or at a space.
    if (after_mark != std::string_view::npos &&
        (after_space == std::string_view::npos || after_mark > after_space)) {
        return {after_mark, after_mark};
    }
    if (after_space != std::string_view::npos) {
        size_t next = after_space;
        while (next < text.size() && text[next] == ' ') ++next;
        return {after_space, next};
    }
    if (end == start) end += CharacterLength(text, start);  // a character wider than the column
    return {end, end};
}

// Each column's width: the widest cells narrowed, widest first, until the
// lines fit.
std::vector<size_t> FittedWidths(std::vector<size_t> widths, size_t width) {
    const size_t gaps = widths.empty() ? 0 : (widths.size() - 1) * kGap;
    const auto total = [&] { return std::accumulate(widths.begin(), widths.end(), gaps); };
    while (total() > width) {
        auto widest = std::max_element(widths.begin(), widths.end());
        if (*widest <= kNarrowest) break;
        --*widest;
    }
    return widths;
}

}  // namespace

std::vector<std::string> WrappedCell(std::string_view text, size_t width) {
    std::vector<std::string> lines;
    size_t start = 0;
    do {
        const auto [end, next] = LineBreak(text, start, std::max<size_t>(width, 1));
        lines.emplace_back(text.substr(start, end - start));
        start = next;
    } while (start < text.size());
    return lines;
}

std::string FittedTable(const std::vector<std::string>& headings,
                        const std::vector<std::vector<std::string>>& rows, size_t width) {
    const std::vector<size_t> widths = FittedWidths(ColumnWidths(headings, rows), width);
    std::string out;
    const auto add = [&](const std::vector<std::string>& cells) {
        std::vector<std::vector<std::string>> wrapped;
        size_t height = 0;
        for (size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
            wrapped.push_back(WrappedCell(cells[i], widths[i]));
            height = std::max(height, wrapped.back().size());
        }
        for (size_t line = 0; line < height; ++line) {
            std::vector<std::string> parts;
            parts.reserve(wrapped.size());
            for (const auto& cell : wrapped) parts.push_back(line < cell.size() ? cell[line] : "");
            out += AlignedLine(widths, parts);
        }
    };
    add(headings);
    for (const auto& row : rows) add(row);
    return out;
}

}  // namespace wr745n::ctl
