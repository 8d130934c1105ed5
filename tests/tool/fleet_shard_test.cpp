// Which shard a router falls in: the same on every machine and for ever,
// balanced, and moved as little as possible when the number of shards grows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/usage_error.h"
#include "fleet/fleet_shard.h"

namespace wr745n::ctl {
namespace {

TEST(FleetShard, AnAddressKeepsItsDocumentedShard) {
    // Worked out from the documented hash alone, apart from this code: a
    // change of hash would split a fleet differently from machines that
    // still run the old tool.
    struct Case {
        std::string address;
        int of2, of4, of16, of4096;
    };
    const Case cases[] = {
        {"192.168.1.1", 1, 1, 16, 394},    {"192.168.1.2", 1, 3, 11, 3311},
        {"10.0.0.1", 1, 3, 16, 1692},      {"127.0.1.1", 2, 4, 16, 1393},
        {"router-a.test", 1, 4, 16, 2286}, {"Router-A.test", 1, 4, 16, 2286},
        {"gw.example.net", 2, 4, 4, 1988},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(ShardOf(c.address, 1), 1);
        EXPECT_EQ(ShardOf(c.address, 2), c.of2);
        EXPECT_EQ(ShardOf(c.address, 4), c.of4);
        EXPECT_EQ(ShardOf(c.address, 16), c.of16);
        EXPECT_EQ(ShardOf(c.address, kMaxShards), c.of4096);
    }
}

TEST(FleetShard, ShardsAreEvenAndOneMoreShardOnlyTakesItsShare) {
    std::vector<std::string> addresses;
    for (int n = 0; n < 4000; ++n) {
        addresses.push_back("10." + std::to_string(n / 256) + "." + std::to_string(n % 256) + ".1");
    }
    for (int count = 1; count <= 12; ++count) {
        SCOPED_TRACE(count);
        std::vector<int> sizes(static_cast<size_t>(count) + 2, 0);
        for (const auto& address : addresses) {
            const int before = ShardOf(address, count);
            const int after = ShardOf(address, count + 1);
            ASSERT_GE(before, 1);
            ASSERT_LE(before, count);
            // A router stays where it was or goes to the new shard.
            EXPECT_TRUE(after == before || after == count + 1) << address;
            ++sizes[static_cast<size_t>(before)];
        }
        const double even = 4000.0 / count;
        for (int k = 1; k <= count; ++k) {
            EXPECT_GT(sizes[static_cast<size_t>(k)], 0.8 * even) << k;
            EXPECT_LT(sizes[static_cast<size_t>(k)], 1.2 * even) << k;
        }
    }
}

TEST(FleetShard, OnlyKOfNWithKFromOneToN) {
    EXPECT_EQ(ParseShard("1/1").index, 1);
    EXPECT_EQ(ParseShard("3/4").index, 3);
    EXPECT_EQ(ParseShard("3/4").count, 4);
    EXPECT_EQ(ParseShard("4096/4096").count, 4096);
    for (const char* text :
         {"", "1", "/4", "1/", "0/4", "5/4", "1/0", "1/4097", "-1/4", "+1/4", " 1/4", "1/4 ",
          "1//4", "1/4/4", "a/b", "1.0/4", "0x1/4", "99999/99999"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseShard(text), UsageError);
    }
}

}  // namespace
}  // namespace wr745n::ctl
