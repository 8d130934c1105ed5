// Text from a client or a router quoted back in an answer or a log line:
// printable ASCII stands as it is, a backslash is doubled and every other
// byte (controls such as ESC, BEL and NUL, and anything beyond ASCII) is
// written \xHH, so that nothing echoed can steer an operator's terminal or
// split a log line.
#pragma once

#include <string>
#include <string_view>

namespace wr745n::exporter {

std::string EchoedText(std::string_view text);

}  // namespace wr745n::exporter
