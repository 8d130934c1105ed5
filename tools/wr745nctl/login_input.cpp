/*
 * Checks the router address an operator gives and obtains the secrets a command needs. Both Obtain
 * functions describe their source to ObtainSecret, which does the looking and asking. A new secret
 * then passes through CheckNewSecret, so what ObtainNewSecret returns is in GBK, not as typed.
 * Whatever is refused ends in a UsageError.
 */
#include "login_input.h"

#include "common/router_address.h"
#include "host_library.h"
#include "secret_sources.h"

namespace wr745nctl {

// FindAddressProblem decides; this only puts its finding into words. A sound address returns from
// inside the switch, so the throw at the end is reached for problems alone.
void CheckRouterAddress(const std::string& address) {
    const wr745n::AddressCheck check = wr745n::FindAddressProblem(address);
    std::string why;
    switch (check.problem) {
        case wr745n::AddressProblem::None:
            return;
        case wr745n::AddressProblem::Empty:
            why = "it is empty";
            break;
        case wr745n::AddressProblem::SpaceOrControl:
            why = "it holds white space or a control character";
            break;
        case wr745n::AddressProblem::UrlPunctuation:
            why = std::string("it holds '") + check.byte +
                  "' (the router is always reached on port 80)";
            break;
        case wr745n::AddressProblem::NumericForm:
            why = "a numeric address must be four decimal numbers 0-255 without leading zeros";
            break;
    }
    throw UsageError("\"" + address + "\" is not a router address: " + why +
                     "; give a host name or IPv4 address such as 192.168.1.1");
}

std::string ObtainAdminPassword(const CliOptions& options, const std::string& whom) {
    // Asked for once, as `false` says: this password is not being set.
    return ObtainSecret({options.password_file, kPasswordVariable, "Password for " + whom + ": ",
                         false, "the administrator's password", "--password-file"});
}

std::string ObtainNewSecret(const CliOptions& options, const Invocation& invocation) {
    // Returns before any source is tried, so a command that sets no secret never prompts for one.
    if (invocation.new_secret == NewSecret::None) return {};
    const bool key = invocation.new_secret == NewSecret::WirelessKey;
    return CheckNewSecret(
        ObtainSecret({options.secret_file, kSecretVariable,
                      key ? "New wireless key: " : "PPPoE password: ", true,
                      key ? "the new wireless key" : "the PPPoE password", "--secret-file"}),
        invocation);
}

// Returns the secret converted to GBK. invocation.command must be set, since its name becomes the
// error's topic. No message repeats what was typed.
std::string CheckNewSecret(const std::string& typed, const Invocation& invocation) {
    const bool key = invocation.new_secret == NewSecret::WirelessKey;
    const std::string topic(invocation.command->name);
    std::string gbk;
    if (!Utf8ToGbk(typed, &gbk)) {
        throw UsageError(
            "the new secret holds characters the router's code page (GBK) cannot write", topic);
    }
    if (gbk.empty())
        throw UsageError(key ? "the new key is empty" : "the PPPoE password is empty", topic);
    // Pre-shared keys: WPA allows 8 to 63 characters.
    const bool pre_shared =
        invocation.command->id == CommandId::WifiSecurity && invocation.number >= 2;
    // The length is that of the converted text, in bytes: seven ASCII characters are refused, 8
    // and 63 pass, 64 are refused.
    if (pre_shared && (gbk.size() < 8 || gbk.size() > 63)) {
        throw UsageError("a pre-shared key has 8 to 63 characters", topic);
    }
    return gbk;
}

}  // namespace wr745nctl
