#include "backup/backup_document.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "backup/settings_table.h"
#include "core/control_characters.h"
#include "core/quoted_text.h"
#include "core/router_names.h"
#include "core/usage_error.h"
#include "core/wireless_key.h"
#include "input/operator_file.h"
#include "input/secret_sources.h"
#include "output/json_writer.h"
#include "output/report_output.h"

namespace wr745n::ctl {

namespace {

using Json = nlohmann::ordered_json;

// A document the reader refuses although the library would take it.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `text` as one JSON value, refusing nesting deeper than kMaxJsonDepth and
// an object that names a member twice, which the library would take (the
// later value winning) and a restore then read otherwise than the person
// who wrote the file. Throws Refused or the library's exception.
Json ParseStrictly(const std::string& text) {
    std::vector<std::set<std::string>> members;  // of every object open
    const auto check = [&members](int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // `depth` counts the objects and arrays around this one.
                if (depth >= kMaxJsonDepth) {
                    throw Refused("nested deeper than " + std::to_string(kMaxJsonDepth) +
                                  " levels");
                }
                if (event == Json::parse_event_t::object_start) members.emplace_back();
                break;
            case Json::parse_event_t::key:
                if (!members.back().insert(parsed.get<std::string>()).second) {
                    throw Refused("the member \"" + parsed.get<std::string>() +
                                  "\" is named twice in one object");
                }
                break;
            case Json::parse_event_t::object_end:
                members.pop_back();
                break;
            default:
                break;
        }
        return true;
    };
    return Json::parse(text, check);
}

// Reads members of the document, naming the file and the member in every
// complaint.
class BackupReader {
public:
    explicit BackupReader(std::string path) : path_(std::move(path)) {}

    [[noreturn]] void Refuse(const std::string& member, const std::string& why) const {
        throw UsageError("backup file " + path_ + ": " +
                         (member.empty() ? why : "member \"" + member + "\": " + why));
    }

    // The member `key` of `object`; `name` is how messages call it.
    const Json& Member(const Json& object, const std::string& name, const std::string& key,
                       bool (Json::*is_kind)() const noexcept, const char* expected) const {
        const auto found = object.find(key);
        if (found == object.end()) Refuse(name, "missing");
        if (!((*found).*is_kind)()) Refuse(name, std::string("expected ") + expected);
        return *found;
    }

    // One member of a setting into `settings`.
    void Read(const Json& section, const std::string& section_name, const BackupMember& member,
              RouterSettings& settings) const {
        const std::string name = section_name + "." + member.name.key;
        switch (member.kind) {
            case MemberKind::Flag:
                settings.*std::get<bool RouterSettings::*>(member.field) =
                    Member(section, name, member.name.key, &Json::is_boolean, "true or false")
                        .get<bool>();
                break;
            case MemberKind::Text: {
                const std::string text = Text(section, name, member.name.key);
                if (member.quoted) {
                    const std::string comma = QuotedTextProblem(text);
                    if (!comma.empty()) Refuse(name, comma);
                }
                settings.*std::get<std::string RouterSettings::*>(member.field) = Gbk(text, name);
                break;
            }
            case MemberKind::Channel:
                settings.*std::get<int RouterSettings::*>(member.field) =
                    WholeNumber(section, name, member.name.key, 0, 255);
                break;
            case MemberKind::SecurityMode: {
                const std::string mode = Text(section, name, member.name.key);
                const std::optional<int> number = kSecurityModes.Number(mode);
                if (!number && mode != "unknown") {
                    Refuse(name, "expected " + kSecurityModes.Choices() + " or unknown");
                }
                settings.*std::get<int RouterSettings::*>(member.field) = number.value_or(-1);
                break;
            }
            case MemberKind::ConnectionType: {
                const std::string type = Text(section, name, member.name.key);
                const int number = WanTypeNumber(type);
                if (number < 0 && type != "unknown") {
                    Refuse(name, "expected " + kConnectionTypes.Choices() + " or unknown");
                }
                settings.*std::get<int RouterSettings::*>(member.field) = number;
                break;
            }
        }
    }

    // A text member, which no control character may stand in: the router
    // would take it as part of the text.
    std::string Text(const Json& section, const std::string& name, const char* key) const {
        std::string text =
            Member(section, name, key, &Json::is_string, "a text").get<std::string>();
        const std::string control = ControlCharacterProblem(text);
        if (!control.empty()) Refuse(name, control);
        return text;
    }

private:
    // A text in the router's code page.
    std::string Gbk(const std::string& utf8, const std::string& name) const {
        std::string gbk;
        if (!Utf8ToGbk(utf8, &gbk)) {
            Refuse(name, "holds characters the router's code page cannot write");
        }
        return gbk;
    }

    // Any JSON number of a whole value, written 6, 6.0 or 6e0 alike.
    int WholeNumber(const Json& section, const std::string& name, const char* key, int low,
                    int high) const {
        const double number =
            Member(section, name, key, &Json::is_number, "a whole number").get<double>();
        if (number != std::floor(number) || number < low || number > high) {
            Refuse(name, "expected a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high));
        }
        return static_cast<int>(number);
    }

    std::string path_;
};

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError("cannot read the backup file " + path + ": check its path");
    std::string text;
    char buffer[4096];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(file.gcount()));
        if (text.size() > kMaxBackupBytes) {
            throw UsageError("the backup file " + path + " is larger than " +
                             std::to_string(kMaxBackupBytes / 1024) +
                             " KiB: it is no backup of this tool");
        }
    }
    if (file.bad()) throw UsageError("cannot read the backup file " + path);
    return text;
}

void WriteMember(JsonWriter& json, const BackupMember& member, const RouterSettings& s) {
    json.Key(member.name.key);
    switch (member.kind) {
        case MemberKind::Flag:
            json.Bool(s.*std::get<bool RouterSettings::*>(member.field));
            break;
        case MemberKind::Text:
            json.String(GbkToUtf8(s.*std::get<std::string RouterSettings::*>(member.field)));
            break;
        case MemberKind::Channel:
            json.Number(static_cast<long long>(s.*std::get<int RouterSettings::*>(member.field)));
            break;
        case MemberKind::SecurityMode:
            json.String(SecurityModeName(s.*std::get<int RouterSettings::*>(member.field)));
            break;
        case MemberKind::ConnectionType: {
            const std::string type = WanTypeName(s.*std::get<int RouterSettings::*>(member.field));
            json.String(type.empty() ? "unknown" : type);
            break;
        }
    }
}

}  // namespace

std::string BackupJson(const std::string& address, const RouterSettings& s,
                       const std::string& taken_at) {
    JsonWriter json;
    json.BeginObject();
    AddJsonRouterHead(json, address, "backup", true);
    json.Key("taken_at");
    json.String(taken_at);
    json.Key("note");
    json.String(kBackupNote);

    json.Key("device");
    json.BeginObject();
    json.Key("model");
    json.String(s.model);
    json.Key("firmware");
    json.String(s.firmware);
    json.Key("hardware");
    json.String(s.hardware);
    json.EndObject();

    // The settings' members, each section an object of its own.
    std::string_view section;
    for (const SettingDef& setting : AllSettings()) {
        if (setting.section != section) {
            if (!section.empty()) json.EndObject();
            section = setting.section;
            json.Key(section);
            json.BeginObject();
        }
        for (const BackupMember& member : setting.members) WriteMember(json, member, s);
    }
    json.EndObject();

    // What a restore will not write back, and why, in the order it would go
    // through them.
    json.Key("not_restorable");
    json.BeginArray();
    for (const Setting setting : RestoreOrder(s)) {
        const SettingDef& def = SettingOf(setting);
        const std::string why = def.why_not_restorable(s, s);
        if (why.empty()) continue;
        json.BeginObject();
        json.Key("setting");
        json.String(def.key);
        json.Key("reason");
        json.String(why);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.text() + '\n';
}

RouterSettings ParseBackup(const std::string& text, const std::string& path) {
    const BackupReader reader(path);
    Json document;
    try {
        document = ParseStrictly(text);
    } catch (const Refused& error) {
        reader.Refuse("", error.what());
    } catch (const Json::exception& error) {
        // The library's words, without the number it files them under.
        const std::string_view what = error.what();
        const size_t words = what.find("] ");
        reader.Refuse(
            "", "not JSON: " +
                    std::string(words == std::string_view::npos ? what : what.substr(words + 2)));
    }
    if (!document.is_object()) reader.Refuse("", "not a backup document");
    const auto command = document.find("command");
    const auto version = document.find("version");
    if (command == document.end() || *command != "backup" || version == document.end() ||
        !version->is_number() || version->get<double>() != 1) {
        reader.Refuse("", "not a backup document of version 1 (\"command\": \"backup\")");
    }
    RouterSettings settings;
    for (const SettingDef& setting : AllSettings()) {
        const Json& section = reader.Member(document, setting.section, setting.section,
                                            &Json::is_object, "an object");
        for (const BackupMember& member : setting.members) {
            reader.Read(section, setting.section, member, settings);
        }
    }
    // A key that would be sent must be one the router and its clients take.
    if (KeyKindOf(settings.security) == KeyKind::PreShared) {
        const std::string rule = BrokenKeyRule(settings.key, KeyKind::PreShared);
        if (!rule.empty()) reader.Refuse("wireless.key", "the key breaks the rule: " + rule);
    }
    // Which router it was taken from, to tell another router's backup.
    settings.address = reader.Text(document, "address", "address");
    const Json& device = reader.Member(document, "device", "device", &Json::is_object, "an object");
    settings.model = reader.Text(device, "device.model", "model");
    settings.firmware = reader.Text(device, "device.firmware", "firmware");
    settings.hardware = reader.Text(device, "device.hardware", "hardware");
    return settings;
}

RouterSettings ReadBackupFile(const std::string& path) {
    // Whoever may change the file, or put another in its place, decides
    // what is written to the router.
    CheckOperatorFile(path, "the backup file");
    WarnIfOthersMayRead(path);
    return ParseBackup(ReadWholeFile(path), path);
}

std::string BackupFileIn(const std::string& directory, const std::string& address) {
    // The address rule leaves no '/' in an address.
    return (std::filesystem::path(directory) / (address + ".json")).string();
}

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace wr745n::ctl
