/*
 * Applies the wireless security form to the router's state in two stages. The fields are first
 * read and compared with the values expected whatever the type; then the chosen type checks its
 * own keys against those of the other types and sets the encryption mode. Either stage can refuse
 * the form.
 */
#include "gbk_labels.h"
#include "wireless_pages.h"

namespace wr745n::emulator {

// One form for every security type; "secType" picks which of its fields
// count: 0 none, 1 WEP (key in key1), 3 pre-shared key (option 1 to 3 in
// pskSecOpt, passphrase in pskSecret). The settings of the types not chosen
// stay as they were.
std::optional<FormOutcome> HandleWirelessSecurityForm(FormFields& fields, RouterState& state) {
    // The range lets 2 through; the switch below refuses it in its default case.
    auto type = fields.TakeNumber("secType", 0, 3);
    auto psk_option = fields.TakeNumber("pskSecOpt", 1, 3);
    std::string psk_secret = fields.Take("pskSecret");
    std::string key1 = fields.Take("key1");
    std::string length1 = fields.Take("length1");
    fields.Expect("pskCipher", "3");
    fields.Expect("interval", "86400");
    fields.Expect("wpaSecOpt", "3");
    fields.Expect("wpaCipher", "1");
    fields.Expect("radiusIp", "");
    fields.Expect("radiusPort", "1812");
    fields.Expect("radiusSecret", "");
    fields.Expect("intervalWpa", "0");
    fields.Expect("wepSecOpt", "3");
    fields.Expect("keytype", "1");
    fields.Expect("keynum", "1");
    for (const char* key : {"key2", "key3", "key4"}) fields.Expect(key, "");
    for (const char* length : {"length2", "length3", "length4"}) fields.Expect(length, "0");
    fields.Expect("Save", gbk::kSave);
    // This must come before the switch, which dereferences type and psk_option.
    if (fields.Problem()) return std::nullopt;

    std::string change;
    switch (*type) {
        case 0:
            if (!psk_secret.empty() || !key1.empty() || length1 != "0")
                fields.Fail("keys given with secType 0");
            state.encryption_mode = 0;
            change = "security off";
            break;
        case 1:
            // The 5 is the length code that the security page writes beside a WEP key that is not
            // empty.
            if (!psk_secret.empty() || length1 != "5" || key1.empty())
                fields.Fail("WEP form needs key1 and length1 5 only");
            state.encryption_mode = 1;
            state.wep_key = key1;
            change = "WEP";
            break;
        case 3:
            // 63 characters of any kind pass, and so do 64 hexadecimal digits, but 64 characters
            // with a "g" among them do not.
            if (!key1.empty() || length1 != "0") fields.Fail("pre-shared key form with a WEP key");
            // A passphrase, or the key itself as 64 hexadecimal digits.
            if ((psk_secret.size() < 8 || psk_secret.size() > 63) &&
                !(psk_secret.size() == 64 &&
                  psk_secret.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos))
                fields.Fail("pskSecret needs 8 to 63 bytes or 64 hexadecimal digits");
            // Options 1 to 3 become modes 2 to 4, since 0 is no security and 1 is WEP. Option 2
            // gives mode 3, which the security page shows as 332.
            state.encryption_mode = static_cast<int>(*psk_option) + 1;
            state.passphrase = psk_secret;
            change = "pre-shared key option " + std::to_string(*psk_option);
            break;
        default:
            fields.Fail("secType " + std::to_string(*type) + " is not offered");
            break;
    }
    // Catches the problems recorded inside the switch, which the earlier check came too soon to
    // see.
    if (fields.Problem()) return std::nullopt;
    return FormOutcome{FormOutcome::Effect::None,
                       "WIRELESS NOTICE Wireless security saved: " + change};
}

}  // namespace wr745n::emulator
