// HTTP basic authorization of the exporter's clients against the bcrypt
// hashes of the web configuration, checked with crypt(3). A bcrypt check
// takes tens of milliseconds by design; Prometheus sends the same login with
// every scrape, so a login once found good is remembered, by a SHA-256 of
// the user, the hash and the password, never the password itself.
#pragma once

#include <array>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace wr745n::exporter {

class BasicAuth {
public:
    explicit BasicAuth(const std::map<std::string, std::string>& users = {});

    bool Enabled() const { return !users_.empty(); }

    // True when the Authorization header's value is "Basic " and the Base64
    // of a configured user, ':' and the password that matches its hash.
    // Thread-safe.
    bool Check(std::string_view authorization) const;

private:
    using Digest = std::array<unsigned char, 32>;

    std::map<std::string, std::string, std::less<>> users_;
    mutable std::mutex mutex_;
    mutable std::set<Digest> good_;  // logins found good
};

// Base64 as RFC 4648 writes it, with its padding; false for anything else.
bool DecodeBase64(std::string_view text, std::string* bytes);

}  // namespace wr745n::exporter
