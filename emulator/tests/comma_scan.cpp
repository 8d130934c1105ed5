/*
 * Cuts fields out of page text by their distance from a marker, mostly by counting commas.
 * ModulePageText prepares the text first; it removes spaces, which is why the markers below are
 * written without any. CutField takes its comma numbers from the caller, HostsFromListPage takes
 * four commas as one client, and LogTextFromPage cuts at fixed offsets.
 */
#include "comma_scan.h"

#include <vector>

namespace wr745n::emulator::testing {

std::string ModulePageText(std::string_view body) {
    std::string text;
    for (char c : body) {
        if (c == ' ') continue;
        if (c == '\n') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return text;
}

// Comma 0 is the first one after the marker's start. In "a=(x,yy,z)" with marker "a=", start 0,
// end 1, lead 1 and trail 1, the commas sit at 4 and 7, so 2 characters are taken from 5: "yy".
// The lead steps over the comma itself, and the trail makes up for it in the count.
std::optional<std::string> CutField(std::string_view page_text, std::string_view marker, int start,
                                    int end, int lead, int trail) {
    auto at = page_text.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    long from = 0;
    long to = 0;
    int index = -1;
    for (size_t i = at; i < page_text.size(); ++i) {
        if (page_text[i] != ',') continue;
        ++index;
        if (index == start) from = static_cast<long>(i);
        if (index == end) to = static_cast<long>(i);
    }
    long begin = from + lead;
    long count = to - from - trail;
    // An end comma that was never reached leaves `to` at 0, which ends here as an empty string;
    // nullopt is kept for a missing marker.
    if (count < 0 || begin >= static_cast<long>(page_text.size())) return std::string{};
    return std::string(page_text.substr(static_cast<size_t>(begin), static_cast<size_t>(count)));
}

}  // namespace wr745n::emulator::testing

namespace wr745n::emulator::testing {
namespace {

// A value's text after its first quote, without its last character.
std::string CleanValue(std::string_view value) {
    // "PC" in quotes gives PC: the text after the first quote, less the closing one. Without a
    // quote the last character is dropped all the same, so abc gives ab.
    auto quote = value.find('"');
    std::string_view rest = quote == std::string_view::npos ? value : value.substr(quote + 1);
    return rest.empty() ? std::string{} : std::string(rest.substr(0, rest.size() - 1));
}

}  // namespace

std::vector<ListedHost> HostsFromListPage(std::string_view text) {
    constexpr std::string_view kList = "varDHCPDynList=newArray";
    auto list = text.find(kList);
    auto end = text.find("varDHCPDynPara=newArray");
    if (list == std::string_view::npos || end == std::string_view::npos || end <= list) return {};
    size_t last_entry_end = 0;
    int commas = 0;
    for (size_t i = list; i < end; ++i) {
        // Remembers the last comma that completes a group of four; whatever follows it before the
        // second marker belongs to no client.
        if (text[i] == ',' && ++commas % 4 == 0) last_entry_end = i;
    }
    if (last_entry_end == 0) return {};
    // Starts one character past the marker and keeps the final comma, since the loop below takes a
    // value only when it meets the comma after it.
    std::string_view body =
        text.substr(list + kList.size() + 1, last_entry_end + 1 - (list + kList.size() + 1));
    std::vector<ListedHost> hosts;
    ListedHost host;
    size_t from = 0;
    commas = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != ',') continue;
        std::string value = CleanValue(body.substr(from, i - from));
        from = i + 1;
        switch (++commas % 4) {
            case 1:
                host.name = value;
                break;
            case 2:
                host.mac = value;
                break;
            case 3:
                host.ip = value;
                break;
            default:
                // The fourth value has no field in ListedHost; its comma completes the client and
                // clears `host` for the next.
                hosts.push_back(host);
                host = {};
                break;
        }
    }
    return hosts;
}

std::optional<std::string> LogTextFromPage(std::string_view text) {
    constexpr std::string_view kLog = "varlogList=newArray";
    auto log = text.find(kLog);
    if (log == std::string_view::npos) return std::nullopt;
    auto end = text.find("varlogExpList=newArray");
    size_t semicolon = 0;
    if (end != std::string_view::npos && end > log) {
        // Takes the last semicolon before the second marker, so semicolons inside the log do not
        // end it early. Without that marker the position stays 0 and the result is an empty
        // string.
        auto at = text.substr(0, end).rfind(';');
        if (at != std::string_view::npos && at >= log) semicolon = at;
    }
    // The cut starts 20 characters after the marker's start and stops 4 before the semicolon,
    // hence 24. With the marker at 0 and the semicolon at 40, it takes 16 characters, 20 to 35.
    long length = static_cast<long>(semicolon) - static_cast<long>(log) - 24;
    if (length <= 0) return std::string{};
    return std::string(text.substr(log + 20, static_cast<size_t>(length)));
}

}  // namespace wr745n::emulator::testing
