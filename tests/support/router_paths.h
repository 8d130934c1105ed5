// The router's pages, forms and commands as the tests name them: request
// targets byte for byte as the module must send them.
#pragma once

namespace wr745n::testing {

// Pages the module reads.
inline constexpr char kStartPage[] = "/";
inline constexpr char kStatusPage[] = "/userRpm/StatusRpm.htm";
inline constexpr char kNetworkPage[] = "/userRpm/WlanNetworkRpm.htm";
inline constexpr char kSecurityPage[] = "/userRpm/WlanSecurityRpm.htm";
inline constexpr char kPppoePage[] = "/userRpm/PPPoECfgRpm.htm";
inline constexpr char kHostListPage[] = "/userRpm/AssignedIpAddrListRpm.htm";
inline constexpr char kStationPage[] = "/userRpm/WlanStationRpm.htm";
inline constexpr char kLogPage[] = "/userRpm/SystemLogRpm.htm";

// Every page above, for code that treats them all alike.
inline constexpr const char* kPagesRead[] = {kStartPage, kStatusPage,   kNetworkPage, kSecurityPage,
                                             kPppoePage, kHostListPage, kStationPage, kLogPage};

// Forms sent to a path of their own; the wireless and PPPoE forms go to
// the page they are read from.
inline constexpr char kDynamicIpForm[] = "/userRpm/WanDynamicIpCfgRpm.htm";
inline constexpr char kStaticIpForm[] = "/userRpm/WanStaticIpCfgRpm.htm";

// The two commands: their paths, and each whole request with its one field.
inline constexpr char kRebootPath[] = "/userRpm/SysRebootRpm.htm";
inline constexpr char kRebootRequest[] =
    "/userRpm/SysRebootRpm.htm?Reboot=%D6%D8%C6%F4%C2%B7%D3%C9%C6%F7";
inline constexpr char kFactoryResetPath[] = "/userRpm/RestoreDefaultCfgRpm.htm";
inline constexpr char kFactoryResetRequest[] =
    "/userRpm/RestoreDefaultCfgRpm.htm?RestoreFactory=%BB%D6%B8%B4%B3%F6%B3%A7%C9%E8%D6%C3";

}  // namespace wr745n::testing
