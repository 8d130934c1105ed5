// Texts the router writes into its pages and expects in its forms, as code
// page 936 (GBK) bytes.
#pragma once

#include <string_view>

namespace wr745n::emulator::gbk {

inline constexpr std::string_view kRunningStatus = "\xD4\xCB\xD0\xD0\xD7\xB4\xCC\xAC";
inline constexpr std::string_view kWirelessBasic =
    "\xCE\xDE\xCF\xDF\xCD\xF8\xC2\xE7\xBB\xF9\xB1\xBE\xC9\xE8\xD6\xC3";
inline constexpr std::string_view kWirelessSecurity =
    "\xCE\xDE\xCF\xDF\xCD\xF8\xC2\xE7\xB0\xB2\xC8\xAB\xC9\xE8\xD6\xC3";
inline constexpr std::string_view kDynamicIp =
    "\xB6\xAF\xCC\xAC"
    "IP";
inline constexpr std::string_view kStaticIp =
    "\xBE\xB2\xCC\xAC"
    "IP";
inline constexpr std::string_view kDhcpClientList = "DHCP\xBF\xCD\xBB\xA7\xB6\xCB\xC1\xD0\xB1\xED";
inline constexpr std::string_view kHostStatus = "\xD6\xF7\xBB\xFA\xD7\xB4\xCC\xAC";
inline constexpr std::string_view kSystemLog = "\xCF\xB5\xCD\xB3\xC8\xD5\xD6\xBE";
inline constexpr std::string_view kRebooting = "\xD5\xFD\xD4\xDA\xD6\xD8\xC6\xF4";
// Form button values, as the router's forms submit them.
inline constexpr std::string_view kRebootRouter = "\xD6\xD8\xC6\xF4\xC2\xB7\xD3\xC9\xC6\xF7";
inline constexpr std::string_view kRestoreFactory =
    "\xBB\xD6\xB8\xB4\xB3\xF6\xB3\xA7\xC9\xE8\xD6\xC3";
inline constexpr std::string_view kSave =
    "\xB1\xA3 \xB4\xE6";  // two characters with a space between

}  // namespace wr745n::emulator::gbk
