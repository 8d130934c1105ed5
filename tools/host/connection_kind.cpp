#include "host/connection_kind.h"

#include <string_view>

#include "host/text_encoding.h"

namespace wr745n::host {

namespace {

// The module's connection kinds, code page 936: wireless, unknown.
constexpr std::string_view kWirelessKind = "\xCE\xDE\xCF\xDF";
constexpr std::string_view kUnknownKind = "\xCE\xB4\xD6\xAA";

}  // namespace

std::string ConnectionKindName(const std::string& kind) {
    if (kind == kWirelessKind) return "wireless";
    if (kind == kUnknownKind) return "unknown";
    return GbkToUtf8(kind);
}

}  // namespace wr745n::host
