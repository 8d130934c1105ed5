/*
 * Fetches the log page and cuts the log array's text out by position, from the array's opening
 * parenthesis to just before its closing numbers, without parsing the entries.
 */
#include "clients/system_log.h"

#include "frame/request_frame.h"
#include "text/field_values.h"

namespace wr745n::clients {
namespace {

constexpr char kLogPage[] = "/userRpm/SystemLogRpm.htm";
constexpr std::string_view kLogMarker = "varlogList=newArray";
constexpr std::string_view kLogEndMarker = "varlogExpList=newArray";
// The array's statement ends in `"...",\r\n0,0);`: the text stops four
// characters before its semicolon.
constexpr long long kTrailBeforeSemicolon = 4;

}  // namespace

std::optional<std::string_view> CutLogText(std::string_view page) {
    const size_t log_at = page.find(kLogMarker);
    if (log_at == std::string_view::npos) return std::nullopt;
    const size_t end_at = page.find(kLogEndMarker);
    // Left at 0, this makes the length passed to ClampedSubstr negative; the offsets are signed
    // because size_t would wrap to a huge length.
    long long semicolon = 0;  // also when there is none between the two arrays
    if (end_at != std::string_view::npos && end_at > log_at) {
        // Searching backwards from the next array keeps a semicolon inside a log entry from ending
        // the text early.
        const size_t found = page.substr(0, end_at).rfind(';');
        if (found != std::string_view::npos && found >= log_at)
            semicolon = static_cast<long long>(found);
    }
    // The extra 1 steps over the parenthesis after the marker.
    const long long text_at =
        static_cast<long long>(log_at) + static_cast<long long>(kLogMarker.size()) + 1;
    return ClampedSubstr(page, text_at, semicolon - kTrailBeforeSemicolon - text_at);
}

std::optional<std::string> ReadSystemLog(const Credentials& credentials) {
    RequestFrame frame(credentials);
    const PageText page = frame.FetchPage(kLogPage);
    const std::optional<std::string_view> text = CutLogText(page.text());
    if (!text) return std::nullopt;
    // The view refers to the page's text, so it is copied before page is destroyed.
    return std::string(*text);
}

}  // namespace wr745n::clients
