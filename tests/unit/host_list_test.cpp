/*
 * Builds large client list pages and a matching station page, and checks how many records are
 * appended at the limit of 65,536 and just past it. The records' type depends on whether their
 * address is in the station page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clients/host_list.h"

namespace wr745n::clients {
namespace {

constexpr char kWireless[] = "\xCE\xDE\xCF\xDF";
constexpr char kUnknown[] = "\xCE\xB4\xD6\xAA";

// A page text (spaces already gone) whose client array holds `count`
// entries; every even one's address is in the station page below.
std::string ListPage(size_t count, std::string_view after_declaration = "(",
                     std::string_view after_entries = "") {
    std::string page = "<script>\r\nvarDHCPDynList=newArray";
    page += after_declaration;
    // An entry is four quoted fields with a comma after each, so n entries add 4n commas.
    for (size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        page += "\r\n\"pc" + n + "\",\"mac" + n + "\",\"10.0." + n + "\",\"1\",";
    }
    page += after_entries;
    page += "\r\n0,0);\r\nvarDHCPDynPara=newArray(\r\n2,\r\n4,\r\n0,0);\r\n</script>\r\n";
    return page;
}

std::string StationPage(size_t count) {
    std::string page;
    // The '-' closes the address: "mac1" also begins "mac10-", but "mac1-" is not in the page.
    for (size_t i = 0; i < count; i += 2) page += "\"mac" + std::to_string(i) + "-\",";
    return page;
}

TEST(AppendHostRecords, RefusesAListOfMoreThan65536Records) {
    const HostInfo held{"10.9.9.9", "held-mac", "held", "kept"};
    struct Case {
        const char* what;
        std::string list_page;
        bool accepted;
        size_t records;
    };
    // The entry cut short brings two commas and the closing 0,0 one more, three of the four an
    // entry needs, so it does not count towards the limit.
    const Case cases[] = {
        {"65,536 entries", ListPage(65536), true, 65536},
        {"65,537 entries", ListPage(65537), false, 0},
        {"65,536 entries and one cut short", ListPage(65536, "(", "\"a\",\"b\","), true, 65536},
        // The declaration's own comma stands before the body: of 65,537
        // entries' worth of commas the body holds 65,536 complete entries.
        {"65,537 entries behind a comma in place of the parenthesis", ListPage(65537, ","), true,
         65536},
    };
    const std::string stations = StationPage(65537);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A record already in the list shows that new ones go behind it and that a refused page
        // leaves the list as it was, not partly filled.
        std::vector<HostInfo> hosts{held};
        EXPECT_EQ(AppendHostRecords(c.list_page, stations, &hosts), c.accepted);
        ASSERT_EQ(hosts.size(), 1 + c.records);
        EXPECT_EQ(hosts.front().strMac, held.strMac);
        // Nothing was appended, so the last record is the held one and the checks below do not
        // apply.
        if (c.records == 0) continue;
        const HostInfo& last = hosts.back();
        const std::string n = std::to_string(c.records - 1);
        EXPECT_EQ(last.strName, "pc" + n);
        EXPECT_EQ(last.strMac, "mac" + n);
        EXPECT_EQ(last.strIp, "10.0." + n);
        // Both sides are GBK bytes. In the accepted cases the last index is 65535, which is odd
        // and so missing from the station page.
        EXPECT_EQ(last.strType, (c.records - 1) % 2 == 0 ? kWireless : kUnknown);
    }
}

}  // namespace
}  // namespace wr745n::clients
