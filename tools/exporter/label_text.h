// Label values made from router text. A router writes its versions and its
// network's name itself, so a hostile one could make a series megabytes
// long or put control characters into a dashboard: every such value is cut
// to kMaxLabelBytes and its control characters replaced.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wr745n::exporter {

inline constexpr size_t kMaxLabelBytes = 128;
// Ends a value that was cut; counted within kMaxLabelBytes.
inline constexpr std::string_view kCutMarker = "\xE2\x80\xA6";  // U+2026 HORIZONTAL ELLIPSIS

// `utf8` (valid UTF-8, as host::GbkToUtf8 makes it) with every control
// character (C0, DEL and C1) replaced by U+FFFD, then, when longer than
// kMaxLabelBytes, cut at a character boundary and ended with kCutMarker so
// that the whole is at most kMaxLabelBytes.
std::string LabelText(std::string_view utf8);

}  // namespace wr745n::exporter
