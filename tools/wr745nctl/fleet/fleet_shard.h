// Splitting one inventory between several fleet runs (--shard K/N), for
// instance one per machine. Every router belongs to exactly one of the N
// shards, chosen from its address alone by rendezvous hashing:
//
//   key      = FNV-1a 64 of the address's bytes, ASCII letters in lower case
//              (offset basis 0xcbf29ce484222325, prime 0x100000001b3)
//   score(k) = Mix(key ^ Mix(k)) for k = 1..N, where Mix is the 64-bit
//              finaliser x ^= x >> 30; x *= 0xbf58476d1ce4e5b9;
//              x ^= x >> 27; x *= 0x94d049bb133111eb; x ^= x >> 31
//   shard    = the k of the highest score
//
// So the same address lands in the same shard on any machine and in any
// inventory, adding or removing routers moves no other router, and going
// from N to N + 1 shards moves only the routers that the new shard takes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/options.h"

namespace wr745n::ctl {

inline constexpr int kMaxShards = 4096;

// "K/N" with 1 <= K <= N <= kMaxShards, decimal digits only; throws
// UsageError otherwise.
FleetShard ParseShard(const std::string& text);

// The shard, 1..count, that `address` belongs to.
int ShardOf(std::string_view address, int count);

}  // namespace wr745n::ctl
