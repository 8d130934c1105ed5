// The encryption mode decision on the three fields of any security page:
// the mode follows the documented table exactly, read with glibc's atoi.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "scan/array_scan.h"
#include "support/fuzz_check.h"
#include "wireless/wireless_pages.h"
#include "wireless/wireless_queries.h"

namespace {

int Atoi(std::string_view text) {
    const std::string terminated(text);
    return static_cast<int>(std::strtol(terminated.c_str(), nullptr, 10));
}

// Switch 0: no security. Type 1: WEP. Type 3: the last of "331", "332",
// "333" that the option text holds, in that order of testing; none of them,
// or any other type, names no mode.
std::optional<int> TableMode(std::string_view security_switch, std::string_view type,
                             std::string_view options) {
    if (Atoi(security_switch) == 0) return 0;
    if (Atoi(type) == 1) return 1;
    if (Atoi(type) != 3) return std::nullopt;
    if (options.find("333") != std::string_view::npos) return 4;
    if (options.find("332") != std::string_view::npos) return 3;
    if (options.find("331") != std::string_view::npos) return 2;
    return std::nullopt;
}

// The module's decision, as the number GetWifiEncry would write.
std::optional<int> ModeNumber(std::string_view security_switch, std::string_view type,
                              std::string_view options) {
    const std::optional<wr745n::SecurityMode> mode =
        wr745n::wireless::DecideSecurityMode(security_switch, type, options);
    if (!mode) return std::nullopt;
    return wr745n::NumberOf(*mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(wr745n::fuzz::AsText(data, size));
    const std::array fields{wr745n::wireless::kSecuritySwitch, wr745n::wireless::kSecurityType,
                            wr745n::wireless::kPskOptions};
    std::array<std::string_view, 3> raw;
    if (wr745n::ScanArrayFields(text, wr745n::wireless::kWirelessMarker, fields, raw)) {
        FUZZ_CHECK(ModeNumber(raw[0], raw[1], raw[2]) == TableMode(raw[0], raw[1], raw[2]));
    }
    // Fields that hold commas too: an input with NUL bytes also stands for
    // the three fields themselves.
    const auto parts = wr745n::fuzz::SplitAtNul(text);
    if (parts.size() >= 3) {
        FUZZ_CHECK(ModeNumber(parts[0], parts[1], parts[2]) ==
                   TableMode(parts[0], parts[1], parts[2]));
    }
    return 0;
}
