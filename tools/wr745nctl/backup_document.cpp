/*
 * Turns a router's settings into a JSON backup, and a JSON backup into settings again. BackupJson
 * and ReadBackupFile have to agree: they share the field constants for member names, and setting
 * texts go from GBK to UTF-8 on the way out and back on the way in. The reader checks the kind and
 * version of the document before it reads a setting, and the first member found missing or wrong
 * ends the read with an exception. The remaining functions supply the timestamp and file name and
 * put finished text on disk through a temporary file.
 */
#include "backup_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "cli_options.h"
#include "host_library.h"
#include "json_reader.h"
#include "json_writer.h"
#include "report_output.h"
#include "restore_settings.h"
#include "secret_sources.h"
#include "setting_fields.h"
#include "setting_names.h"

namespace wr745nctl {

namespace {

// BackupJson asks WhyNotRestorable about these settings in this order and about no others, so a
// new Setting must be added here before a backup can list it under "not_restorable".
constexpr Setting kAllSettings[] = {Setting::Enabled,     Setting::Name,    Setting::Channel,
                                    Setting::Security,    Setting::Account, Setting::WanType,
                                    Setting::WanAddresses};

void Text(JsonWriter& json, const char* key, const std::string& gbk) {
    json.Key(key);
    json.String(GbkToUtf8(gbk));
}

// Reads members of one object of the document, naming the file and the
// member in every complaint.
class BackupReader {
public:
    explicit BackupReader(std::string path) : path_(std::move(path)) {}

    // An empty member leaves the name out, for faults of the document as a whole; otherwise it is
    // the full dotted name, such as "wan.type". Since this does not return, callers need no exit
    // of their own after a failed check.
    [[noreturn]] void Refuse(const std::string& member, const std::string& why) const {
        throw UsageError("backup file " + path_ + ": " +
                         (member.empty() ? why : "member \"" + member + "\": " + why));
    }
    // Once the kind is checked, a caller may read the matching field (text, number or flag) at
    // once. The result refers into the document and must not outlive it.
    const Json& Member(const Json& object, const std::string& section, const char* key,
                       Json::Kind kind, const char* expected) const {
        const std::string name = section.empty() ? key : section + "." + key;
        // Asked first, so that an absent member is reported as missing and not as one of the wrong
        // kind.
        if (!object.Has(key)) Refuse(name, "missing");
        const Json& value = object[key];
        if (value.kind != kind) Refuse(name, std::string("expected ") + expected);
        return value;
    }
    const Json& Object(const Json& object, const char* key) const {
        return Member(object, "", key, Json::Kind::Object, "an object");
    }
    // A text in the router's code page.
    std::string Gbk(const Json& object, const std::string& section, const char* key) const {
        const std::string& utf8 = Member(object, section, key, Json::Kind::String, "a text").text;
        std::string gbk;
        // UTF-8 can hold characters that GBK has no code for. The text is then refused whole, so
        // that no altered name or key reaches a restore.
        if (!Utf8ToGbk(utf8, &gbk)) {
            Refuse(section + "." + key, "holds characters the router's code page cannot write");
        }
        return gbk;
    }
    int WholeNumber(const Json& object, const std::string& section, const char* key, int low,
                    int high) const {
        const double number =
            Member(object, section, key, Json::Kind::Number, "a whole number").number;
        // With bounds 0 and 255, 6 passes while 6.5, -1 and 256 are refused. A NaN differs from
        // its own floor and an infinity exceeds a bound, so the cast below gets only values that
        // an int can hold.
        if (number != std::floor(number) || number < low || number > high) {
            Refuse(section + "." + key, "expected a whole number from " + std::to_string(low) +
                                            " to " + std::to_string(high));
        }
        return static_cast<int>(number);
    }

private:
    std::string path_;
};

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError("cannot read the backup file " + path + ": check its path");
    std::string text;
    char buffer[4096];
    // A short last block makes read report failure although gcount still counts its bytes, so the
    // second condition keeps them. A file of 5000 bytes comes as 4096, then 904; the next read
    // gets 0 and ends the loop.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(file.gcount()));
        // Checked after each block, so an endless file is given up at most one block past the
        // limit. Exactly 65536 bytes are still accepted.
        if (text.size() > kMaxBackupBytes) {
            throw UsageError("the backup file " + path + " is larger than " +
                             std::to_string(kMaxBackupBytes / 1024) +
                             " KiB: it is no backup of this tool");
        }
    }
    // The end of the file sets the eof and fail bits too; bad() tells a real read error from that.
    if (file.bad()) throw UsageError("cannot read the backup file " + path);
    return text;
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

    json.Key("wireless");
    json.BeginObject();
    json.Key(kWirelessOn.key);
    json.Bool(s.enabled);
    Text(json, kNetworkName.key, s.name);
    json.Key(kChannel.key);
    json.Number(static_cast<long long>(s.channel));
    json.Key(kSecurity.key);
    json.String(SecurityModeName(s.security));
    Text(json, kWirelessKey.key, s.key);
    json.EndObject();

    json.Key("wan");
    json.BeginObject();
    json.Key(kConnectionType.key);
    // An empty name means a type without one. "unknown" is the one word besides the connection
    // types that ReadBackupFile takes here.
    const std::string type = WanTypeName(s.wan_type);
    json.String(type.empty() ? "unknown" : type);
    Text(json, kWanIp.key, s.ip);
    Text(json, kWanMask.key, s.mask);
    Text(json, kWanGateway.key, s.gateway);
    Text(json, kDns1.key, s.dns1);
    Text(json, kDns2.key, s.dns2);
    Text(json, kPppoeAccount.key, s.account);
    Text(json, kPppoePassword.key, s.password);
    json.EndObject();

    // What a restore will not write back, and why.
    json.Key("not_restorable");
    json.BeginArray();
    for (const Setting setting : kAllSettings) {
        const std::string why = WhyNotRestorable(setting, s);
        // An empty reason means that a restore can write the setting back. When that holds for all
        // of them, the document still carries the array, with nothing in it.
        if (why.empty()) continue;
        json.BeginObject();
        json.Key("setting");
        json.String(SettingKey(setting));
        json.Key("reason");
        json.String(why);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.text() + '\n';
}

// Model, firmware and hardware are not taken from the document; they keep the values
// RouterSettings starts with.
RouterSettings ReadBackupFile(const std::string& path) {
    // Comes before the content is looked at, so the warning is given even for a file refused
    // below.
    WarnIfOthersMayRead(path);
    const std::string text = ReadWholeFile(path);
    const BackupReader reader(path);
    Json document;
    std::string error;
    if (!ParseJson(text, &document, &error)) reader.Refuse("", "not JSON: " + error);
    if (document.kind != Json::Kind::Object) reader.Refuse("", "not a backup document");
    if (document["command"].text != "backup" || document["version"].number != 1) {
        reader.Refuse("", "not a backup document of version 1 (\"command\": \"backup\")");
    }
    RouterSettings s;
    const Json& wireless = reader.Object(document, "wireless");
    s.enabled =
        reader.Member(wireless, "wireless", kWirelessOn.key, Json::Kind::Bool, "true or false")
            .flag;
    s.name = reader.Gbk(wireless, "wireless", kNetworkName.key);
    s.channel = reader.WholeNumber(wireless, "wireless", kChannel.key, 0, 255);
    const std::string& mode =
        reader.Member(wireless, "wireless", kSecurity.key, Json::Kind::String, "a text").text;
    const std::optional<int> number = kSecurityModes.Number(mode);
    // "unknown" has no number either but is let through and becomes -1 below, so a backup whose
    // mode had no name can still be read. Other words without a number are refused.
    if (!number && mode != "unknown") {
        reader.Refuse("wireless.security", "expected " + kSecurityModes.Choices() + " or unknown");
    }
    s.security = number.value_or(-1);
    s.key = reader.Gbk(wireless, "wireless", kWirelessKey.key);

    const Json& wan = reader.Object(document, "wan");
    const std::string& type =
        reader.Member(wan, "wan", kConnectionType.key, Json::Kind::String, "a text").text;
    s.wan_type = WanTypeNumber(type);
    if (s.wan_type < 0 && type != "unknown") {
        reader.Refuse("wan.type", "expected " + kConnectionTypes.Choices() + " or unknown");
    }
    s.ip = reader.Gbk(wan, "wan", kWanIp.key);
    s.mask = reader.Gbk(wan, "wan", kWanMask.key);
    s.gateway = reader.Gbk(wan, "wan", kWanGateway.key);
    s.dns1 = reader.Gbk(wan, "wan", kDns1.key);
    s.dns2 = reader.Gbk(wan, "wan", kDns2.key);
    s.account = reader.Gbk(wan, "wan", kPppoeAccount.key);
    s.password = reader.Gbk(wan, "wan", kPppoePassword.key);
    return s;
}

std::string WritePrivateFile(const std::string& path, const std::string& text) {
    const std::filesystem::path target(path);
    // A bare "home.json" has no parent part, so "." stands for it. The temporary file must lie in
    // the target's directory because rename cannot cross file systems.
    const std::filesystem::path parent =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // "out/home.json" gives "out/.home.json.XXXXXX". mkstemp replaces the six X in this very
    // string, which then names the file for rename and unlink.
    std::string temporary = (parent / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp makes the file with mode 0600 whatever the umask.
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return std::string("cannot create a file in ") + parent.string() + ": " +
               std::generic_category().message(errno);
    size_t written = 0;
    while (written < text.size()) {
        // write may take less than it is offered: if it takes 3000 of 5000 bytes, the next call
        // offers the other 2000. A call interrupted by a signal before it wrote anything is
        // repeated.
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const int saved = errno;
    // Flushed before the rename, so that after a crash the final name does not stand for contents
    // that never reached the disk.
    const bool complete = written == text.size() && fsync(fd) == 0;
    close(fd);
    // The rename is skipped when the text is incomplete, so an earlier backup under this name
    // stays as it was.
    if (!complete || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = complete ? errno : saved;
        unlink(temporary.c_str());
        return "cannot write " + path + ": " + std::generic_category().message(error);
    }
    return {};
}

// The suffix is joined to the address as text because replace_extension would cut a dotted
// address: "a.b.c.d" would become "a.b.c.json".
std::string BackupFileIn(const std::string& directory, const std::string& address) {
    // The address rule leaves no '/' in an address.
    return (std::filesystem::path(directory) / (address + ".json")).string();
}

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the local `utc`, where gmtime would share one static buffer between threads.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace wr745nctl
