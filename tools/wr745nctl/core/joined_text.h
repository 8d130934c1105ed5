// Texts joined when the program is compiled, so that a constant can quote
// another (the model's name) instead of writing it again.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace wr745n::ctl {

// The parts one after another, with a NUL after them.
template <const std::string_view&... parts>
struct JoinedText {
    static constexpr std::array<char, (parts.size() + ... + 0) + 1> kChars = [] {
        std::array<char, (parts.size() + ... + 0) + 1> chars{};
        auto end = chars.begin();
        ((end = std::copy(parts.begin(), parts.end(), end)), ...);
        return chars;
    }();
    static constexpr std::string_view kText{kChars.data(), kChars.size() - 1};
};

template <const std::string_view&... parts>
inline constexpr std::string_view kJoined = JoinedText<parts...>::kText;

}  // namespace wr745n::ctl
