// Which login the exporter uses for a target: the target's own entry, else
// the narrowest configured range that holds it, else the default where the
// configuration lets it go. A target that none of them covers gets none, so
// the exporter never logs in where nobody told it to. The password files are
// read once, when the table is made.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exporter_config.h"
#include "host/router_login.h"

namespace wr745n::exporter {

class CredentialTable {
public:
    using WarningSink = std::function<void(const std::string&)>;

    // Reads every password file the configuration names, each once. A file
    // that cannot be used (missing, empty, not a regular file, a first line
    // too long) is a problem "SOURCE:LINE: ..." naming the entry and the
    // file, never its content, added to *problems. `warn` hears of files
    // that others may read.
    static CredentialTable Read(const ExporterConfig& config, const WarningSink& warn,
                                std::vector<std::string>* problems);
    // The same, throwing ConfigError when there is a problem.
    static CredentialTable FromConfig(const ExporterConfig& config, const WarningSink& warn);

    // The login for `target` (the address filled in as given), or false
    // when the configuration does not cover it. Targets are compared by
    // host::AddressKey.
    bool Find(std::string_view target, host::RouterLogin* login) const;

private:
    struct Login {
        std::string user;
        std::shared_ptr<const std::string> password;  // shared by the entries of one file
    };
    static bool Fill(const Login& login, std::string_view target, host::RouterLogin* out);

    std::map<std::string, Login, std::less<>> targets_;
    std::vector<std::pair<Ipv4Range, Login>> ranges_;  // narrowest first
    std::shared_ptr<const Login> default_;
    std::vector<Ipv4Range> default_ranges_;
    bool default_anywhere_ = false;
};

}  // namespace wr745n::exporter
