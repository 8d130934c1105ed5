/*
 * Each function pairs a setting's key and label with its value, converting router text or mode
 * numbers first.
 */
#include "output/setting_fields.h"

#include "core/host_library.h"
#include "core/router_names.h"

namespace wr745n::ctl {

Field RouterTextField(FieldName name, const std::string& gbk) {
    return {name.key, name.label, GbkToUtf8(gbk), {}};
}

Field NumberField(FieldName name, long long number) { return {name.key, name.label, number, {}}; }

// The value stays a flag, so CSV gets true or false while people read on or off.
Field WirelessOnField(bool on) {
    return {kWirelessOn.key, kWirelessOn.label, on, on ? "on" : "off"};
}

Field SecurityField(int mode) {
    return {kSecurity.key, kSecurity.label, SecurityModeName(mode), {}};
}

Field ConnectionTypeField(int dial_mode) {
    return {kConnectionType.key,
            kConnectionType.label,
            std::string(kConnectionTypes.Name(dial_mode)),
            {}};
}

Field HiddenField(FieldName name) { return {name.key, name.label, HiddenSecret{}, {}}; }

// The placeholder is an ordinary text, unlike HiddenField's HiddenSecret, which JSON shows as
// null.
Field SentSecretField(FieldName name) {
    return {name.key, name.label, std::string(kSecretShown), {}};
}

}  // namespace wr745n::ctl
