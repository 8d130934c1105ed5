// The shape every query shares: one frame, one page fetch, fields cut from
// one array of that page. `read` turns the raw field texts into the query's
// value; it runs only when the page held the marker, and the query gives
// nullopt when it did not (or the fetch failed).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "frame/credentials.h"
#include "frame/request_frame.h"
#include "http/page_text.h"
#include "scan/array_scan.h"

namespace wr745n {

// The fields with the page they were cut from: `read(page, raw)`, for
// values that are taken from the page as the router holds them.
template <size_t N, class Read>
auto QueryPageFields(const Credentials& credentials, std::string_view path, std::string_view marker,
                     const std::array<FieldRequest, N>& fields, Read&& read)
    -> std::optional<
        std::invoke_result_t<Read, const PageText&, const std::array<std::string_view, N>&>> {
    RequestFrame frame(credentials);
    const PageText page = frame.FetchPage(path);
    std::array<std::string_view, N> raw;
    if (!ScanArrayFields(page.text(), marker, fields, raw)) return std::nullopt;
    return read(page, raw);
}

template <size_t N, class Read>
auto QueryArrayFields(const Credentials& credentials, std::string_view path,
                      std::string_view marker, const std::array<FieldRequest, N>& fields,
                      Read&& read) {
    return QueryPageFields(credentials, path, marker, fields,
                           [&](const PageText&, const auto& raw) { return read(raw); });
}

// One field, read by `read` from its raw text.
template <class Read>
auto QueryArrayField(const Credentials& credentials, std::string_view path, std::string_view marker,
                     const FieldRequest& field, Read&& read) {
    return QueryArrayFields(credentials, path, marker, std::array{field},
                            [&](const auto& raw) { return read(raw[0]); });
}

// One field as the text the page holds.
inline std::optional<std::string> QueryTextField(const Credentials& credentials,
                                                 std::string_view path, std::string_view marker,
                                                 const FieldRequest& field) {
    return QueryArrayField(credentials, path, marker, field,
                           [](std::string_view raw) { return std::string(raw); });
}

// One field as the router holds it: the same cut, with the spaces it held.
inline std::optional<std::string> QueryTextWithSpaces(const Credentials& credentials,
                                                      std::string_view path,
                                                      std::string_view marker,
                                                      const FieldRequest& field) {
    return QueryPageFields(
        credentials, path, marker, std::array{field},
        [](const PageText& page, const auto& raw) { return page.WithSpaces(raw[0]); });
}

}  // namespace wr745n
