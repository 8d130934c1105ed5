// Public interface of the TL-WR745N management plug-in, Zolvex_WR745N.so.
//
// A host loads the module with dlopen() and looks the exports up by name with
// dlsym(). Every export is one complete operation against one router: it takes
// the router's address (host name or dotted IPv4 address), the administrator's
// user name and password by value, talks to the router's web interface on
// port 80 and returns 0 on success or -1 on failure. IsDevice always returns 0
// and answers through its boolean.
//
// Strings and vectors cross the module boundary, so the host must be built
// against the same C++ standard library as the module: libstdc++ with its
// C++11 string ABI. This header refuses to compile in any other setting.
//
// Out-parameters are written only on success (GetWifiEncry may succeed without
// writing; GetHostList appends and never clears). A null out-parameter is the
// caller's error: the call sends nothing and returns -1 (IsDevice returns 0
// and writes nothing). Text inputs are NUL-terminated; a null pointer counts
// as empty text. Texts that come from the router, and the connection kinds in
// HostInfo::strType, are code page 936 (GBK) bytes.
#ifndef ZOLVEX_WR745N_H
#define ZOLVEX_WR745N_H

#include <string>
#include <vector>

// The module hands std::string and std::vector objects to the host and takes
// them back, laid out as libstdc++ lays them out with its C++11 string ABI.
// A host built against another standard library (libc++) or with
// _GLIBCXX_USE_CXX11_ABI=0 would read, write and free them as something else.
#if !defined(__GLIBCXX__)
#error "zolvex/wr745n.h needs libstdc++: the module passes its std::string and std::vector"
#elif !_GLIBCXX_USE_CXX11_ABI
#error "zolvex/wr745n.h: _GLIBCXX_USE_CXX11_ABI=0 would misread every std::string of the module"
#endif

// One host holding a DHCP lease on the router.
struct HostInfo {
    std::string strIp;    // assigned IP address
    std::string strMac;   // hardware address
    std::string strName;  // host name
    std::string strType;  // "\xCE\xDE\xCF\xDF" (wireless) or "\xCE\xB4\xD6\xAA" (unknown)
};

// Expands X(name) for each of the 26 exports, in alphabetical order.
#define ZOLVEX_WR745N_EXPORT_NAMES(X) \
    X(GetHardwareVersion) \
    X(GetHostList) \
    X(GetLog) \
    X(GetRouteAccount) \
    X(GetRouteDialMode) \
    X(GetRouteWanDNS) \
    X(GetRouteWanGateway) \
    X(GetRouteWanIp) \
    X(GetRouteWanMask) \
    X(GetRouteWanStatus) \
    X(GetSoftwareVersion) \
    X(GetWifiChannel) \
    X(GetWifiEncry) \
    X(GetWifiPasswd) \
    X(GetWifiSSID) \
    X(IsDevice) \
    X(IsWifiEnable) \
    X(ManagementDevice) \
    X(RebootDevice) \
    X(SetRouteAccount) \
    X(SetRouteDialMode) \
    X(SetWifiChannel) \
    X(SetWifiEnable) \
    X(SetWifiEncry) \
    X(SetWifiPasswd) \
    X(SetWifiSSID)

extern "C" {

// Model detection: writes *isThisModel (true when the start page names
// "TL-WR745N", false also when it cannot be fetched). Always returns 0.
int IsDevice(std::string address, std::string user, std::string password, bool* isThisModel);

// Device information and commands. The version queries write their text;
// the commands write nothing and succeed when the router accepts them.
int GetSoftwareVersion(std::string address, std::string user, std::string password,
                       std::string* firmwareVersion);
int GetHardwareVersion(std::string address, std::string user, std::string password,
                       std::string* hardwareVersion);
int RebootDevice(std::string address, std::string user, std::string password);
int ManagementDevice(std::string address, std::string user, std::string password);  // factory reset

// Wireless network. Encryption modes: 0 none, 1 WEP, 2/3/4 pre-shared key options 1/2/3.
// IsWifiEnable writes whether the radio is on; GetWifiSSID, GetWifiChannel and
// GetWifiPasswd write the name, channel and key or passphrase as the router
// holds them; GetWifiEncry writes the mode, or nothing when the router's mode
// is none of these. The Set operations write nothing; all but SetWifiEnable
// reboot the router, and SetWifiSSID and SetWifiChannel refuse (with a message
// on standard error) while the radio is off.
int IsWifiEnable(std::string address, std::string user, std::string password, bool* enabled);
int GetWifiSSID(std::string address, std::string user, std::string password, std::string* ssid);
int GetWifiChannel(std::string address, std::string user, std::string password, int* channel);
int GetWifiEncry(std::string address, std::string user, std::string password, int* encryptionMode);
int GetWifiPasswd(std::string address, std::string user, std::string password,
                  std::string* passphrase);
int SetWifiEnable(std::string address, std::string user, std::string password, bool enable);
int SetWifiSSID(std::string address, std::string user, std::string password, const char* ssid);
int SetWifiChannel(std::string address, std::string user, std::string password, int channel);
int SetWifiEncry(std::string address, std::string user, std::string password, int encryptionMode,
                 const char* key);
int SetWifiPasswd(std::string address, std::string user, std::string password, const char* key);

// WAN connection. GetRouteDialMode reports the router's own numbering (dynamic 0, static 1,
// PPPoE 2); SetRouteDialMode takes 0 static IP, 1 dynamic IP, 2 PPPoE.
// GetRouteWanStatus writes whether the link is up; the address queries write
// their address text; GetRouteWanDNS writes both servers and GetRouteAccount
// both the account name and its password (both pointers must be given). The
// Set operations write nothing and reboot the router.
int GetRouteWanStatus(std::string address, std::string user, std::string password, bool* linkUp);
int GetRouteWanIp(std::string address, std::string user, std::string password, std::string* ip);
int GetRouteWanMask(std::string address, std::string user, std::string password, std::string* mask);
int GetRouteWanGateway(std::string address, std::string user, std::string password,
                       std::string* gateway);
int GetRouteWanDNS(std::string address, std::string user, std::string password, std::string* dns1,
                   std::string* dns2);
int GetRouteDialMode(std::string address, std::string user, std::string password, int* dialMode);
int GetRouteAccount(std::string address, std::string user, std::string password,
                    std::string* account, std::string* password_out);
int SetRouteDialMode(std::string address, std::string user, std::string password, int dialMode);
int SetRouteAccount(std::string address, std::string user, std::string password,
                    const char* account, const char* pppoePassword);

// Attached hosts: appends one record per DHCP lease behind what *hosts holds
// (possibly none); returns -1 and appends nothing when the router's client
// list would give more than 65,536 records, more than any router leases.
// The system log: writes the log's text.
int GetHostList(std::string address, std::string user, std::string password,
                std::vector<HostInfo>* hosts);
int GetLog(std::string address, std::string user, std::string password, std::string* log);

}  // extern "C"

// Pointer types for dlsym(), one per export, named after it with "_fn":
//   auto f = reinterpret_cast<GetWifiSSID_fn>(dlsym(h, "GetWifiSSID"));
#define ZOLVEX_WR745N_POINTER_TYPE(name) using name##_fn = decltype(&(name));
ZOLVEX_WR745N_EXPORT_NAMES(ZOLVEX_WR745N_POINTER_TYPE)
#undef ZOLVEX_WR745N_POINTER_TYPE

#endif  // ZOLVEX_WR745N_H
