// How much heap one call holds at its peak when the router's pages come
// close to the page limit: the body as received and its page text should be
// all, with no third copy and no room grown past what the page needs. Each
// export is called through dlopen against the emulator, whose page is the
// router's own behind a filler of router-like lines; the figure is the
// calling thread's peak above what it held before the call.
//
// Usage: call_heap_peak [--module PATH]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "common/charset.h"
#include "common/http_limits.h"
#include "http/page_text.h"
#include "plugin.h"
#include "private_network.h"
#include "router_like_body.h"
#include "router_paths.h"
#include "wr745n_emulator/emulator.h"

namespace {

using wr745n::emulator::Fault;
using wr745n::testing::Plugin;

const std::string kAddress = "127.0.0.1";
const std::string kUser = "admin";
const std::string kPassword = "admin";
// Room for the router's own page behind the filler, within the limit.
constexpr size_t kPageRoom = 64 * 1024;
constexpr double kMiB = 1024.0 * 1024.0;

struct Case {
    const char* what;
    std::vector<const char*> paths;  // pages replaced, each by a page as large
    std::function<std::string(const std::string& page)> shape;  // the router's page, made large
    std::function<int(Plugin&)> call;
    bool chunked = false;     // sent without a length
    bool router_like = true;  // one page of the router's kind: the figure with a target
    size_t huge_body = 0;     // instead: this many bytes of filler, no length, no array
};

std::string Padded(const std::string& page) {
    return wr745n::bench::RouterLikeFiller(wr745n::kMaxPageBytes - kPageRoom) + page;
}

// The same in UTF-8: the filler converted and cut at a line end to fit.
std::string PaddedUtf8(const std::string& page) {
    const size_t room = wr745n::kMaxPageBytes - kPageRoom;
    std::string body =
        "<meta charset=utf-8>\n" +
        wr745n::ConvertCharset(wr745n::bench::RouterLikeFiller(room), "GBK", "UTF-8");
    body.resize(body.rfind('\n', room) + 1);
    return body + wr745n::ConvertCharset(page, "GBK", "UTF-8");
}

// Line feeds only, then the page: the page text is twice the body.
std::string LineFeeds(const std::string& page) {
    return std::string(wr745n::kMaxPageBytes - kPageRoom, '\n') + page;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    if (!wr745n::sandbox::EnterPrivateNetwork(&error)) {
        std::fprintf(stderr, "call_heap_peak: cannot enter a private network: %s\n", error.c_str());
        return 1;
    }
    std::string module = WR745N_MODULE_PATH;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--module") == 0) module = argv[i + 1];
    }
    wr745n::emulator::Emulator router;
    if (!router.Start(&error)) {
        std::fprintf(stderr, "call_heap_peak: emulator: %s\n", error.c_str());
        return 1;
    }
    Plugin plugin(module.c_str());

    using wr745n::testing::kNetworkPage;
    const auto ssid = [](Plugin& p) {
        std::string name;
        return p.GetWifiSSID(kAddress, kUser, kPassword, &name);
    };
    const auto channel = [](Plugin& p) {
        int value = 0;
        return p.GetWifiChannel(kAddress, kUser, kPassword, &value);
    };
    const auto account = [](Plugin& p) {
        std::string name, password;
        return p.GetRouteAccount(kAddress, kUser, kPassword, &name, &password);
    };
    const auto hosts = [](Plugin& p) {
        std::vector<HostInfo> list;
        return p.GetHostList(kAddress, kUser, kPassword, &list);
    };
    const Case cases[] = {
        {"GetWifiSSID, length announced", {kNetworkPage}, Padded, ssid},
        {"GetWifiChannel, length announced", {kNetworkPage}, Padded, channel},
        {"GetRouteAccount, length announced", {wr745n::testing::kPppoePage}, Padded, account},
        {"GetWifiSSID, UTF-8 page", {kNetworkPage}, PaddedUtf8, ssid},
        {"GetWifiSSID, no length (chunked)", {kNetworkPage}, Padded, ssid, true},
        {"GetWifiSSID, no length, no array",
         {kNetworkPage},
         Padded,
         ssid,
         false,
         true,
         wr745n::kMaxPageBytes - 4096},
        {"GetWifiSSID, line feeds only", {kNetworkPage}, LineFeeds, ssid, false, false},
        {"GetHostList, two pages",
         {wr745n::testing::kHostListPage, wr745n::testing::kStationPage},
         Padded,
         hosts,
         false,
         false},
    };

    const double limit = static_cast<double>(wr745n::kMaxPageBytes);
    std::printf("%-36s %9s %9s %9s %10s\n", "call (pages near the 16 MiB limit)", "peak_MiB",
                "x_limit", "pages_MiB", "x_pages");
    double worst_single = 0.0;
    for (const Case& c : cases) {
        router.ClearFaults();
        // Body and page text of every page the call reads, side by side.
        double pages = 0.0;
        for (const char* path : c.paths) {
            if (c.huge_body > 0) {
                Fault huge{Fault::Kind::HugeBody};
                huge.size = c.huge_body;
                router.SetFault(path, huge);
                continue;
            }
            const std::string body = c.shape(*router.RenderPage(path));
            pages += static_cast<double>(body.size() + wr745n::BuildPageText(body).size());
            router.OverridePage(path, body);
            if (c.chunked) router.SetFault(path, Fault{Fault::Kind::Chunked});
        }
        // A page without the array fails the call, as it should.
        const int expected = c.huge_body > 0 ? -1 : 0;
        if (c.call(plugin) != expected) {
            std::fprintf(stderr, "call_heap_peak: %s failed\n", c.what);
            return 1;
        }
        wr745n::bench::ResetHeapPeakOnThisThread();
        const int result = c.call(plugin);
        const double peak = static_cast<double>(wr745n::bench::HeapPeakOnThisThread());
        if (result != expected) {
            std::fprintf(stderr, "call_heap_peak: %s failed\n", c.what);
            return 1;
        }
        if (pages > 0) {
            std::printf("%-36s %9.1f %9.2f %9.1f %10.2f\n", c.what, peak / kMiB, peak / limit,
                        pages / kMiB, peak / pages);
        } else {
            std::printf("%-36s %9.1f %9.2f %9s %10s\n", c.what, peak / kMiB, peak / limit, "-",
                        "-");
        }
        if (c.router_like) worst_single = std::max(worst_single, peak / limit);
    }
    std::printf(
        "(peak_MiB: the calling thread's most heap held during the call above what it held\n"
        " before; x_limit: that over the 16 MiB page limit; pages_MiB: the bodies and page\n"
        " texts of the pages the call reads, side by side; x_pages: the peak over them)\n");
    std::printf("summary: worst one-page call of router-like pages %.2f x the page limit\n",
                worst_single);
    return 0;
}
