/*
 * Turns the configuration's credential entries into a lookup table and answers which login a
 * target gets. Read loads the password files and sorts the ranges; Find then tries the exact
 * address, the ranges and the default in that order and copies the login out through Fill. An
 * entry whose file was refused stays in the table with a null password, so that its target gets no
 * login instead of falling through to a wider entry.
 */
#include "target_credentials.h"

#include <algorithm>

#include "host/address_key.h"
#include "host/secret_file.h"
#include "ipv4_range.h"

namespace wr745n::exporter {

namespace {

// Password files are read as the tool reads its secret files, and stricter:
// a FIFO would hold the start (or a check) for good, and an empty password
// is most likely the file the example's `install` made and nobody filled.
constexpr host::SecretFileRules kPasswordFileRules{"password", true, true};

}  // namespace

CredentialTable CredentialTable::Read(const ExporterConfig& config, const WarningSink& warn,
                                      std::vector<std::string>* problems) {
    std::map<std::string, std::shared_ptr<const std::string>> passwords;  // by file
    std::map<std::string, std::string> refused;                           // by file: why
    const auto read = [&](const CredentialEntry& entry) {
        // The lookup inserts a null pointer for a new file. Null alone does not tell an unread
        // file from a refused one, so `refused` is asked as well, and neither kind is read twice.
        auto& password = passwords[entry.password_file];
        if (password == nullptr && !refused.contains(entry.password_file)) {
            const host::SecretFileRead file =
                host::ReadSecretFile(entry.password_file, kPasswordFileRules);
            if (file.others_may_read) warn(host::OthersMayReadWarning(entry.password_file));
            if (file.ok) {
                password = std::make_shared<const std::string>(file.secret);
            } else {
                refused.emplace(entry.password_file, file.error);
            }
        }
        // This stands outside the first read, so two entries that name the same bad file give two
        // problems, each with its own line.
        if (const auto why = refused.find(entry.password_file); why != refused.end())
            problems->push_back(config.source + ":" + std::to_string(entry.line) + ": " +
                                why->second);
        return Login{entry.user, password};
    };
    CredentialTable table;
    for (const auto& [address, entry] : config.targets)
        table.targets_.emplace(address, read(entry));
    for (const auto& [range, entry] : config.ranges) table.ranges_.emplace_back(range, read(entry));
    // Find takes the first range that holds the address, so a /28 has to stand before a /24 around
    // it. The stable sort keeps equal prefixes in the configuration's order.
    std::stable_sort(table.ranges_.begin(), table.ranges_.end(),
                     [](const auto& a, const auto& b) { return a.first.prefix > b.first.prefix; });
    if (const auto& fallback = config.default_credentials) {
        table.default_ = std::make_shared<const Login>(read(fallback->entry));
        table.default_ranges_ = fallback->allowed_targets;
        table.default_anywhere_ = fallback->allow_any_target;
    }
    return table;
}

CredentialTable CredentialTable::FromConfig(const ExporterConfig& config, const WarningSink& warn) {
    std::vector<std::string> problems;
    CredentialTable table = Read(config, warn, &problems);
    if (!problems.empty()) throw ConfigError(std::move(problems));
    return table;
}

bool CredentialTable::Fill(const Login& login, std::string_view target, host::RouterLogin* out) {
    if (login.password == nullptr) return false;  // its file could not be read
    out->address = std::string(target);
    out->user = login.user;
    out->password = *login.password;
    return true;
}

bool CredentialTable::Find(std::string_view target, host::RouterLogin* login) const {
    const std::string key = host::AddressKey(target);
    // An entry of its own settles the matter, even when Fill returns false for it.
    if (const auto own = targets_.find(key); own != targets_.end())
        return Fill(own->second, target, login);
    // A target that is not a dotted IPv4 address matches no range, and gets the default only where
    // that may go anywhere.
    const auto address = ParseDottedIpv4(key);
    if (address) {
        for (const auto& [range, entry] : ranges_) {
            if (range.Contains(*address)) return Fill(entry, target, login);
        }
    }
    if (default_ == nullptr) return false;
    const bool allowed =
        default_anywhere_ ||
        (address && std::any_of(default_ranges_.begin(), default_ranges_.end(),
                                [&](const Ipv4Range& range) { return range.Contains(*address); }));
    // The default's ranges only permit its use; they carry no login of their own, so their order
    // does not matter.
    return allowed && Fill(*default_, target, login);
}

}  // namespace wr745n::exporter
