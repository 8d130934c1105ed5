/*
 * Looks the module's text up in the vocabulary first; only an unknown one is converted, so pass it
 * unconverted.
 */
#include "host/connection_kind.h"

#include <optional>

#include "common/vocabulary.h"
#include "host/text_encoding.h"

namespace wr745n::host {

std::string ConnectionKindName(const std::string& kind) {
    const std::optional<ConnectionKind> known = ConnectionKindLabelled(kind);
    if (known) return std::string(NameOf(*known));
    return GbkToUtf8(kind);
}

}  // namespace wr745n::host
