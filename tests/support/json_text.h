// JSON the tests read from the programs they run, with nlohmann-json: a
// reader of its own, so that a fault in a program's writer shows.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace wr745n::testing {

using Json = nlohmann::ordered_json;

// Exactly one JSON value (white space around it allowed); false with the
// library's message in `error` when `text` is none.
inline bool ParseJson(std::string_view text, Json* value, std::string* error) {
    try {
        *value = Json::parse(text);
        return true;
    } catch (const Json::exception& failure) {
        *error = failure.what();
        return false;
    }
}

// One value per non-empty line.
inline bool ParseJsonLines(std::string_view text, std::vector<Json>* values, std::string* error) {
    values->clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        if (!ParseJson(line, &values->emplace_back(), error)) return false;
    }
    return true;
}

}  // namespace wr745n::testing
