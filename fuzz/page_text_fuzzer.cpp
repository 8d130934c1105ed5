// Page text building: any body the router may send becomes a text whose
// lines each end in CR LF and that holds no space; a page that mentions
// UTF-8 is converted to well-formed code page 936, every other page keeps
// its bytes. A value cut from the text comes back with its spaces as the
// page held them between the characters that bound the cut: the cuts of
// the network name, the passphrase and the PPPoE account, and any other.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/charset.h"
#include "http/page_text.h"
#include "scan/array_scan.h"
#include "support/fuzz_check.h"
#include "wan/wan_pages.h"
#include "wan/wan_queries.h"
#include "wireless/wireless_pages.h"

namespace {

// The body line by line: each line without its spaces and followed by
// CR LF, a last line without a line feed too.
std::string SimplePageText(std::string_view body) {
    std::string text;
    size_t from = 0;
    while (from < body.size()) {
        const size_t line_feed = body.find('\n', from);
        const size_t line_end = line_feed == std::string_view::npos ? body.size() : line_feed;
        for (size_t i = from; i < line_end; ++i) {
            if (body[i] != ' ') text += body[i];
        }
        text += "\r\n";
        from = line_end + 1;
    }
    return text;
}

// The page text with its spaces, and where each character of the page text
// stands in it, written out character by character.
struct SpacedText {
    std::string text;
    std::vector<size_t> at;
};

SpacedText SimpleSpacedText(std::string_view body) {
    SpacedText spaced;
    const auto put = [&](char c) {
        spaced.at.push_back(spaced.text.size());
        spaced.text += c;
    };
    size_t from = 0;
    while (from < body.size()) {
        const size_t line_feed = body.find('\n', from);
        const size_t line_end = line_feed == std::string_view::npos ? body.size() : line_feed;
        for (size_t i = from; i < line_end; ++i) {
            if (body[i] == ' ') {
                spaced.text += ' ';
            } else {
                put(body[i]);
            }
        }
        put('\r');
        put('\n');
        from = line_end + 1;
    }
    return spaced;
}

// What WithSpaces must give for the cut [from, from + size) of the page text:
// everything the spaced text holds between the characters around the cut.
std::string SimpleWithSpaces(const SpacedText& spaced, size_t from, size_t size) {
    const size_t low = from == 0 ? 0 : spaced.at[from - 1] + 1;
    const size_t high =
        from + size == spaced.at.size() ? spaced.text.size() : spaced.at[from + size];
    return spaced.text.substr(low, high - low);
}

std::string WithoutSpaces(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (c != ' ') kept += c;
    }
    return kept;
}

// The cuts the queries that keep spaces take from this text, and two more
// chosen by the input.
std::vector<std::string_view> CutsOf(std::string_view text, std::string_view body) {
    std::vector<std::string_view> cuts;
    std::string_view raw[1];
    const auto scan = [&](std::string_view marker, const wr745n::FieldRequest& field) {
        return wr745n::ScanArrayFields(text, marker, std::span(&field, 1), raw);
    };
    if (scan(wr745n::wireless::kWirelessMarker, wr745n::wireless::kSsid)) cuts.push_back(raw[0]);
    if (scan(wr745n::wireless::kWirelessMarker, wr745n::wireless::kPassphrase))
        cuts.push_back(raw[0]);
    if (scan(wr745n::wan::kPppoeMarker, wr745n::wan::kAccount)) {
        const auto [name, password] = wr745n::wan::SplitAccountField(raw[0]);
        cuts.push_back(name);
        cuts.push_back(password);
    }
    if (!text.empty() && body.size() >= 2) {
        const size_t from = static_cast<unsigned char>(body[0]) * 131 % (text.size() + 1);
        const size_t size = static_cast<unsigned char>(body[1]) % (text.size() - from + 1);
        cuts.push_back(text.substr(from, size));
        cuts.push_back(text.substr(text.size() - size));
    }
    return cuts;
}

// `spaced_source` is the body as the page text's characters stand in it,
// spaces kept: the body itself, or a UTF-8 body converted whole; empty when
// no simple model holds (a UTF-8 body that is not well formed or holds
// what code page 936 lacks).
void CheckWithSpaces(std::string_view body, const std::string& text,
                     const std::optional<std::string>& spaced_source) {
    const wr745n::PageText page{std::string(body)};
    FUZZ_CHECK(page.text() == text);
    FUZZ_CHECK(page.WithSpaces(std::string_view()).empty());
    const auto body_spaces = std::count(body.begin(), body.end(), ' ');
    std::optional<SpacedText> spaced;
    if (spaced_source) spaced = SimpleSpacedText(*spaced_source);
    // Where every character converts on its own, the spaced text less its
    // spaces is the page text.
    if (spaced) FUZZ_CHECK(WithoutSpaces(spaced->text) == text);
    for (const std::string_view cut : CutsOf(page.text(), body)) {
        if (cut.data() == nullptr) continue;  // fell outside the text: no place to look
        const std::string held = page.WithSpaces(cut);
        FUZZ_CHECK(WithoutSpaces(held) == cut);
        FUZZ_CHECK(std::count(held.begin(), held.end(), ' ') <= body_spaces);
        if (spaced) {
            const auto from = static_cast<size_t>(cut.data() - page.text().data());
            FUZZ_CHECK(held == SimpleWithSpaces(*spaced, from, cut.size()));
        }
    }
}

std::string AsciiWithoutQuestionMarks(std::string_view text) {
    std::string ascii;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x80 && c != '?') ascii += c;
    }
    return ascii;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using wr745n::fuzz::AsText;
    const std::string_view body = AsText(data, size);
    const std::string text = wr745n::BuildPageText(body);
    const std::string expected = SimplePageText(body);

    FUZZ_CHECK(text.find(' ') == std::string::npos);
    const bool mentions_utf8 =
        expected.find("utf-8") != std::string::npos || expected.find("UTF-8") != std::string::npos;
    std::optional<std::string> spaced_source;
    if (!mentions_utf8) {
        spaced_source = std::string(body);
    } else if (std::string converted; wr745n::ConvertCharset(
                   body, "UTF-8", "GBK", wr745n::Unconvertible::Fail, {}, &converted)) {
        spaced_source = std::move(converted);
    }
    CheckWithSpaces(body, text, spaced_source);
    if (!mentions_utf8) {
        FUZZ_CHECK(text == expected);
        return 0;
    }

    // Converted: line feeds are ASCII and code page 936 has no double-byte
    // character with a line feed in it, so the lines stay as they were.
    FUZZ_CHECK(std::count(text.begin(), text.end(), '\n') ==
               std::count(expected.begin(), expected.end(), '\n'));
    FUZZ_CHECK(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
    // Read back, the result is well formed: a malformed sequence would come
    // back as an extra '?'.
    const std::string decoded = wr745n::ConvertCharset(text, "GBK", "UTF-8");
    FUZZ_CHECK(std::count(decoded.begin(), decoded.end(), '?') ==
               std::count(text.begin(), text.end(), '?'));
    // Every ASCII character of the page survives in order; only what could
    // not be converted became '?'.
    FUZZ_CHECK(AsciiWithoutQuestionMarks(decoded) == AsciiWithoutQuestionMarks(expected));
    return 0;
}
