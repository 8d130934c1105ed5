// Writes the fuzz targets' seed inputs from the pages the emulated router
// serves, in a range of states: every encryption mode, the radio off, each
// WAN type, clients whose names hold spaces and commas, a log with
// semicolons in it, and pages switched to UTF-8; and the emulator's state
// files of those states.
//
//   fuzz-seeds OUTPUT_DIR   writes OUTPUT_DIR/<target>/<seed>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "http/page_text.h"
#include "router_paths.h"
#include "seed_file.h"
#include "wr745n_emulator/emulator.h"
#include "wr745n_emulator/state_json.h"

namespace {

namespace fs = std::filesystem;
using wr745n::emulator::AttachedClient;
using wr745n::emulator::Emulator;
using wr745n::emulator::RouterState;

using wr745n::testing::kHostListPage;
using wr745n::testing::kLogPage;
using wr745n::testing::kNetworkPage;
using wr745n::testing::kPppoePage;
using wr745n::testing::kSecurityPage;
using wr745n::testing::kStartPage;
using wr745n::testing::kStationPage;
using wr745n::testing::kStatusPage;

// A variant is an edit applied to a new emulator's state, not a full state, so whatever change
// leaves alone keeps its default. The name becomes a file name or its prefix and must be unique,
// or a later variant would overwrite the seeds of an earlier one.
struct Variant {
    std::string name;
    std::function<void(RouterState&)> change;
    bool utf8 = false;
};

std::vector<Variant> Variants() {
    std::vector<Variant> variants = {{"default", [](RouterState&) {}}};
    for (int mode = 0; mode <= 4; ++mode) {
        // mode is captured by value because the function runs after this loop has ended. The WEP
        // key is set in every mode, but the form seed uses it in mode 1 only.
        variants.push_back({"mode" + std::to_string(mode), [mode](RouterState& state) {
                                state.encryption_mode = mode;
                                state.wep_key = "0123456789";
                            }});
    }
    variants.push_back({"radio-off", [](RouterState& state) {
                            state.wifi_enabled = false;
                            state.channel = 13;
                            state.ssid = "Guest Net, 2nd";
                        }});
    variants.push_back({"static", [](RouterState& state) {
                            state.wan_type = 1;
                            state.wan_link_up = false;
                            state.dns2 = "0.0.0.0";
                        }});
    variants.push_back({"pppoe", [](RouterState& state) {
                            state.wan_type = 2;
                            state.pppoe_account = "name,with@comma";
                            state.pppoe_password = "p\"w d";
                        }});
    variants.push_back(
        {"clients", [](RouterState& state) {
             // The assignment replaces the emulator's whole default client list, so the pages show
             // these three entries and no others.
             state.clients = {
                 {"laptop", "00-1A-2B-3C-4D-5E", "192.168.1.100", "01:00:00", true},
                 {"my pc, old", "00-1A-2B-3C-4D-5F", "192.168.1.101", "00:10:00", false},
                 {"phone", "00-1A-2B-3C-4D-60", "192.168.1.102", "23:59:59", true},
             };
             // The log cut ends by the last semicolon ahead of the second array. Semicolons inside
             // an entry check that an earlier one is not taken for it.
             state.log = {"DHCP: assigned 192.168.1.100", "PPP; link up; ok",
                          "WAN \"down\", retry"};
         }});
    variants.push_back(
        {"utf8",
         [](RouterState& state) {
             state.ssid = "\xE6\x97\xA0\xE7\xBA\xBF";  // two Chinese characters
             // The space after \xA2 is part of the name and also ends the escape: a hex escape
             // takes every hex digit that follows, so an a directly behind it would be read as a
             // third digit.
             state.clients = {{"\xE5\xAE\xA2 a", "00-1A-2B-3C-4D-61", "192.168.1.9"}};
             state.log = {"\xE6\x97\xA5\xE5\xBF\x97"};
         },
         true});
    return variants;
}

void WriteSeeds(wr745n::fuzz::SeedWriter& seeds) {
    const char* pages[] = {kStartPage, kStatusPage,   kNetworkPage, kSecurityPage,
                           kPppoePage, kHostListPage, kStationPage, kLogPage};

    for (const Variant& variant : Variants()) {
        // A new emulator for each variant keeps one variant's changes and UTF-8 switches out of
        // the next.
        Emulator emulator;
        RouterState state = emulator.State();
        variant.change(state);
        emulator.SetState(state);
        if (variant.utf8) {
            for (const char* page : pages) emulator.SetPageUtf8(page, true);
        }
        // Gives the page as BuildPageText leaves it, without spaces and with CR LF line ends, for
        // the targets that read built text; nullopt when the emulator renders no such page.
        const auto text = [&](const char* page) -> std::optional<std::string> {
            const std::optional<std::string> body = emulator.RenderPage(page);
            if (!body) return std::nullopt;
            return wr745n::BuildPageText(*body);
        };

        for (const char* page : pages) {
            const std::optional<std::string> body = emulator.RenderPage(page);
            if (!body) continue;
            const std::string file = fs::path(page).stem().string();
            // These seeds are the raw bodies, because the page_text target calls BuildPageText
            // itself. A page path that ends in a slash has an empty stem and is named start
            // instead.
            seeds.Write("page_text", variant.name + "-" + (file.empty() ? "start" : file), *body);
        }
        for (const char* page : {kStatusPage, kNetworkPage, kSecurityPage, kPppoePage}) {
            if (const auto page_text = text(page)) {
                seeds.Write("array_scan", variant.name + "-" + fs::path(page).stem().string(),
                            *page_text);
            }
        }
        if (const auto security = text(kSecurityPage)) {
            seeds.Write("encryption_mode", variant.name, *security);
        }
        const auto list = text(kHostListPage);
        const auto stations = text(kStationPage);
        // One NUL separates the two texts. Without a station page the second is empty but the NUL
        // stays; without a host list no seed is written.
        if (list) seeds.Write("host_list", variant.name, *list + '\0' + stations.value_or(""));
        if (const auto log = text(kLogPage)) seeds.Write("log_cut", variant.name, *log);

        // Form values as the router holds them, then channel, mode and on/off.
        std::string numbers(6, '\0');
        // Bytes 1 to 3 stay zero. The radio-off variant, with channel 13, starts with the bytes
        // 13, 0, 0, 0 and ends with a 0 for the radio.
        numbers[0] = static_cast<char>(state.channel);
        numbers[4] = static_cast<char>(state.encryption_mode);
        numbers[5] = state.wifi_enabled ? 1 : 0;
        const std::string key = state.encryption_mode == 1 ? state.wep_key : state.passphrase;
        std::string values;
        for (const std::string& value :
             {state.ssid, key, state.wan_ip, state.wan_mask, state.wan_gateway, state.dns1,
              state.dns2, state.pppoe_account, state.pppoe_password}) {
            // Every value gets its NUL, the last and any empty one too, so there are always nine
            // and a value's position tells which it is. A key left empty still holds the second
            // place.
            values += value;
            values += '\0';
        }
        // The numbers can be zero bytes, which look just like the separators, so they follow the
        // nine texts as a block of fixed size and are told apart by position.
        seeds.Write("form", variant.name, values + numbers);

        // The state as --dump-state writes it and --state reads it.
        seeds.Write("state_file", variant.name, wr745n::emulator::StateToJson(state));
    }
}

}  // namespace

// Eleven variants with up to 17 seeds each, eight of them raw pages and four array scans, give at
// most 187.
int main(int argc, char** argv) { return wr745n::fuzz::SeedMain(argc, argv, "seeds", WriteSeeds); }
