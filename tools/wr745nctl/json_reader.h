// A strict JSON reader: for the backup documents restore reads, and for the
// tests, which check what a script would parse of the tool's output rather
// than what the text happens to look like. Nesting deeper than
// kMaxJsonDepth is refused, so no file can exhaust the stack.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wr745nctl {

inline constexpr int kMaxJsonDepth = 64;

struct JsonMember;

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<JsonMember> members;

    bool Has(std::string_view key) const;
    // The member `key`; a Null value when there is none.
    const Json& operator[](std::string_view key) const;
};

struct JsonMember {
    std::string first;  // the name
    Json second;        // the value
};

// Parses exactly one JSON value (white space around it allowed).
bool ParseJson(std::string_view text, Json* value, std::string* error);

// Parses one value per non-empty line.
bool ParseJsonLines(std::string_view text, std::vector<Json>* values, std::string* error);

}  // namespace wr745nctl
