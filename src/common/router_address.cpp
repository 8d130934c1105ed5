#include "common/router_address.h"

#include <algorithm>

namespace wr745n {
namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) {
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool AllOf(std::string_view text, bool (*test)(char)) {
    return std::all_of(text.begin(), text.end(), test);
}

// Decimal digits, or 0x / 0X and any hexadecimal digits (none included):
// the forms that resolvers read as a number.
bool IsNumericLabel(std::string_view label) {
    if (label.size() >= 2 && label[0] == '0' && (label[1] == 'x' || label[1] == 'X')) {
        return AllOf(label.substr(2), IsHexDigit);
    }
    return !label.empty() && AllOf(label, IsDecimalDigit);
}

// 0 to 255 in decimal, without leading zeros.
bool IsPlainOctet(std::string_view label) {
    if (label.empty() || label.size() > 3 || !AllOf(label, IsDecimalDigit)) return false;
    if (label.size() > 1 && label[0] == '0') return false;
    return label.size() < 3 || label <= "255";  // digits of one length compare as numbers
}

bool IsPlainDottedQuad(std::string_view address) {
    for (int octet = 0; octet < 4; ++octet) {
        const size_t dot = address.find('.');
        const bool last = octet == 3;
        if ((dot == std::string_view::npos) != last) return false;
        if (!IsPlainOctet(address.substr(0, dot))) return false;
        if (!last) address.remove_prefix(dot + 1);
    }
    return true;
}

// An address whose last label is a number is read as an IPv4 address, and
// resolvers accept far more than the dotted form: octal and hexadecimal
// parts, fewer than four parts, a single 32-bit number. "192.168.001.010"
// would reach 192.168.1.8. Only the plain dotted form says what it means.
bool IsPlainIfNumeric(std::string_view address) {
    if (!address.empty() && address.back() == '.') address.remove_suffix(1);  // the root's dot
    const size_t dot = address.rfind('.');
    const std::string_view last_label =
        dot == std::string_view::npos ? address : address.substr(dot + 1);
    return !IsNumericLabel(last_label) || IsPlainDottedQuad(address);
}

}  // namespace

AddressCheck FindAddressProblem(std::string_view address) {
    if (address.empty()) return {AddressProblem::Empty, 0};
    for (const char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return {AddressProblem::SpaceOrControl, ch};
        switch (c) {
            case ':':
            case '/':
            case '?':
            case '#':
            case '@':
            case '[':
            case ']':
            case '\\':
            case '%':
                return {AddressProblem::UrlPunctuation, ch};
            default:
                break;
        }
    }
    if (!IsPlainIfNumeric(address)) return {AddressProblem::NumericForm, 0};
    return {};
}

std::string_view RouterHost(std::string_view address) {
    if (address.size() < 2 || address.back() != '.') return address;
    const std::string_view without_dot = address.substr(0, address.size() - 1);
    return IsPlainDottedQuad(without_dot) ? without_dot : address;
}

}  // namespace wr745n
