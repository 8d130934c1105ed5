/*
 * Builds the fields of a report from a key, a label, a value and a fourth member that only the
 * on/off field fills.
 */
#include "setting_fields.h"

#include "host_library.h"
#include "setting_names.h"

namespace wr745nctl {

Field RouterTextField(FieldName name, const std::string& gbk) {
    return {name.key, name.label, GbkToUtf8(gbk), {}};
}

Field NumberField(FieldName name, long long number) { return {name.key, name.label, number, {}}; }

Field WirelessOnField(bool on) {
    return {kWirelessOn.key, kWirelessOn.label, on, on ? "on" : "off"};
}

Field SecurityField(int mode) {
    return {kSecurity.key, kSecurity.label, SecurityModeName(mode), {}};
}

// Takes SetRouteDialMode's number: 0 is "static" here but dynamic on the status page, so a
// status-page type has to go through DialModeOf first.
Field ConnectionTypeField(int dial_mode) {
    return {kConnectionType.key,
            kConnectionType.label,
            std::string(kConnectionTypes.Name(dial_mode)),
            {}};
}

// Takes no secret at all, so none can reach the report through this field.
Field HiddenField(FieldName name) { return {name.key, name.label, HiddenSecret{}, {}}; }

Field SentSecretField(FieldName name) {
    return {name.key, name.label, std::string(kSecretShown), {}};
}

// A mode without a name, such as -1, reads "unknown" instead of leaving the field empty.
std::string SecurityModeName(int mode) {
    const std::string_view name = kSecurityModes.Name(mode);
    return name.empty() ? "unknown" : std::string(name);
}

}  // namespace wr745nctl
