// The shape every query shares: one frame, one page fetch, fields cut from
// one array of that page. `use` sees the raw field texts and writes the
// caller's out-parameters; it runs only when the page held the marker.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "frame/credentials.h"
#include "frame/request_frame.h"
#include "scan/array_scan.h"

namespace wr745n {

template <size_t N, class Use>
int QueryArrayFields(const Credentials& credentials, std::string_view path, std::string_view marker,
                     const std::array<FieldRequest, N>& fields, Use&& use) {
    RequestFrame frame(credentials);
    const std::string page = frame.FetchPage(path);
    std::array<std::string_view, N> raw;
    if (!ScanArrayFields(page, marker, fields, raw)) return -1;
    use(raw);
    return 0;
}

}  // namespace wr745n
