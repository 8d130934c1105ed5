// Reads a request path with a query string the way the router's web server
// does: the path up to the first '?', then fields separated by '&', each a
// name, '=' and a percent-encoded value ('+' standing for a space).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wr745n::fuzz {

struct QueryField {
    std::string name;
    std::string raw_value;  // as it stands in the query string
};

struct ParsedRequest {
    std::string path;
    std::vector<QueryField> fields;
};

ParsedRequest ParseRequest(std::string_view request);

// nullopt when a '%' is not followed by two hexadecimal digits.
std::optional<std::string> PercentDecode(std::string_view value);

}  // namespace wr745n::fuzz
