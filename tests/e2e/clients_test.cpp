// Attached hosts and the system log through the loaded module, against the
// emulated router.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "router_paths.h"
#include "router_test.h"

namespace wr745n::testing {
namespace {

using emulator::AttachedClient;
using emulator::Fault;
using emulator::RouterState;

// Connection kinds in code page 936: "wireless" and "unknown".
constexpr char kWireless[] = "\xCE\xDE\xCF\xDF";
constexpr char kUnknown[] = "\xCE\xB4\xD6\xAA";

using Host = std::tuple<std::string, std::string, std::string, std::string>;  // ip, mac, name, kind
// Flattens the records into tuples, which GoogleTest can compare and print as a whole. The order
// is ip, mac, name, kind, while the list page has name, mac, ip, lease.
std::vector<Host> Fields(const std::vector<HostInfo>& hosts) {
    std::vector<Host> fields;
    for (const HostInfo& host : hosts)
        fields.emplace_back(host.strIp, host.strMac, host.strName, host.strType);
    return fields;
}

// A record already in the list before the call. Finding it unchanged in front shows that
// GetHostList appends and does not clear, on failure too. Both constants must hold the same four
// values.
const HostInfo kHeld{"10.9.9.9", "AA-BB-CC-DD-EE-FF", "held", "kept"};
const Host kHeldFields{"10.9.9.9", "AA-BB-CC-DD-EE-FF", "held", "kept"};

// One wired client and two wireless ones, so that a single list shows both kinds. The name with a
// space and the "Permanent" lease are there to show their effect, or lack of one, on the records.
const std::vector<AttachedClient> kThreeClients = {
    {.name = "Office PC", .mac = "00-1A-2B-3C-4D-01", .ip = "192.168.1.100", .wireless = false},
    {.name = "Phone",
     .mac = "00-1A-2B-3C-4D-02",
     .ip = "192.168.1.101",
     .lease = "Permanent",
     .wireless = true},
    {.name = "Laptop", .mac = "00-1A-2B-3C-4D-03", .ip = "192.168.1.102", .wireless = true},
};

// A client list page with the router's two arrays; `entries` are the lines
// of the client array before its closing "0,0 );".
std::string ListPage(std::string_view entries) {
    // The second array matters because its marker bounds the entries. Its numbers stay the same
    // whatever `entries` holds: the test with 65,536 entries gets all of them back although a 2
    // stands here.
    std::string page = "<html>\n<script type=\"text/javascript\">\nvar DHCPDynList = new Array(\n";
    page += entries;
    page += "0,0 );\nvar DHCPDynPara = new Array(\n2,\n4,\n0,0 );\n</script>\n</html>\n";
    return page;
}

// Runs GetHostList and GetLog of the loaded module against the fixture's router. Tests either
// change the router's state and let it write its pages, or replace a page's text to get shapes the
// state cannot produce.
class ClientsTest : public RouterTest {
protected:
    // Replaces the whole client list, so clients set earlier do not remain.
    void SetClients(const std::vector<AttachedClient>& clients) {
        router->Mutate([&](RouterState& state) { state.clients = clients; });
    }
    // GetHostList onto a list that already holds kHeld.
    std::vector<HostInfo> HostsAfter(int* result, const std::string& password = kPassword) {
        // The call's return value goes out through `result`, which leaves the function's own
        // return for the list.
        std::vector<HostInfo> hosts = {kHeld};
        *result = plugin().GetHostList(kAddress, kUser, password, &hosts);
        return hosts;
    }
};

TEST_F(ClientsTest, ThreeClientsAreAppendedInTheRoutersOrderBehindHeldRecords) {
    SetClients(kThreeClients);
    int result = 0;
    const std::vector<HostInfo> hosts = HostsAfter(&result);
    EXPECT_EQ(result, 0);
    // The name's spaces are gone, as from every page text.
    EXPECT_EQ(Fields(hosts),
              (std::vector<Host>{kHeldFields,
                                 {"192.168.1.100", "00-1A-2B-3C-4D-01", "OfficePC", kUnknown},
                                 {"192.168.1.101", "00-1A-2B-3C-4D-02", "Phone", kWireless},
                                 {"192.168.1.102", "00-1A-2B-3C-4D-03", "Laptop", kWireless}}));
    // One request for each page, the list first and the stations second; a repeated or reordered
    // fetch fails here.
    EXPECT_EQ(Targets(), (std::vector<std::string>{kHostListPage, kStationPage}));
}

// Values are taken in fours by counting commas, quoted or not. The comma in "Guest,Room" makes 13
// values of 12: the second record takes values 5 to 7 as name, mac and ip, the third takes 9 to
// 11, and the last lease is left over as an incomplete entry.
TEST_F(ClientsTest, CommaInANameShiftsThatClientAndEveryLaterOne) {
    // The station page names only the first client and does not hold the
    // shifted text "PC-3".
    router->OverridePage(
        kStationPage,
        "<html>\n<script>\nvar hostList = new Array(\n\"00-1A-2B-3C-4D-01\", 5, 1200, 900,\n"
        "0,0 );\n</script>\n</html>\n");
    router->OverridePage(
        kHostListPage,
        ListPage("\"PC-1\", \"00-1A-2B-3C-4D-01\", \"192.168.1.100\", \"01:00:00\",\n"
                 "\"Guest,Room\", \"00-1A-2B-3C-4D-02\", \"192.168.1.101\", \"Permanent\",\n"
                 "\"PC-3\", \"00-1A-2B-3C-4D-03\", \"192.168.1.102\", \"03:00:00\",\n"));
    int result = 0;
    const std::vector<HostInfo> hosts = HostsAfter(&result);
    EXPECT_EQ(result, 0);
    // `"Guest` loses its last character like any value; of `Room"` nothing
    // follows its only quote, and an empty address occurs in every page.
    // The third client's lease never makes it into the body.
    EXPECT_EQ(Fields(hosts),
              (std::vector<Host>{kHeldFields,
                                 {"192.168.1.100", "00-1A-2B-3C-4D-01", "PC-1", kWireless},
                                 {"00-1A-2B-3C-4D-02", "", "Gues", kWireless},
                                 {"00-1A-2B-3C-4D-03", "PC-3", "Permanent", kUnknown}}));
}

// The kind comes from a plain, case-sensitive search for the address in the whole station page,
// not from reading its array. The client stays the same throughout; only the station page changes.
TEST_F(ClientsTest, WirelessWhereverTheStationPageHoldsTheAddress) {
    SetClients({{.name = "Tablet", .mac = "00-1A-2B-3C-4D-05", .ip = "192.168.1.105"}});
    struct Case {
        const char* what;
        std::string station_page;
        const char* kind;
    };
    const Case cases[] = {
        {"in the station list",
         "var hostList = new Array(\n\"00-1A-2B-3C-4D-05\", 5, 1, 1,\n0,0 );\n", kWireless},
        {"in a comment only",
         "<!-- last seen 00-1A-2B-3C-4D-05 -->\nvar hostList = new Array(\n0,0 );\n", kWireless},
        {"inside a longer text", "<p>x00-1A-2B-3C-4D-05y</p>\n", kWireless},
        {"in lower case", "var hostList = new Array(\n\"00-1a-2b-3c-4d-05\", 5, 1, 1,\n0,0 );\n",
         kUnknown},
        {"absent", "var hostList = new Array(\n\"00-1A-2B-3C-4D-06\", 5, 1, 1,\n0,0 );\n",
         kUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        router->OverridePage(kStationPage, c.station_page);
        // A new list for each case, as records from the case before would otherwise stay in front.
        std::vector<HostInfo> hosts;
        EXPECT_EQ(plugin().GetHostList(kAddress, kUser, kPassword, &hosts), 0);
        EXPECT_EQ(Fields(hosts),
                  (std::vector<Host>{{"192.168.1.105", "00-1A-2B-3C-4D-05", "Tablet", c.kind}}));
    }
}

// Phone and Laptop are wireless in the router's state, yet come out unknown. The station page only
// adds the kind, so its failure neither fails the call nor drops a host.
TEST_F(ClientsTest, StationPageThatFailsLeavesEveryKindUnknown) {
    SetClients(kThreeClients);
    router->SetFault(kStationPage, {.kind = Fault::Kind::Status, .status = 500});
    int result = -1;
    const std::vector<HostInfo> hosts = HostsAfter(&result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Fields(hosts),
              (std::vector<Host>{kHeldFields,
                                 {"192.168.1.100", "00-1A-2B-3C-4D-01", "OfficePC", kUnknown},
                                 {"192.168.1.101", "00-1A-2B-3C-4D-02", "Phone", kUnknown},
                                 {"192.168.1.102", "00-1A-2B-3C-4D-03", "Laptop", kUnknown}}));
}

// Whatever the list page holds, both pages are fetched, and nothing is
// appended unless a complete entry stands between the two arrays.
TEST_F(ClientsTest, ListPagesWithoutACompleteEntryAppendNothing) {
    // `list_page` and `fault` are both empty where the router's own page is wanted, as for refused
    // credentials.
    struct Case {
        const char* what;
        std::optional<std::string> list_page;  // else the emulator's, for no clients
        std::optional<Fault> fault;
        std::string password = kPassword;
        int result;
    };
    const std::string one_entry =
        "\"PC-1\", \"00-1A-2B-3C-4D-01\", \"192.168.1.100\", \"01:00:00\",\n";
    // The result separates two outcomes that append nothing alike: -1 when the list page cannot be
    // had or lacks its marker, 0 when the marker is there but no complete entry lies between it
    // and the second one. "Entry cut short" has two values of the four it needs.
    const Case cases[] = {
        {"no clients", std::nullopt, std::nullopt, kPassword, 0},
        {"entry cut short", ListPage("\"PC-1\", \"00-1A-2B-3C-4D-01\",\n"), std::nullopt, kPassword,
         0},
        {"without the list marker",
         "<html>\n<script>\nvar DHCPList = new Array(\n" + one_entry +
             "0,0 );\nvar DHCPDynPara = new Array(\n1,\n4,\n0,0 );\n</script>\n</html>\n",
         std::nullopt, kPassword, -1},
        {"without the second marker",
         "<html>\n<script>\nvar DHCPDynList = new Array(\n" + one_entry +
             "0,0 );\n</script>\n</html>\n",
         std::nullopt, kPassword, 0},
        {"second marker ahead of the list",
         "<html>\n<script>\nvar DHCPDynPara = new Array(\n1,\n4,\n0,0 );\nvar DHCPDynList = new "
         "Array(\n" +
             one_entry + "0,0 );\n</script>\n</html>\n",
         std::nullopt, kPassword, 0},
        {"list page 404", std::nullopt, Fault{.kind = Fault::Kind::Status, .status = 404},
         kPassword, -1},
        {"credentials refused", std::nullopt, std::nullopt, "wrong", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new router for each case: a page or fault set for one case must not reach the next,
        // and Targets() has to show this case's requests alone.
        StartRouter({});
        if (c.list_page) router->OverridePage(kHostListPage, *c.list_page);
        if (c.fault) router->SetFault(kHostListPage, *c.fault);
        int result = 7;
        const std::vector<HostInfo> hosts = HostsAfter(&result, c.password);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Fields(hosts), std::vector<Host>{kHeldFields});
        // The station page is asked for even after the list page has failed or the credentials
        // were refused.
        EXPECT_EQ(Targets(), (std::vector<std::string>{kHostListPage, kStationPage}));
    }
}

// No router leases more than a few thousand addresses: a list of more than
// 65,536 records is refused whole, after both pages were fetched.
TEST_F(ClientsTest, ListOfMoreThan65536RecordsIsRefused) {
    // Each line is one complete entry of 47 characters, so the pages run to about 3 MB. All
    // entries are identical, which also shows that repeated hosts are kept and not merged.
    const auto list_page = [](size_t entries) {
        std::string lines;
        for (size_t i = 0; i < entries; ++i)
            lines += "\"pc\", \"00-1A-2B-3C-4D-05\", \"192.168.1.9\", \"1\",\n";
        return ListPage(lines);
    };
    // The two sides of the limit: 65,536 entries are all appended, one more and none is, rather
    // than the list being cut at the limit. The record held before does not count towards it.
    const struct {
        size_t entries;
        int result;
        size_t appended;
    } cases[] = {{65536, 0, 65536}, {65537, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        StartRouter({});
        router->OverridePage(kHostListPage, list_page(c.entries));
        int result = 7;
        const std::vector<HostInfo> hosts = HostsAfter(&result);
        EXPECT_EQ(result, c.result);
        // The 1 is the held record. ASSERT stops here on a wrong size, before the ends of the list
        // are looked at.
        ASSERT_EQ(hosts.size(), 1 + c.appended);
        EXPECT_EQ(Fields({hosts.front()}), std::vector<Host>{kHeldFields});
        // Only the last record is compared, as all are alike. After a refusal the last one is the
        // held record, so there is nothing to compare.
        if (c.appended != 0) {
            EXPECT_EQ(Fields({hosts.back()}),
                      (std::vector<Host>{{"192.168.1.9", "00-1A-2B-3C-4D-05", "pc", kUnknown}}));
        }
        EXPECT_EQ(Targets(), (std::vector<std::string>{kHostListPage, kStationPage}));
    }
}

TEST_F(ClientsTest, LogIsTheArrayTextAsThePageHoldsIt) {
    router->Mutate([](RouterState& state) {
        state.log = {"1st day 00:00:05 DHCP INFO lease 192.168.1.100 granted",
                     "1st day 00:01:00 WAN NOTICE up"};
    });
    // Unlike the host list, the log replaces what the string held; the old text must not appear in
    // the result.
    std::string log = "previous text";
    EXPECT_EQ(plugin().GetLog(kAddress, kUser, kPassword, &log), 0);
    // The text runs from behind the opening bracket to just before the closing "0,0": line ends,
    // quotes and commas stay, spaces go. Hence the CRLF in front of the first entry and the comma
    // behind the last.
    EXPECT_EQ(log,
              "\r\n\"1stday00:00:05DHCPINFOlease192.168.1.100granted\",\r\n\"1stday00:01:"
              "00WANNOTICEup\",\r\n");
    EXPECT_EQ(Targets(), std::vector<std::string>{kLogPage});
}

// Each case serves a log page (or fails it) and reads the log onto a string
// that held text before.
TEST_F(ClientsTest, LogPageShapes) {
    const std::string kBefore = "previous text";
    const std::string exp_list = "var logExpList = new Array(\n0,\n7,\n2,\n1,\n0,0 );\n";
    // Puts the log array directly ahead of the second array, so that each case alone decides what
    // stands before that marker.
    const auto page = [&](std::string_view log_array, std::string_view after = "") {
        return "<html>\n<script type=\"text/javascript\">\n" + std::string(log_array) +
               std::string(after) + exp_list + "</script>\n</html>\n";
    };
    // `log` is the whole string expected afterwards: the old text where the call fails, the new
    // text, possibly empty, where it succeeds.
    struct Case {
        const char* what;
        std::optional<std::string> body;
        std::optional<Fault> fault;
        std::string password = kPassword;
        int result;
        std::string log;
    };
    // The log ends at the last semicolon ahead of the second array, so the one in "a;b" cuts
    // nothing off. With no such semicolon, or no second array, the result is 0 and an empty
    // string. Only a missing log array or a page that cannot be had gives -1, and then the string
    // is left alone.
    const Case cases[] = {
        {"two entries with quotes, commas and line ends",
         page("var logList = new Array(\n\"Jan 1, 00:00:05 DHCP \\\"lease\\\"\",\n\"Jan 1, "
              "00:01:00 WAN up\",\n0,0 );\n"),
         std::nullopt, kPassword, 0,
         "\r\n\"Jan1,00:00:05DHCP\\\"lease\\\"\",\r\n\"Jan1,00:01:00WANup\",\r\n"},
        {"semicolon inside an entry", page("var logList = new Array(\n\"a;b\",\n\"c\",\n0,0 );\n"),
         std::nullopt, kPassword, 0, "\r\n\"a;b\",\r\n\"c\",\r\n"},
        {"no entries", page("var logList = new Array(\n0,0 );\n"), std::nullopt, kPassword, 0,
         "\r\n"},
        {"closing on the declaration's line", page("var logList = new Array(0,0 );\n"),
         std::nullopt, kPassword, 0, ""},
        {"no semicolon before the second array", page("var logList = new Array(\n\"a\",\n0,0 )\n"),
         std::nullopt, kPassword, 0, ""},
        {"without the second array",
         "<html>\n<script>\nvar logList = new Array(\n\"a\",\n0,0 );\n</script>\n</html>\n",
         std::nullopt, kPassword, 0, ""},
        {"without the log array", page("var logLines = new Array(\n\"a\",\n0,0 );\n"), std::nullopt,
         kPassword, -1, kBefore},
        {"page 404", std::nullopt, Fault{.kind = Fault::Kind::Status, .status = 404}, kPassword, -1,
         kBefore},
        {"credentials refused", std::nullopt, std::nullopt, "wrong", -1, kBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRouter({});
        if (c.body) router->OverridePage(kLogPage, *c.body);
        if (c.fault) router->SetFault(kLogPage, *c.fault);
        // Set again for each case, so that an untouched string can be told from an emptied one.
        std::string log = kBefore;
        EXPECT_EQ(plugin().GetLog(kAddress, kUser, c.password, &log), c.result);
        EXPECT_EQ(log, c.log);
        // A single request even on failure: neither a 404 nor refused credentials lead to a second
        // try.
        EXPECT_EQ(Targets(), std::vector<std::string>{kLogPage});
    }
}

}  // namespace
}  // namespace wr745n::testing
