// The router's settings as report fields, named once: reading commands show
// them and dry runs of changes list them under the same keys and labels.
#pragma once

#include <string>

#include "output/report.h"

namespace wr745n::ctl {

struct FieldName {
    const char* key;    // JSON and CSV name
    const char* label;  // heading for people
};

inline constexpr FieldName kWirelessOn{"enabled", "Wireless network"};
inline constexpr FieldName kNetworkName{"name", "Network name"};
inline constexpr FieldName kChannel{"channel", "Channel"};
inline constexpr FieldName kSecurity{"security", "Security"};
inline constexpr FieldName kWirelessKey{"key", "Key"};
inline constexpr FieldName kWanLink{"link_up", "Link"};
inline constexpr FieldName kConnectionType{"type", "Connection type"};
inline constexpr FieldName kWanIp{"ip", "IP address"};
inline constexpr FieldName kWanMask{"mask", "Subnet mask"};
inline constexpr FieldName kWanGateway{"gateway", "Gateway"};
inline constexpr FieldName kDns1{"dns1", "DNS server 1"};
inline constexpr FieldName kDns2{"dns2", "DNS server 2"};
inline constexpr FieldName kPppoeAccount{"pppoe_account", "PPPoE account"};
inline constexpr FieldName kPppoePassword{"pppoe_password", "PPPoE password"};

// How a secret that a change would send is shown, everywhere.
inline constexpr const char* kSecretShown = "***";

// A text as the router holds it (GBK), shown in UTF-8.
Field RouterTextField(FieldName name, const std::string& gbk);
Field NumberField(FieldName name, long long number);
Field WirelessOnField(bool on);            // "on" or "off"
Field SecurityField(int mode);             // by its name, "unknown" for none known
Field ConnectionTypeField(int dial_mode);  // as SetRouteDialMode numbers the types
Field HiddenField(FieldName name);         // a secret not asked for
Field SentSecretField(FieldName name);     // a secret a change would send

}  // namespace wr745n::ctl
