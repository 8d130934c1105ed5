/*
 * Parses the K/N of a shard option and picks the shard of an address by scoring every shard number
 * against a hash of the address. Nothing but the address and the count enters the choice, so
 * separate runs agree without talking to each other.
 */
#include "fleet/fleet_shard.h"

#include "core/usage_error.h"

namespace wr745n::ctl {

namespace {

uint64_t AddressKey(std::string_view address) {
    uint64_t hash = 0xcbf29ce484222325;
    for (char c : address) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // Through unsigned char, because a signed char above 0x7F would sign-extend and flip the
        // upper bits of the hash, giving other shards on other platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3;
    }
    return hash;
}

// FNV-1a alone spreads nearby inputs poorly over its high bits, which the
// comparison of scores looks at first.
uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9;
    x ^= x >> 27;
    x *= 0x94d049bb133111eb;
    x ^= x >> 31;
    return x;
}

// A whole number of at most four digits, or -1.
int SmallNumber(std::string_view text) {
    // Four digits keep the value at 9999 or less, so the sum below cannot overflow.
    if (text.empty() || text.size() > 4) return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

FleetShard ParseShard(const std::string& text) {
    const size_t slash = text.find('/');
    const std::string_view whole(text);
    const int index = slash == std::string::npos ? -1 : SmallNumber(whole.substr(0, slash));
    const int count = slash == std::string::npos ? -1 : SmallNumber(whole.substr(slash + 1));
    // Malformed parts arrive here as -1. "1/2/3" splits into 1 and "2/3", whose slash is no digit,
    // so count is -1 and fails count < index.
    if (index < 1 || count < index || count > kMaxShards) {
        throw UsageError("--shard needs K/N, shard K of N with 1 <= K <= N <= " +
                             std::to_string(kMaxShards) + ", not \"" + text + "\"",
                         "fleet");
    }
    return FleetShard{index, count};
}

int ShardOf(std::string_view address, int count) {
    const uint64_t key = AddressKey(address);
    int best = 1;
    uint64_t best_score = 0;
    for (int k = 1; k <= count; ++k) {
        // The score of k does not depend on count: one more shard adds a candidate and leaves the
        // other scores as they were.
        const uint64_t score = Mix(key ^ Mix(static_cast<uint64_t>(k)));
        // The strict comparison gives a tie to the lower k.
        if (k == 1 || score > best_score) {
            best = k;
            best_score = score;
        }
    }
    return best;
}

}  // namespace wr745n::ctl
