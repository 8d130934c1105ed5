// Standard Base64 (RFC 4648, section 4) on one line, with padding.
#pragma once

#include <string>
#include <string_view>

namespace wr745n {

std::string EncodeBase64(std::string_view bytes);

}  // namespace wr745n
