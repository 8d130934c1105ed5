#include "wireless/security_form.h"

#include "device/commands.h"
#include "frame/message_box.h"
#include "frame/request_frame.h"
#include "frame/router_paths.h"
#include "http/form_encoding.h"
#include "wireless/wireless_pages.h"
#include "wireless/wireless_queries.h"

namespace wr745n::wireless {
namespace {

// Every field behind the pre-shared key's secret, at the values the router's
// own form leaves them.
constexpr char kFieldsAfterPskSecret[] =
    "&interval=86400&wpaSecOpt=3&wpaCipher=1&radiusIp=&radiusPort=1812&radiusSecret="
    "&intervalWpa=0&wepSecOpt=3&keytype=1&keynum=1&key1=&length1=0&key2=&length2=0&key3="
    "&length3=0&key4=&length4=0";
// No security: the pre-shared key's fields with option 3 and no secret.
constexpr char kNoSecurityStart[] = "?secType=0&pskSecOpt=3&pskCipher=3&pskSecret=";
// WEP: the router's own form puts secType after intervalWpa and always
// announces key 1 as five characters long.
constexpr char kWepStart[] =
    "?pskSecOpt=3&pskCipher=3&pskSecret=&interval=86400&wpaSecOpt=3&wpaCipher=1&radiusIp="
    "&radiusPort=1812&radiusSecret=&intervalWpa=0&secType=1&wepSecOpt=3&keytype=1&keynum=1"
    "&key1=";
constexpr char kWepTail[] = "&length1=5&key2=&length2=0&key3=&length3=0&key4=&length4=0";
// Pre-shared key: the option number goes between these two.
constexpr char kPskStart[] = "?secType=3&pskSecOpt=";
constexpr char kPskAfterOption[] = "&pskCipher=3&pskSecret=";

// "Encryption is not switched on, no password needs to be set" in code page 936.
constexpr char kNoEncryptionMessage[] =
    "\xCE\xB4\xBF\xAA\xC6\xF4\xBC\xD3\xC3\xDC\xB7\xFE\xCE\xF1\xA3\xAC"
    "\xCE\xDE\xD0\xE8\xC9\xE8\xD6\xC3\xC3\xDC\xC2\xEB";

// The router's own number for a pre-shared key option: 1, 2 or 3.
int PskOptionOf(SecurityMode mode) {
    return mode == SecurityMode::Psk1 ? 1 : mode == SecurityMode::Psk2 ? 2 : 3;
}

bool SendSecurityForm(const Credentials& credentials, SecurityMode mode, std::string_view key) {
    return SendInOwnFrame(credentials, BuildSecurityForm(mode, key));
}

}  // namespace

std::string BuildSecurityForm(SecurityMode mode, std::string_view key) {
    std::string form = kSecurityPage;
    switch (mode) {
        case SecurityMode::None:
            form += kNoSecurityStart;
            form += kFieldsAfterPskSecret;
            break;
        case SecurityMode::Wep:
            form += kWepStart;
            AppendFormValue(form, key);
            form += kWepTail;
            break;
        case SecurityMode::Psk1:
        case SecurityMode::Psk2:
        case SecurityMode::Psk3:
            form += kPskStart;
            form += std::to_string(PskOptionOf(mode));
            form += kPskAfterOption;
            AppendFormValue(form, key);
            form += kFieldsAfterPskSecret;
            break;
    }
    form += kSaveField;
    return form;
}

bool ChangeSecurity(const Credentials& credentials, std::optional<SecurityMode> mode,
                    std::string_view key) {
    return device::RebootAfter(credentials, mode && SendSecurityForm(credentials, *mode, key));
}

bool ChangeKey(const Credentials& credentials, std::string_view key) {
    // Counts as no security when the mode cannot be read or is not one we know.
    const std::optional<SecurityReading> reading = ReadSecurityMode(credentials);
    const SecurityMode mode =
        reading ? reading->mode.value_or(SecurityMode::None) : SecurityMode::None;
    if (mode == SecurityMode::None) {
        ShowMessage(kNoEncryptionMessage);
        return device::RebootAfter(credentials, false);
    }
    return device::RebootAfter(credentials, SendSecurityForm(credentials, mode, key));
}

}  // namespace wr745n::wireless
