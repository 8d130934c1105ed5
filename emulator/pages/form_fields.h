// The fields of a form submission (the query string of a GET), decoded to
// bytes, and the checks a form handler runs on them. A handler takes every
// field it knows; whatever is missing, malformed or left over is a problem,
// and a form with a problem changes nothing.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wr745n::emulator {

// Percent escapes to bytes, '+' to a space; nullopt for a broken escape.
std::optional<std::string> DecodeQueryValue(std::string_view text);

class FormFields {
public:
    // Splits a raw query string at '&' and '='. A broken escape or a field
    // named twice is recorded as a problem.
    explicit FormFields(std::string_view query);

    // The value of `name`; a problem when the field is absent.
    std::string Take(std::string_view name);
    // The value, or nullopt when the field is absent (no problem).
    std::optional<std::string> TakeOptional(std::string_view name);
    // The field must be present and hold exactly `value`.
    void Expect(std::string_view name, std::string_view value);
    // A signed decimal number within [low, high]; a problem otherwise.
    std::optional<long long> TakeNumber(std::string_view name, long long low, long long high);
    void Fail(std::string problem);

    // The first problem, including fields that no Take or Expect claimed.
    std::optional<std::string> Problem() const;

private:
    std::map<std::string, std::string, std::less<>> fields_;
    std::map<std::string, bool, std::less<>> taken_;
    std::string problem_;
};

}  // namespace wr745n::emulator
