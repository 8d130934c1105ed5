// What every fuzz target needs besides the code under test: a check that
// stops the run with the failed condition (libFuzzer keeps the input that
// caused it), and helpers that split one input into several texts.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::wr745n::fuzz::Fail(#condition, __FILE__, __LINE__))

namespace wr745n::fuzz {

[[noreturn]] inline void Fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// True when `part` is empty or lies inside `whole`: a cut that points past
// its text would read memory that no longer belongs to it.
inline bool Within(std::string_view part, std::string_view whole) {
    if (part.empty()) return true;
    const std::less_equal<const char*> not_after;
    return not_after(whole.data(), part.data()) &&
           not_after(part.data() + part.size(), whole.data() + whole.size());
}

// The texts between NUL bytes. The plug-in's text arguments are C strings,
// so no value that reaches it holds a NUL.
inline std::vector<std::string_view> SplitAtNul(std::string_view input) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (size_t at = input.find('\0'); at != std::string_view::npos; at = input.find('\0', from)) {
        parts.push_back(input.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(input.substr(from));
    return parts;
}

}  // namespace wr745n::fuzz
