/*
 * Decides whether an Authorization header carries a configured user's password. Check takes the
 * header apart, decodes the login with DecodeBase64 and looks up the user's hash. It then consults
 * the set of digests of logins already found good, and only for a login not in it runs the slow
 * crypt(3) comparison. The set is shared between threads and guarded by the mutex, which is not
 * held during that comparison.
 */
#include "basic_auth.h"

#include <crypt.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <vector>

namespace wr745n::exporter {

namespace {

// Bounds what a client can make the exporter remember.
constexpr size_t kMaxRemembered = 1024;

// CRYPTO_memcmp takes the same time wherever the first difference lies. The sizes are compared
// first, since it reads a.size() bytes from both.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The stored hash doubles as the setting: crypt_rn reads the method, cost and salt from it, and
// the right password reproduces the whole string. Each call has its own crypt_data, so threads can
// hash at once; it is on the heap because it is large.
bool HashMatches(const std::string& password, const std::string& hash) {
    auto data = std::make_unique<crypt_data>();
    const char* computed = crypt_rn(password.c_str(), hash.c_str(), data.get(), sizeof *data);
    return computed != nullptr && SameText(computed, hash);
}

}  // namespace

bool DecodeBase64(std::string_view text, std::string* bytes) {
    // Empty text is valid and decodes to no bytes; any other length must be a multiple of 4.
    if (text.empty() || text.size() % 4 != 0) return text.empty() && (bytes->clear(), true);
    const size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    if (text.substr(0, text.size() - padding).find('=') != std::string_view::npos) return false;
    std::vector<unsigned char> out(text.size() / 4 * 3);
    const int written =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (written < 0) return false;
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are taken off here: "QQ=="
    // gives written 3 and padding 2, which leaves the single byte "A".
    bytes->assign(reinterpret_cast<const char*>(out.data()),
                  static_cast<size_t>(written) - padding);
    return true;
}

BasicAuth::BasicAuth(const std::map<std::string, std::string>& users)
    : users_(users.begin(), users.end()) {}

bool BasicAuth::Check(std::string_view authorization) const {
    constexpr std::string_view kScheme = "basic ";
    if (authorization.size() < kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        const char c = authorization[i];
        // The scheme's letter case does not count, so "BASIC " and "Basic " both pass; only ASCII
        // letters are folded.
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kScheme[i])
            return false;
    }
    authorization.remove_prefix(kScheme.size());
    while (authorization.starts_with(' ')) authorization.remove_prefix(1);
    std::string login;
    if (!DecodeBase64(authorization, &login)) return false;
    // The first colon separates, so a password may contain more of them: "ann:a:b" is user "ann"
    // with password "a:b".
    const size_t colon = login.find(':');
    // A NUL would end the password early in c_str(), and it also separates the fields of the
    // digest below.
    if (colon == std::string::npos || login.find('\0') != std::string::npos) return false;
    const std::string_view user = std::string_view(login).substr(0, colon);
    const std::string password = login.substr(colon + 1);
    const auto known = users_.find(user);
    if (known == users_.end()) {
        // The same work as for a known user, so that the time taken does
        // not tell which names exist.
        if (!users_.empty()) HashMatches(password, users_.begin()->second);
        return false;
    }
    const std::string& hash = known->second;
    Digest digest{};
    std::string keyed(user);
    // The separators keep different splits apart: without them user "ab" and user "a" followed by
    // "b" would run together. With the hash included, a digest holds only for that very hash.
    keyed.append(1, '\0').append(hash).append(1, '\0').append(password);
    EVP_Digest(keyed.data(), keyed.size(), digest.data(), nullptr, EVP_sha256(), nullptr);
    OPENSSL_cleanse(keyed.data(), keyed.size());
    {
        const std::lock_guard lock(mutex_);
        if (good_.contains(digest)) return true;
    }
    // Runs without the lock, so one slow check does not hold up others. Two threads may check the
    // same login at once; the second insert then changes nothing.
    if (!HashMatches(password, hash)) return false;
    const std::lock_guard lock(mutex_);
    // Forgetting everything costs each login one more slow check, after which it is remembered
    // again.
    if (good_.size() >= kMaxRemembered) good_.clear();
    good_.insert(digest);
    return true;
}

}  // namespace wr745n::exporter
