/*
 * Translates the status page's connection type numbers to names, back again and to dial modes, and
 * names security modes, by lookups in the shared vocabulary tables.
 */
#include "core/router_names.h"

namespace wr745n::ctl {

namespace {

constexpr NamesByNumber<ConnectionTypeEntry> kReportedTypes{wr745n::kConnectionTypes,
                                                            &ConnectionTypeEntry::reported};

}  // namespace

std::string SecurityModeName(int mode) {
    const std::string_view name = kSecurityModes.Name(mode);
    return name.empty() ? "unknown" : std::string(name);
}

// Goes through the type itself, because the two numberings are separate columns of the table.
int DialModeOf(int router_type) {
    const std::optional<ConnectionType> type = ConnectionTypeReportedAs(router_type);
    return type ? wr745n::DialModeOf(*type) : -1;
}

std::string WanTypeName(int router_type) { return std::string(kReportedTypes.Name(router_type)); }

int WanTypeNumber(const std::string& name) { return kReportedTypes.Number(name).value_or(-1); }

}  // namespace wr745n::ctl
