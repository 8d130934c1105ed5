#include "target_credentials.h"

#include <algorithm>

#include "host/secret_file.h"
#include "ipv4_range.h"

namespace wr745n::exporter {

CredentialTable CredentialTable::FromConfig(const ExporterConfig& config, const WarningSink& warn) {
    std::map<std::string, std::shared_ptr<const std::string>> passwords;  // by file
    const auto read = [&](const CredentialEntry& entry) {
        Login login{entry.user, nullptr};
        auto& password = passwords[entry.password_file];
        if (password == nullptr) {
            const host::SecretFileRead file = host::ReadSecretFile(entry.password_file);
            if (file.others_may_read) warn(host::OthersMayReadWarning(entry.password_file));
            if (!file.ok)
                throw ConfigError(config.source + ":" + std::to_string(entry.line) + ": " +
                                  file.error);
            password = std::make_shared<const std::string>(file.secret);
        }
        login.password = password;
        return login;
    };
    CredentialTable table;
    for (const auto& [address, entry] : config.targets)
        table.targets_.emplace(address, read(entry));
    for (const auto& [range, entry] : config.ranges) table.ranges_.emplace_back(range, read(entry));
    std::stable_sort(table.ranges_.begin(), table.ranges_.end(),
                     [](const auto& a, const auto& b) { return a.first.prefix > b.first.prefix; });
    if (config.default_credentials)
        table.default_ = std::make_shared<const Login>(read(*config.default_credentials));
    return table;
}

bool CredentialTable::Fill(const Login& login, std::string_view target, host::RouterLogin* out) {
    out->address = std::string(target);
    out->user = login.user;
    out->password = *login.password;
    return true;
}

bool CredentialTable::Find(std::string_view target, host::RouterLogin* login) const {
    if (const auto own = targets_.find(TargetKey(target)); own != targets_.end())
        return Fill(own->second, target, login);
    if (const auto address = ParseDottedIpv4(target)) {
        for (const auto& [range, entry] : ranges_) {
            if (range.Contains(*address)) return Fill(entry, target, login);
        }
    }
    if (default_ != nullptr) return Fill(*default_, target, login);
    return false;
}

}  // namespace wr745n::exporter
