// The log cut on any page text: it must be the cut written out step by step
// and lie inside the page.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "clients/system_log.h"
#include "support/fuzz_check.h"

namespace {

constexpr std::string_view kLogMarker = "varlogList=newArray";
constexpr std::string_view kEndMarker = "varlogExpList=newArray";

// From past the declaration and its parenthesis to four characters before
// the last semicolon ahead of the second array (position 0 without one).
std::optional<std::string> StepByStepCut(std::string_view page) {
    const size_t log_at = page.find(kLogMarker);
    if (log_at == std::string_view::npos) return std::nullopt;
    const size_t end_at = page.find(kEndMarker);
    size_t semicolon = 0;
    if (end_at != std::string_view::npos) {
        for (size_t i = log_at; i < end_at; ++i) {
            if (page[i] == ';') semicolon = i;
        }
    }
    const size_t text_at = log_at + kLogMarker.size() + 1;
    if (semicolon < text_at + 4 + 1 || text_at >= page.size()) return std::string();
    return std::string(page.substr(text_at, semicolon - 4 - text_at));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string page(wr745n::fuzz::AsText(data, size));
    const std::optional<std::string_view> text = wr745n::clients::CutLogText(page);
    const std::optional<std::string> expected = StepByStepCut(page);
    FUZZ_CHECK(text.has_value() == expected.has_value());
    if (!text) return 0;
    FUZZ_CHECK(wr745n::fuzz::Within(*text, page));
    FUZZ_CHECK(*text == *expected);
    return 0;
}
