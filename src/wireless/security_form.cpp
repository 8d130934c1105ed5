#include "wireless/security_form.h"

#include "device/commands.h"
#include "http/form_encoding.h"
#include "frame/message_box.h"
#include "frame/request_frame.h"
#include "wireless/wireless_queries.h"

namespace wr745n::wireless {
namespace {

constexpr char kNoSecurityForm[] =
    "/userRpm/WlanSecurityRpm.htm?secType=0&pskSecOpt=3&pskCipher=3&pskSecret=&interval=86400"
    "&wpaSecOpt=3&wpaCipher=1&radiusIp=&radiusPort=1812&radiusSecret=&intervalWpa=0&wepSecOpt=3"
    "&keytype=1&keynum=1&key1=&length1=0&key2=&length2=0&key3=&length3=0&key4=&length4=0"
    "&Save=%B1%A3+%B4%E6";
// WEP: the router's own form puts secType after intervalWpa and always
// announces key 1 as five characters long.
constexpr char kWepFormStart[] =
    "/userRpm/WlanSecurityRpm.htm?pskSecOpt=3&pskCipher=3&pskSecret=&interval=86400&wpaSecOpt=3"
    "&wpaCipher=1&radiusIp=&radiusPort=1812&radiusSecret=&intervalWpa=0&secType=1&wepSecOpt=3"
    "&keytype=1&keynum=1&key1=";
constexpr char kWepFormTail[] =
    "&length1=5&key2=&length2=0&key3=&length3=0&key4=&length4=0&Save=%B1%A3+%B4%E6";
// Pre-shared key, options 1..3 for modes 2..4.
constexpr const char* kPskFormStart[] = {
    "/userRpm/WlanSecurityRpm.htm?secType=3&pskSecOpt=1&pskCipher=3&pskSecret=",
    "/userRpm/WlanSecurityRpm.htm?secType=3&pskSecOpt=2&pskCipher=3&pskSecret=",
    "/userRpm/WlanSecurityRpm.htm?secType=3&pskSecOpt=3&pskCipher=3&pskSecret=",
};
constexpr char kPskFormTail[] =
    "&interval=86400&wpaSecOpt=3&wpaCipher=1&radiusIp=&radiusPort=1812&radiusSecret="
    "&intervalWpa=0&wepSecOpt=3&keytype=1&keynum=1&key1=&length1=0&key2=&length2=0&key3="
    "&length3=0&key4=&length4=0&Save=%B1%A3+%B4%E6";

// "Encryption is not switched on, no password needs to be set" in code page 936.
constexpr char kNoEncryptionMessage[] =
    "\xCE\xB4\xBF\xAA\xC6\xF4\xBC\xD3\xC3\xDC\xB7\xFE\xCE\xF1\xA3\xAC"
    "\xCE\xDE\xD0\xE8\xC9\xE8\xD6\xC3\xC3\xDC\xC2\xEB";

int SendSecurityForm(const Credentials& credentials, int mode, std::string_view key) {
    const std::optional<std::string> form = BuildSecurityForm(mode, key);
    if (!form) return -1;
    RequestFrame frame(credentials);
    return frame.SendCommand(*form);
}

}  // namespace

std::optional<std::string> BuildSecurityForm(int mode, std::string_view key) {
    std::string form;
    switch (mode) {
        case 0:
            return std::string(kNoSecurityForm);
        case 1:
            form = kWepFormStart;
            AppendFormValue(form, key);
            form += kWepFormTail;
            return form;
        case 2:
        case 3:
        case 4:
            form = kPskFormStart[mode - 2];
            AppendFormValue(form, key);
            form += kPskFormTail;
            return form;
        default:
            return std::nullopt;
    }
}

int SetWifiEncry(const Credentials& credentials, int mode, std::string_view key) {
    const int result = SendSecurityForm(credentials, mode, key);
    device::RebootDevice(credentials);
    return result;
}

int SetWifiPasswd(const Credentials& credentials, std::string_view key) {
    int mode = 0;  // stays 0 when the mode cannot be read or is not one we know
    GetWifiEncry(credentials, &mode);
    int result = -1;
    if (mode == 0) {
        ShowMessage(kNoEncryptionMessage);
    } else {
        result = SendSecurityForm(credentials, mode, key);
    }
    device::RebootDevice(credentials);
    return result;
}

}  // namespace wr745n::wireless
