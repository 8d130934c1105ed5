// The router's vocabulary as the tool names it, each table once: the model,
// the wireless security modes and the WAN connection types with the two
// numberings the module uses for them. The command line is read with these
// names and reports and backups are written with them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wr745n::ctl {

inline constexpr const char* kModelName = "TL-WR745N";
// The step that fails when the device does not say it is one.
inline constexpr const char* kRecognisingTheModel = "recognising the device as a TL-WR745N";

class NameTable {
public:
    constexpr explicit NameTable(std::span<const std::string_view> names) noexcept
        : names_(names) {}

    // The name of `number`, or empty when it has none.
    std::string_view Name(int number) const;
    // The number named `name`.
    std::optional<int> Number(std::string_view name) const;
    int size() const { return static_cast<int>(names_.size()); }
    // For messages: "a, b or c".
    std::string Choices() const;

private:
    std::span<const std::string_view> names_;
};

// Wireless security modes, numbered as the module reports and takes them:
// none 0, wep 1, psk1 2, psk2 3, psk3 4.
extern const NameTable kSecurityModes;
inline constexpr int kNoSecurity = 0;
inline constexpr int kWep = 1;
// The modes whose key is a passphrase of 8 to 63 characters.
constexpr bool IsPreSharedKeyMode(int mode) { return mode >= 2 && mode <= 4; }
// The name of a mode, or "unknown" for one the module does not know.
std::string SecurityModeName(int mode);

// WAN connection types, numbered as SetRouteDialMode takes them: static 0,
// dynamic 1, pppoe 2.
extern const NameTable kConnectionTypes;
inline constexpr int kStaticDialMode = 0;
inline constexpr int kDynamicDialMode = 1;
inline constexpr int kPppoeDialMode = 2;

// The same types as the status page (GetRouteDialMode) numbers them:
// dynamic 0, static 1, PPPoE 2. The name of one, empty for none; and back,
// -1 for a name of none.
std::string WanTypeName(int router_type);
int WanTypeNumber(const std::string& name);
// The number SetRouteDialMode takes for a status-page type; -1 for none.
int DialModeOf(int router_type);

}  // namespace wr745n::ctl
