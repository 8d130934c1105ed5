// Values inserted into a form request's query string are percent-encoded
// byte by byte: ASCII letters, digits and "-_.~" stand as they are, every
// other byte becomes "%XX" with upper-case hexadecimal digits.
#pragma once

#include <string>
#include <string_view>

namespace wr745n {

void AppendFormValue(std::string& query, std::string_view value);
std::string EncodeFormValue(std::string_view value);

}  // namespace wr745n
