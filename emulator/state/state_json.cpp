/*
 * Converts a RouterState to JSON text and back, with one table of settings per record type driving
 * both directions. Text is held as GBK bytes and written as UTF-8. Writing walks the tables, then
 * adds the clients and the log. Reading sends each key through the same tables into a copy of the
 * caller's state. The first refused value is thrown as a KeyFault from whatever depth it sits at,
 * and ReadStateJson turns it into one error line and leaves the state as it was.
 */
#include "wr745n_emulator/state_json.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <variant>

#include "gbk_text.h"

namespace wr745n::emulator {
namespace {

// Ordered, so that a dump lists the settings as RouterState does.
using Json = nlohmann::ordered_json;

// One setting of a record: its key, where it lives and, for a number, the
// values that the router's pages and forms know.
template <class Record>
struct Setting {
    const char* key;
    // The kind of member pointer held here selects the Written and ReadValue overloads, so a
    // further field type needs one of each.
    std::variant<std::string Record::*, bool Record::*, int Record::*> member;
    // Both ends are allowed values. They are checked on reading only, and only for int members.
    int low = 0;
    int high = 0;
};

// The order here is the order of the keys in a dump. An int entry left without a range would
// accept nothing but 0.
const Setting<RouterState> kRouterSettings[] = {
    {"model", &RouterState::model},
    {"firmware", &RouterState::firmware},
    {"hardware", &RouterState::hardware},
    {"wifi_enabled", &RouterState::wifi_enabled},
    {"ssid", &RouterState::ssid},
    {"channel", &RouterState::channel, 0, 13},
    {"encryption_mode", &RouterState::encryption_mode, 0, 4},
    {"passphrase", &RouterState::passphrase},
    {"wep_key", &RouterState::wep_key},
    {"wan_link_up", &RouterState::wan_link_up},
    {"wan_type", &RouterState::wan_type, 0, 2},
    {"wan_ip", &RouterState::wan_ip},
    {"wan_mask", &RouterState::wan_mask},
    {"wan_gateway", &RouterState::wan_gateway},
    {"dns1", &RouterState::dns1},
    {"dns2", &RouterState::dns2},
    {"pppoe_account", &RouterState::pppoe_account},
    {"pppoe_password", &RouterState::pppoe_password},
};

const Setting<AttachedClient> kClientSettings[] = {
    {"name", &AttachedClient::name},
    {"mac", &AttachedClient::mac},
    {"ip", &AttachedClient::ip},
    {"lease", &AttachedClient::lease},
    {"wireless", &AttachedClient::wireless},
};

// The lists, after the settings.
constexpr std::string_view kClientsKey = "clients";
constexpr std::string_view kLogKey = "log";

// A key whose value is refused; caught in ReadStateJson.
struct KeyFault {
    // The full place of the value, such as clients[2].mac for the third client.
    std::string key;
    std::string problem;
};

Json Written(const std::string& bytes) { return GbkToUtf8(bytes); }
Json Written(bool flag) { return flag; }
Json Written(int number) { return number; }

template <class Record, size_t N>
Json WriteSettings(const Record& record, const Setting<Record> (&settings)[N]) {
    Json object = Json::object();
    for (const auto& setting : settings) {
        // The lambda is compiled once per kind of member pointer, so record.*member has its real
        // type and overload resolution picks the conversion.
        std::visit([&](auto member) { object[setting.key] = Written(record.*member); },
                   setting.member);
    }
    return object;
}

std::string ReadText(const Json& value, const std::string& key) {
    if (!value.is_string()) throw KeyFault{key, "expected a string"};
    auto gbk = Utf8ToGbk(value.get_ref<const Json::string_t&>());
    // The value is refused rather than altered, so no text enters the state with characters
    // swapped or dropped.
    if (!gbk) throw KeyFault{key, "holds a character that GBK lacks"};
    return std::move(*gbk);
}

// Gives nullopt for anything not parsed as an integer; 6.0 is held as a floating-point number and
// is refused just as 6.5 is.
std::optional<int64_t> WholeNumber(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        // The cast below would turn a larger value negative: 18446744073709551615 would become -1.
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return static_cast<int64_t>(number);
    }
    // True for unsigned numbers as well, so this test has to come after the unsigned one.
    if (value.is_number_integer()) return value.get<int64_t>();
    return std::nullopt;
}

template <class Record>
void ReadValue(const Json& value, const std::string& key, const Setting<Record>&,
               std::string& text) {
    text = ReadText(value, key);
}

template <class Record>
void ReadValue(const Json& value, const std::string& key, const Setting<Record>&, bool& flag) {
    if (!value.is_boolean()) throw KeyFault{key, "expected true or false"};
    flag = value.get<bool>();
}

template <class Record>
void ReadValue(const Json& value, const std::string& key, const Setting<Record>& setting,
               int& number) {
    const auto whole = WholeNumber(value);
    // Compared in 64 bits before narrowing. Cut to 32 bits first, 4294967302 would become 6 and
    // pass as a channel.
    if (!whole || *whole < setting.low || *whole > setting.high) {
        throw KeyFault{key, "expected a whole number from " + std::to_string(setting.low) + " to " +
                                std::to_string(setting.high)};
    }
    number = static_cast<int>(*whole);
}

// Reads the settings of `object` into `record`; `prefix` leads every key
// named in a fault. False for a key that is no setting.
template <class Record, size_t N>
bool ReadSetting(const std::string& key, const Json& value, const std::string& prefix,
                 Record& record, const Setting<Record> (&settings)[N]) {
    for (const auto& setting : settings) {
        if (key != setting.key) continue;
        // The prefix serves only the fault's text; the lookup above uses the bare key, such as
        // mac, while a fault names clients[0].mac.
        std::visit([&](auto member) { ReadValue(value, prefix + key, setting, record.*member); },
                   setting.member);
        // Says that the key is known. A bad value leaves by exception, so false never stands for
        // one.
        return true;
    }
    return false;
}

const Json& ExpectArray(const Json& value, std::string_view key) {
    // nlohmann would also iterate an object or a lone value, so a wrong type has to be caught
    // before the caller's loop.
    if (!value.is_array()) throw KeyFault{std::string(key), "expected a list"};
    return value;
}

std::vector<AttachedClient> ReadClients(const Json& value) {
    std::vector<AttachedClient> clients;
    for (const Json& item : ExpectArray(value, kClientsKey)) {
        // Earlier items have all been added by now, so the size of the list is the index of this
        // one.
        const std::string prefix =
            std::string(kClientsKey) + "[" + std::to_string(clients.size()) + "]";
        if (!item.is_object()) throw KeyFault{prefix, "expected an object"};
        // Made anew for each item, so a field left out keeps its default and takes nothing from
        // the client before it.
        AttachedClient client;
        for (const auto& [key, field] : item.items()) {
            if (!ReadSetting(key, field, prefix + ".", client, kClientSettings))
                throw KeyFault{prefix + "." + key, "no such setting"};
        }
        clients.push_back(std::move(client));
    }
    return clients;
}

std::vector<std::string> ReadLog(const Json& value) {
    std::vector<std::string> log;
    for (const Json& item : ExpectArray(value, kLogKey)) {
        log.push_back(
            ReadText(item, std::string(kLogKey) + "[" + std::to_string(log.size()) + "]"));
    }
    return log;
}

// nlohmann's message without its "[json.exception...] " lead.
std::string ParseProblem(const nlohmann::json::exception& error) {
    std::string message = error.what();
    const auto lead_end = message.find("] ");
    if (lead_end != std::string::npos) message.erase(0, lead_end + 2);
    return message;
}

}  // namespace

std::string StateToJson(const RouterState& state) {
    Json json = WriteSettings(state, kRouterSettings);
    Json clients = Json::array();
    for (const auto& client : state.clients)
        clients.push_back(WriteSettings(client, kClientSettings));
    json[kClientsKey] = std::move(clients);
    Json log = Json::array();
    for (const auto& entry : state.log) log.push_back(Written(entry));
    json[kLogKey] = std::move(log);
    return json.dump(2) + "\n";
}

// Merges into `state`: a top-level key that is left out keeps its value, so {"channel": 6} changes
// the channel alone. A given list replaces the old one whole. `error` is written on failure only
// and must then point to a string.
bool ReadStateJson(std::string_view json, RouterState& state, std::string* error) {
    Json document;
    try {
        document = Json::parse(json);
    } catch (const nlohmann::json::exception& parse_error) {
        // A syntax error, and also a number too large for a double
        // (out_of_range), which would otherwise end the program.
        *error = "not JSON: " + ParseProblem(parse_error);
        return false;
    }
    if (!document.is_object()) {
        *error = "expected one JSON object";
        return false;
    }
    // Settings are read into a copy, because a fault at a later key must not leave the earlier
    // ones applied.
    RouterState read = state;
    try {
        for (const auto& [key, value] : document.items()) {
            if (key == kClientsKey) {
                read.clients = ReadClients(value);
            } else if (key == kLogKey) {
                read.log = ReadLog(value);
            } else if (!ReadSetting(key, value, "", read, kRouterSettings)) {
                // An unknown key refuses the document, so a misspelt setting is reported instead
                // of being passed over.
                throw KeyFault{key, "no such setting"};
            }
        }
    } catch (const KeyFault& fault) {
        // Quoted as a JSON string, so that a key holding a line feed or a
        // quote still makes one line that names it exactly.
        *error = "key " + Json(fault.key).dump(-1, ' ', false, Json::error_handler_t::replace) +
                 ": " + fault.problem;
        return false;
    }
    state = std::move(read);
    return true;
}

}  // namespace wr745n::emulator
