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
#include "scan/array_scan.h"

namespace wr745n {

template <size_t N, class Read>
auto QueryArrayFields(const Credentials& credentials, std::string_view path,
                      std::string_view marker, const std::array<FieldRequest, N>& fields,
                      Read&& read)
    -> std::optional<std::invoke_result_t<Read, const std::array<std::string_view, N>&>> {
    RequestFrame frame(credentials);
    const std::string page = frame.FetchPage(path);
    std::array<std::string_view, N> raw;
    if (!ScanArrayFields(page, marker, fields, raw)) return std::nullopt;
    return read(raw);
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

}  // namespace wr745n
