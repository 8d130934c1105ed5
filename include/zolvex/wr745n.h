// Public interface of Zolvex_WR745N.so, the TL-WR745N management plug-in.
//
// Loading: dlopen() the module (installed as lib/zolvex/Zolvex_WR745N.so) and
// look the exports up by name with dlsym(). ZOLVEX_WR745N_EXPORT_NAMES lists
// the 26 names, and <Name>_fn is each export's pointer type. There is no
// initialisation call and no order of calls. Once loaded the module stays
// resident (dlclose() does not unmap it), so that its HTTP library is never
// torn down under the host.
//
// Calls: every export is one complete operation against one router. It takes
// the router's address, the administrator's user name and password by value
// (each up to its first NUL), opens a session of its own to the router's web
// pages on port 80, sends "Authorization:Basic " and Base64(user ":" password)
// with every request, and closes the session before it returns. A change that
// needs the router's current values reads them first through the queries
// named in its block, each a complete call with its own session. All requests
// are GETs; none goes through a proxy, follows a redirect or keeps a cookie.
//
// Results: 0 success, -1 failure, never another value; IsDevice always
// returns 0. A query succeeds when the router answered its page with status
// 200 and a body holding the array the query reads; an unreachable router,
// refused credentials, another status, an empty body and a page without that
// array are the same -1. A command or change succeeds when the router answered
// its request with status 200, and gives -1 when it did not or when nothing
// was sent.
//
// Out-parameters: written only on success. A string is replaced, the host
// list is appended to; after -1 each holds what the caller left in it.
// GetWifiEncry may succeed without writing. A null out-pointer is the caller's
// error: nothing is sent and the result is -1 (IsDevice returns 0 and writes
// nothing). Text inputs are NUL-terminated and only read during the call; a
// null pointer counts as empty text.
//
// Texts from the router come as the page holds them after three rules: every
// space is removed, every line is followed by "\r\n", and a page that mentions
// "utf-8" or "UTF-8" is converted to code page 936 (GBK), any other kept byte
// for byte. A value is found in that text. One deliberate departure: the
// network name (GetWifiSSID), the passphrase (GetWifiPasswd) and the PPPoE
// account name and password (GetRouteAccount) are then taken with every space
// they hold on the page, between the characters that bound the value (for a
// quoted value, its two quotes), so these five texts come back as the router
// holds them, spaces included; the other texts lose their spaces. A change
// that sends one of them back (SetWifiEnable, SetWifiChannel,
// SetRouteDialMode with PPPoE) thus sends it as the router holds it.
// Values the plug-in puts into a request are percent-encoded byte by byte
// (ASCII letters, digits and "-_.~" stay, anything else becomes %XX).
//
// Address rule: a host name or dotted IPv4 address and nothing else. One that
// is empty, or holds white space, a control character or any of : / ? # @ [ ]
// \ %, reaches no server, and every request of the call fails. One whose last
// label is a number (decimal, or 0x/0X and hexadecimal digits; a trailing dot
// aside) must be four decimal numbers 0-255 without leading zeros: forms such
// as 192.168.001.010, 127.1 or 2130706433, which resolvers read as some other
// address, reach no server either; 192.168.1.1. is reached as 192.168.1.1.
//
// Time bounds, per request: 30 s to connect, 30 s for the next byte of the
// answer, 120 s in all; a page body over 16 MiB is a failed fetch. An export's
// requests run one after another, so its bound is 120 s times the number of
// requests its block names.
//
// Threads: any export may run on any number of threads at once. Calls share
// no data; each owns its strings, session and connection from entry to return.
// Concurrent calls must not share an out-parameter object.
//
// Messages: three refusals write one UTF-8 line to standard error and go on
// at once, waiting for no one:
//   SetWifiSSID, SetWifiChannel  "无线未启用！" (wireless is not enabled!)
//   SetWifiPasswd                "未开启加密服务，无需设置密码" (encryption is
//                                not switched on, no password needs to be set)
//   SetRouteDialMode             "子网掩码不正确，无法完成操作！请检查无线路由是否正确连接！"
//                                (the subnet mask is not correct, the operation
//                                cannot be completed; check that the wireless
//                                router is connected correctly)
// Nothing else is ever printed or logged; credentials, keys and passwords
// never are.
//
// Reboots: the changes that the router applies on restart end with the request
// that RebootDevice sends, whose answer does not count: SetWifiSSID and
// SetWifiChannel after sending their form, SetWifiEncry, SetWifiPasswd,
// SetRouteDialMode and SetRouteAccount in every case, also when they sent
// nothing. SetWifiEnable never reboots. None waits for the router to come back.
#ifndef ZOLVEX_WR745N_H
#define ZOLVEX_WR745N_H

#include <string>
#include <vector>

// ZOLVEX_WR745N_VERSION, the version text this header belongs to, and its
// four numbers: the module's "@(#) Zolvex_WR745N VERSION" line gives the same.
#include <zolvex/wr745n_version.h>

// ABI guard. The module hands std::string and std::vector objects to the host
// and takes them back, laid out as libstdc++ lays them out with its C++11
// string ABI, and the host frees what the module allocated. A host built
// against another standard library (libc++) or with _GLIBCXX_USE_CXX11_ABI=0
// would read, write and free them as something else, so this header refuses
// to compile there. Any g++ of the module's distribution qualifies. The
// check reads the setting the host compiles with; nothing in the package sets
// it for the host, so a host's own _GLIBCXX_USE_CXX11_ABI=0 is refused here
// wherever it stands among the flags.
#if !defined(__GLIBCXX__)
#error "zolvex/wr745n.h needs libstdc++: the module passes its std::string and std::vector"
#elif !_GLIBCXX_USE_CXX11_ABI
#error "zolvex/wr745n.h: _GLIBCXX_USE_CXX11_ABI=0 would misread every std::string of the module"
#endif

// One host holding a DHCP lease on the router, as GetHostList appends it.
// The first three fields are the router's texts without their quotes.
struct HostInfo {
    std::string strIp;    // assigned IP address
    std::string strMac;   // hardware address
    std::string strName;  // host name
    // The connection kind, four GBK bytes: zolvex::wr745n::kWirelessConnection
    // when strMac occurs anywhere in the wireless station page, else
    // zolvex::wr745n::kUnknownConnection. There is no third kind.
    std::string strType;
};

// The interface's numbers and texts by name. They are the header's own
// (the module exports no data); each says where it is used.
namespace zolvex::wr745n {

// HostInfo::strType, code page 936: "\xCE\xDE\xCF\xDF" (wireless) for a
// host the wireless station page lists, "\xCE\xB4\xD6\xAA" (unknown) for
// every other one, wired or not.
inline constexpr char kWirelessConnection[] = "\xCE\xDE\xCF\xDF";
inline constexpr char kUnknownConnection[] = "\xCE\xB4\xD6\xAA";

// The wireless security modes: what GetWifiEncry writes and SetWifiEncry
// takes. The pre-shared key's three options are the router's own (its
// security page names them 331, 332 and 333).
enum EncryptionMode : int {
    kEncryptionNone = 0,  // no security; SetWifiEncry reads no key
    kEncryptionWep = 1,   // WEP, the key sent as key 1
    kEncryptionPsk1 = 2,  // pre-shared key, option 1
    kEncryptionPsk2 = 3,  // pre-shared key, option 2
    kEncryptionPsk3 = 4,  // pre-shared key, option 3
};

// The WAN connection types as GetRouteDialMode writes them: the router's
// own numbering, as its status page holds it. A page may hold any other
// number, which is written as it is.
enum ReportedDialMode : int {
    kReportedDynamicIp = 0,
    kReportedStaticIp = 1,
    kReportedPppoe = 2,
};

// The WAN connection types as SetRouteDialMode takes them: static and
// dynamic the other way round from what GetRouteDialMode writes.
enum DialMode : int {
    kDialStaticIp = 0,
    kDialDynamicIp = 1,
    kDialPppoe = 2,
};

// The channel 0: the router picks the channel itself. GetWifiChannel writes
// 0 while it does, and SetWifiChannel with 0 asks it to (the plug-in checks
// no channel; the router's own page offers 0 to 13).
inline constexpr int kAutomaticChannel = 0;

}  // namespace zolvex::wr745n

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

// ---- Device ----------------------------------------------------------------

// IsDevice: fetches "/" (1 request) and writes *isThisModel: true when the
// page text holds "TL-WR745N" (case-sensitive, anywhere), false otherwise,
// also when the page cannot be fetched. Always returns 0; with a null
// isThisModel it sends nothing.
int IsDevice(std::string address, std::string user, std::string password, bool* isThisModel);

// GetSoftwareVersion, GetHardwareVersion: fetch "/userRpm/StatusRpm.htm"
// (1 request) and write the firmware or hardware version from the status
// array (varstatusPara), spaces removed: "3.13.2 Build 130415 Rel.51342n"
// comes back as "3.13.2Build130415Rel.51342n".
int GetSoftwareVersion(std::string address, std::string user, std::string password,
                       std::string* firmwareVersion);
int GetHardwareVersion(std::string address, std::string user, std::string password,
                       std::string* hardwareVersion);

// RebootDevice: sends "/userRpm/SysRebootRpm.htm?Reboot=" with the router's
// fixed GBK caption (1 request). 0 when the router answered 200; it does not
// wait for the router to come back.
int RebootDevice(std::string address, std::string user, std::string password);

// ManagementDevice: restores the factory settings. Sends
// "/userRpm/RestoreDefaultCfgRpm.htm?RestoreFactory=" with the router's fixed
// GBK caption (1 request); 0 when the router answered 200.
int ManagementDevice(std::string address, std::string user, std::string password);

// ---- Wireless --------------------------------------------------------------
// Encryption modes: 0 none, 1 WEP, 2, 3, 4 pre-shared key options 1, 2, 3
// (zolvex::wr745n::EncryptionMode).

// IsWifiEnable: fetches "/userRpm/WlanNetworkRpm.htm" (1 request) and writes
// whether the radio is on: true exactly when the array's on/off field reads 1.
int IsWifiEnable(std::string address, std::string user, std::string password, bool* enabled);

// GetWifiSSID: the same page; writes the network name as the router holds
// it, spaces included: every byte between its two quotes ("Cafe Guest" gives
// Cafe Guest, "  " two spaces), converted like the rest of a UTF-8 page.
int GetWifiSSID(std::string address, std::string user, std::string password, std::string* ssid);

// GetWifiChannel: the same page; writes the channel number as the page holds it.
int GetWifiChannel(std::string address, std::string user, std::string password, int* channel);

// GetWifiEncry: fetches "/userRpm/WlanSecurityRpm.htm" (1 request) and writes
// the encryption mode. A readable page that names no mode of the numbering
// above (say, an enterprise type) gives 0 and leaves *encryptionMode alone.
int GetWifiEncry(std::string address, std::string user, std::string password, int* encryptionMode);

// GetWifiPasswd: the same page; writes the WEP key or passphrase as the
// router holds it, spaces included, as GetWifiSSID does the name.
int GetWifiPasswd(std::string address, std::string user, std::string password,
                  std::string* passphrase);

// SetWifiEnable: switches the radio on (true) or off (false). Reads the name
// (GetWifiSSID) and channel (GetWifiChannel), then sends the network form
// "/userRpm/WlanNetworkRpm.htm?ssid1=NAME&channel=N&..." with "ap=1" to switch
// on and without it to switch off (3 requests); the name goes back as read,
// spaces included (each sent as %20). When either value cannot be read it
// sends nothing and returns -1. Never reboots.
int SetWifiEnable(std::string address, std::string user, std::string password, bool enable);

// SetWifiSSID: reads the on/off flag (IsWifiEnable) and the channel
// (GetWifiChannel), then sends the network form with the new name and the
// channel read, and reboots (4 requests). While the radio is off it refuses
// with the message "无线未启用！"; when the flag or the channel cannot be read
// it stops without a message. A refusal sends no form, does not reboot and
// returns -1. The name's bytes are sent as given (the router reads GBK) and
// not checked.
int SetWifiSSID(std::string address, std::string user, std::string password, const char* ssid);

// SetWifiChannel: as SetWifiSSID, keeping the name read (GetWifiSSID), spaces
// included, and sending the new channel in signed decimal. The channel is
// not checked; 0 is the router's automatic choice (kAutomaticChannel).
int SetWifiChannel(std::string address, std::string user, std::string password, int channel);

// SetWifiEncry: sends the security form "/userRpm/WlanSecurityRpm.htm?..." of
// the mode, the key in "key1" for WEP and in "pskSecret" for modes 2-4 (not
// read for mode 0), then reboots (2 requests). A mode outside 0-4 sends no
// form, still reboots and returns -1. The key is not checked.
int SetWifiEncry(std::string address, std::string user, std::string password, int encryptionMode,
                 const char* key);

// SetWifiPasswd: reads the mode (GetWifiEncry), sends the security form of
// that mode with the new key, and reboots (3 requests). When the mode is 0,
// cannot be read or is none of the numbering, it writes the message
// "未开启加密服务，无需设置密码", sends no form, still reboots and returns -1.
int SetWifiPasswd(std::string address, std::string user, std::string password, const char* key);

// ---- WAN -------------------------------------------------------------------
// The status page "/userRpm/StatusRpm.htm" holds the WAN array (varwanPara);
// each of its queries is 1 request.

// GetRouteWanStatus: writes whether the link is up: true exactly when the
// link field reads 1.
int GetRouteWanStatus(std::string address, std::string user, std::string password, bool* linkUp);

// GetRouteWanIp, GetRouteWanMask, GetRouteWanGateway: write the WAN IP
// address, subnet mask or default gateway as text.
int GetRouteWanIp(std::string address, std::string user, std::string password, std::string* ip);
int GetRouteWanMask(std::string address, std::string user, std::string password, std::string* mask);
int GetRouteWanGateway(std::string address, std::string user, std::string password,
                       std::string* gateway);

// GetRouteWanDNS: writes the first and second DNS server (both pointers must
// be given).
int GetRouteWanDNS(std::string address, std::string user, std::string password, std::string* dns1,
                   std::string* dns2);

// GetRouteDialMode: writes the connection type in the router's own numbering,
// dynamic 0, static 1, PPPoE 2, as the page holds it (0 for a field without
// digits; zolvex::wr745n::ReportedDialMode). SetRouteDialMode numbers them
// differently.
int GetRouteDialMode(std::string address, std::string user, std::string password, int* dialMode);

// GetRouteAccount: fetches "/userRpm/PPPoECfgRpm.htm" (1 request) and writes
// the PPPoE account name and its password (both pointers must be given), each
// as the router holds it, spaces included.
int GetRouteAccount(std::string address, std::string user, std::string password,
                    std::string* account, std::string* password_out);

// SetRouteDialMode: 0 static IP, 1 dynamic IP, 2 PPPoE (zolvex::wr745n::
// DialMode). Reads the WAN IP address, mask, gateway, PPPoE account and DNS
// servers (the five queries above), sends the form of the type and reboots
// (7 requests):
//   1  "/userRpm/WanDynamicIpCfgRpm.htm?wan=0&wantype=0&..."
//   0  "/userRpm/WanStaticIpCfgRpm.htm?wan=0&wantype=1&ip=..." with the
//      values read; refused with the message "子网掩码不正确，无法完成操作！
//      请检查无线路由是否正确连接！" when the mask, IP address or gateway is
//      "0.0.0.0"
//   2  "/userRpm/PPPoECfgRpm.htm?wan=0&wantype=2&acc=..." with the account
//      read, name and password as the router holds them, spaces included
// A value the form needs that could not be read, or another mode, sends no
// form. Without a form it still reboots and returns -1.
int SetRouteDialMode(std::string address, std::string user, std::string password, int dialMode);

// SetRouteAccount: sends the PPPoE form "/userRpm/PPPoECfgRpm.htm?wan=0&
// wantype=2&acc=NAME&psw=PASSWORD&..." with the given account name and
// password, which also switches the type to PPPoE, then reboots (2 requests).
// Reads nothing first; the values are not checked.
int SetRouteAccount(std::string address, std::string user, std::string password,
                    const char* account, const char* pppoePassword);

// ---- Clients and log -------------------------------------------------------

// GetHostList: fetches "/userRpm/AssignedIpAddrListRpm.htm" and
// "/userRpm/WlanStationRpm.htm" (2 requests) and appends one HostInfo per
// DHCP client, in the router's order, behind what *hosts holds; it never
// clears. 0 also when no client is listed. -1, appending nothing, when the
// client list page cannot be read, lacks its array (varDHCPDynList), or would
// give more than 65,536 records (no router leases that many). A station page
// that cannot be read makes every kind "unknown".
int GetHostList(std::string address, std::string user, std::string password,
                std::vector<HostInfo>* hosts);

// GetLog: fetches "/userRpm/SystemLogRpm.htm" (1 request) and writes the log
// array's text as it stands in the page, spaces removed: the entries with
// their quotes, commas and "\r\n" line breaks, for example
// "\r\n\"1stday00:01:00WANNOTICEup\",\r\n" for one entry. Not split or
// unquoted; empty when the array's end cannot be found.
int GetLog(std::string address, std::string user, std::string password, std::string* log);

}  // extern "C"

// Pointer types for dlsym(), one per export, named after it with "_fn":
//   auto f = reinterpret_cast<GetWifiSSID_fn>(dlsym(h, "GetWifiSSID"));
#define ZOLVEX_WR745N_POINTER_TYPE(name) using name##_fn = decltype(&(name));
ZOLVEX_WR745N_EXPORT_NAMES(ZOLVEX_WR745N_POINTER_TYPE)
#undef ZOLVEX_WR745N_POINTER_TYPE

#endif  // ZOLVEX_WR745N_H
