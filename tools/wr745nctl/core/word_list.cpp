#include "core/word_list.h"

#include <algorithm>
#include <numeric>

namespace wr745n::ctl {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetter(char a, char b) { return Lower(a) == Lower(b); }

// Edits that turn `a` into `b`: a letter left out, added or changed, or two
// neighbours swapped ("nmae" is one edit from "name").
size_t EditDistance(std::string_view a, std::string_view b) {
    // Three rows of the table: two back (for swaps), the last, this one.
    std::vector<size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
    std::iota(last.begin(), last.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = SameLetter(a[i - 1], b[j - 1]) ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
            if (i > 1 && j > 1 && SameLetter(a[i - 1], b[j - 2]) &&
                SameLetter(a[i - 2], b[j - 1])) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

bool Begins(std::string_view word, std::string_view start) {
    return start.size() <= word.size() &&
           std::equal(start.begin(), start.end(), word.begin(), SameLetter);
}

}  // namespace

std::string ListText(std::span<const std::string_view> words, std::string_view conjunction) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += i + 1 == words.size() ? conjunction : ", ";
        text += words[i];
    }
    return text;
}

std::vector<std::string_view> NearestWords(std::string_view typed,
                                           std::span<const std::string_view> known) {
    std::vector<std::string_view> nearest;
    if (typed.size() >= 2) {
        for (const std::string_view word : known) {
            if (Begins(word, typed)) nearest.push_back(word);
        }
        if (!nearest.empty()) return nearest;
    }
    // The fewest edits found so far, at most one for a short word.
    size_t best = typed.size() <= 4 ? 1 : 2;
    for (const std::string_view word : known) {
        const size_t distance = EditDistance(typed, word);
        // As many edits as letters would make any word of that length.
        if (distance >= typed.size() || distance > best) continue;
        if (distance < best) nearest.clear();
        best = distance;
        nearest.push_back(word);
    }
    return nearest;
}

}  // namespace wr745n::ctl
