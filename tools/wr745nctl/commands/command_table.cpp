/*
 * Holds the tool's commands in one constant table and finds entries in it from the words typed.
 * FindCommand tries every entry, using WordCount and StartsWith, and takes the longest name that
 * fits, which lets `wifi` and `wifi name` exist side by side. NextCommandWords walks the same
 * table to tell which words can follow a group. The table is constant and lives as long as the
 * program, so the pointers, spans and views handed out stay valid and can be kept, as
 * Invocation::command does.
 */
#include "commands/command_table.h"

#include <algorithm>
#include <array>

#include "commands/handlers.h"
#include "common/model_marker.h"
#include "core/joined_text.h"

namespace wr745n::ctl {

namespace {

// Tells whether the leading words spell out the whole of `name`, one typed word for each part
// between spaces. For {"wifi", "name"} and "wifi name", the first pass compares "wifi" and moves
// `start` to 5, and the second compares "name", finds no further space and returns true. Words
// beyond the name do not matter: {"wifi", "on"} also starts with "wifi". The comparison is exact,
// so case counts and abbreviations do not match.
bool StartsWith(std::span<const std::string> words, std::string_view name) {
    size_t start = 0;
    for (const auto& word : words) {
        const auto space = name.find(' ', start);
        // The second argument of substr is a length, not an end position, hence the subtraction.
        // For the last part there is no space, and npos passed as the length takes everything up
        // to the end of the name.
        const auto part =
            name.substr(start, space == std::string_view::npos ? space : space - start);
        if (part != word) return false;
        // No space after this part means that it was the last one, and it has just matched. This
        // test must come before `start` moves on, because npos + 1 wraps round to 0 and the next
        // word would be compared with the first part again.
        if (space == std::string_view::npos) return true;
        start = space + 1;
    }
    // Reached when the words run out before the name does, as with {"wifi"} against "wifi name",
    // and also for an empty span. A name matched only in part is no match.
    return false;
}

// The columns of --values, the first giving the argument or naming the
// file of the new secret.
constexpr ValueColumn kNameColumns[] = {ValueColumn::Name};
// These arrays need static storage because `value_columns` is a span and merely points at them. An
// entry that leaves the span empty, such as `wifi security` or `wan type`, takes no values from
// --values.
constexpr ValueColumn kChannelColumns[] = {ValueColumn::Channel};
// `wifi key` has an argument_count of 0, so its first and only column names the file of the secret
// instead of giving an argument.
constexpr ValueColumn kKeyColumns[] = {ValueColumn::KeyFile};
// Two columns, in this order: the account is the command's one argument, and the password is a
// secret, so the column names a file for it and not the password itself.
constexpr ValueColumn kAccountColumns[] = {ValueColumn::Account, ValueColumn::PppoePasswordFile};

// detect's help, around the model's name.
constexpr std::string_view kDetectSummary = "tell whether the device is a ";
// The text stops at a line break right after "when it is a", so that the model's name opens the
// next line of the help.
constexpr std::string_view kDetectDetails =
    "Asks the device's start page for the model name. Exit status 0 when it is a\n";
// Starts with a comma because it follows directly on the model's name: the joined help reads "0
// when it is a", the name, then ", 1 when it is not". Changing the wording of one piece means
// checking the sentence across both joins.
constexpr std::string_view kDetectDetailsAfterModel =
    ", 1 when it is not or cannot be asked (the reason is shown).\n"
    "\nExample:\n  wr745nctl --password-file ~/.wr745n 192.168.1.1 detect\n";

// In the order --help lists them.
constexpr std::array kCommands = {
    CommandDef{
        .name = "detect",
        .usage = "detect",
        .summary = kJoined<kDetectSummary, kModelMarker>,
        .details = kJoined<kDetectDetails, kModelMarker, kDetectDetailsAfterModel>,
        .run = RunDetect,
    },
    CommandDef{
        .name = "info",
        .usage = "info",
        .summary = "model check, firmware and hardware version",
        .details = "Checks the model, then reads the firmware and hardware versions from the\n"
                   "status page. `info firmware` and `info hardware` read one of them only.\n"
                   "\nExamples:\n  wr745nctl 192.168.1.1 info\n"
                   "  wr745nctl --json 192.168.1.1 info firmware\n",
        .run = RunInfo,
    },
    CommandDef{
        .name = "info firmware",
        .usage = "info firmware",
        .summary = "the firmware version only",
        .details = "Reads the firmware version.\n"
                   "\nExample:\n  wr745nctl fleet --inventory routers.csv info firmware\n",
        .run = RunInfoFirmware,
    },
    CommandDef{
        .name = "info hardware",
        .usage = "info hardware",
        .summary = "the hardware version only",
        .details = "Reads the hardware version.\n"
                   "\nExample:\n  wr745nctl 192.168.1.1 info hardware\n",
        .run = RunInfoHardware,
    },
    CommandDef{
        .name = "wifi",
        .usage = "wifi",
        .summary = "wireless network: on/off, name, channel, security mode",
        .details = "Reads the wireless settings. The key is read and shown only with\n"
                   "--show-secrets. Security modes: none, wep, psk1, psk2, psk3.\n"
                   "\nExamples:\n  wr745nctl 192.168.1.1 wifi\n"
                   "  wr745nctl --show-secrets --json 192.168.1.1 wifi\n",
        .run = RunWifi,
    },
    CommandDef{
        .name = "wifi on",
        .usage = "wifi on",
        .summary = "switch the wireless network on",
        .details = "Switches the wireless network on.\n"
                   "\nExample:\n  wr745nctl 192.168.1.1 wifi on\n",
        .run = RunWifiOn,
        .describe = DescribeWifiOn,
    },
    CommandDef{
        .name = "wifi off",
        .usage = "wifi off",
        .summary = "switch the wireless network off",
        .details = "Switches the wireless network off. Clients on the wireless network lose\n"
                   "their connection, perhaps your own.\n"
                   "\nExample:\n  wr745nctl 192.168.1.1 wifi off\n",
        .run = RunWifiOff,
        .describe = DescribeWifiOff,
    },
    CommandDef{
        .name = "wifi name",
        .usage = "wifi name NAME",
        .summary = "set the network name (SSID); the router reboots",
        .details = "Sets the wireless network's name (1 to 32 bytes in the router's code page;\n"
                   "Chinese characters take two). The wireless network must be on. The router\n"
                   "reboots afterwards; with --wait the tool returns once it answers again (see\n"
                   "reboot).\n"
                   "\nExample:\n  wr745nctl 192.168.1.1 wifi name Office-2\n",
        .argument_count = 1,
        .prepare = ReadNetworkName,
        .run = RunWifiName,
        .describe = DescribeWifiName,
        .text_name = "network name",
        .takes_wait = true,
        .value_columns = kNameColumns,
    },
    CommandDef{
        .name = "wifi channel",
        .usage = "wifi channel N",
        .summary = "set the channel (1-13); the router reboots",
        .details = "Sets the wireless channel, 1 to 13. The wireless network must be on. The\n"
                   "router reboots afterwards; with --wait the tool returns once it answers\n"
                   "again (see reboot).\n"
                   "\nExamples:\n  wr745nctl 192.168.1.1 wifi channel 11\n"
                   "  wr745nctl 192.168.1.1 wifi channel 11 --wait 120\n",
        .argument_count = 1,
        .prepare = ReadChannel,
        .run = RunWifiChannel,
        .describe = DescribeWifiChannel,
        .takes_wait = true,
        .value_columns = kChannelColumns,
    },
    CommandDef{
        .name = "wifi security",
        .usage = "wifi security MODE",
        .summary = "set the security mode (none, wep, psk1, psk2, psk3); the router reboots",
        .details =
            "Sets the security mode: none, wep, psk1, psk2 or psk3 (modes 0 to 4). Every\n"
            "mode but none needs the new key: from --secret-file FILE, from the\n"
            "environment variable WR745N_SECRET, or typed at a prompt on the terminal.\n"
            "A WPA pre-shared key (psk1-psk3) is 8 to 63 printable ASCII characters or 64\n"
            "hexadecimal digits; a WEP key 5 or 13 printable ASCII characters or 10 or 26\n"
            "hexadecimal digits. The router reboots afterwards; with --wait the tool returns\n"
            "once it answers again (see reboot).\n"
            "\nExamples:\n  wr745nctl --secret-file new-key.txt 192.168.1.1 wifi security psk3\n"
            "  wr745nctl 192.168.1.1 wifi security none\n",
        .argument_count = 1,
        .prepare = ReadSecurityMode,
        .run = RunWifiSecurity,
        .describe = DescribeWifiSecurity,
        .takes_wait = true,
    },
    CommandDef{
        .name = "wifi key",
        .usage = "wifi key",
        .summary = "set a new wireless key, keeping the mode; the router reboots",
        .details = "Sets a new WEP key or passphrase and keeps the security mode. The key comes\n"
                   "from --secret-file FILE, from WR745N_SECRET, or from a prompt on the\n"
                   "terminal, never from the command line, and must fit the mode's rule (see\n"
                   "wifi security): the mode is read first, and a key that does not fit it is\n"
                   "not sent. The router reboots afterwards; with --wait the tool returns once\n"
                   "it answers again (see reboot).\n"
                   "\nExample:\n  wr745nctl --secret-file new-key.txt 192.168.1.1 wifi key\n",
        .prepare = AskForNewKey,
        .run = RunWifiKey,
        .describe = DescribeWifiKey,
        .takes_wait = true,
        .value_columns = kKeyColumns,
    },
    CommandDef{
        .name = "wan",
        .usage = "wan",
        .summary = "WAN link, connection type, addresses, DNS, PPPoE account",
        .details = "Reads the WAN side: link, connection type (dynamic, static, pppoe), IP\n"
                   "address, mask, gateway, DNS servers and the PPPoE account name. The PPPoE\n"
                   "password is shown only with --show-secrets.\n"
                   "\nExample:\n  wr745nctl --json 192.168.1.1 wan\n",
        .run = RunWan,
    },
    CommandDef{
        .name = "wan type",
        .usage = "wan type static|dynamic|pppoe",
        .summary = "set the WAN connection type; the router reboots",
        .details = "Switches the WAN connection type, keeping the addresses and PPPoE account\n"
                   "the router holds. The router reboots afterwards; with --wait the tool returns\n"
                   "once it answers again (see reboot).\n"
                   "\nExample:\n  wr745nctl 192.168.1.1 wan type dynamic\n",
        .argument_count = 1,
        .prepare = ReadConnectionType,
        .run = RunWanType,
        .describe = DescribeWanType,
        .takes_wait = true,
    },
    CommandDef{
        .name = "wan account",
        .usage = "wan account NAME",
        .summary = "set the PPPoE account (and type PPPoE); the router reboots",
        .details =
            "Sets the PPPoE account name and password and switches the WAN side to\n"
            "PPPoE. The password comes from --secret-file FILE, from WR745N_SECRET, or\n"
            "from a prompt on the terminal. The router reboots afterwards; with --wait the\n"
            "tool returns once it answers again (see reboot).\n"
            "\nExample:\n  wr745nctl --secret-file pppoe.txt 192.168.1.1 wan account user@isp\n",
        .argument_count = 1,
        .prepare = ReadAccount,
        .run = RunWanAccount,
        .describe = DescribeWanAccount,
        .text_name = "account name",
        .takes_wait = true,
        .value_columns = kAccountColumns,
    },
    CommandDef{
        .name = "hosts",
        .usage = "hosts",
        .summary = "hosts holding a DHCP lease, wired or wireless",
        .details =
            "Lists the hosts that hold a DHCP lease: IP address, MAC address, name and\n"
            "whether the router sees them on the wireless network.\n"
            "\nExamples:\n  wr745nctl 192.168.1.1 hosts\n  wr745nctl --csv 192.168.1.1 hosts\n",
        .run = RunHosts,
    },
    CommandDef{
        .name = "log",
        .usage = "log",
        .summary = "the router's system log",
        .details = "Shows the router's system log, one entry a line, oldest first.\n"
                   "\nExample:\n  wr745nctl 192.168.1.1 log\n",
        .run = RunLog,
    },
    CommandDef{
        .name = "reboot",
        .usage = "reboot [--wait [SECONDS]]",
        .summary = "reboot the router (asks first; --yes when not on a terminal)",
        .details = "Reboots the router. On a terminal the tool asks first; otherwise --yes is\n"
                   "needed. With --wait the tool returns only once the router has stopped\n"
                   "answering and answers its start page again, at most SECONDS (default 90)\n"
                   "after the reboot was accepted; exit status 1 when it is not back by then.\n"
                   "\nExamples:\n  wr745nctl --yes 192.168.1.1 reboot\n"
                   "  wr745nctl --yes 192.168.1.1 reboot --wait 120\n",
        .run = RunReboot,
        .describe = DescribeReboot,
        .question = "Reboot the router at {}?",
        .takes_wait = true,
    },
    CommandDef{
        .name = "factory-reset",
        .usage = "factory-reset",
        .summary = "reset to factory settings (asks first; --yes when not on a terminal)",
        .details =
            "Resets the router to its factory settings: its address, administrator\n"
            "password, wireless and WAN settings are lost. On a terminal the tool asks\n"
            "first (type yes); otherwise --yes is needed. With --wait the tool returns once\n"
            "it answers again at the same address (see reboot); any answer counts, a\n"
            "refused login too, since the password is the factory one now.\n"
            "\nExample:\n  wr745nctl --yes 192.168.1.1 factory-reset\n",
        .run = RunFactoryReset,
        .describe = DescribeFactoryReset,
        .question = "Reset the router at {} to its factory settings? All its settings are lost.",
        .typed_answer = "yes",
        .takes_wait = true,
    },
    CommandDef{
        .name = "backup",
        .usage = "backup [--output FILE]",
        .summary = "every setting read into one JSON document (holds secrets)",
        .details = "Reads every setting the plug-in can read: the model check, firmware and\n"
                   "hardware versions, wireless on/off, name, channel, security mode and key, WAN\n"
                   "connection type, addresses, DNS servers, PPPoE account and password. They go\n"
                   "into one JSON document (schema/backup.schema.json) that lists what a restore\n"
                   "cannot write back. It holds the key and the PPPoE password in clear, so\n"
                   "--output FILE writes it readable by you alone (mode 0600); without --output\n"
                   "it goes to standard output only with --show-secrets. In fleet mode,\n"
                   "--output-dir DIR writes DIR/ADDRESS.json for every router.\n"
                   "\nExamples:\n  wr745nctl 192.168.1.1 backup --output office.json\n"
                   "  wr745nctl fleet --inventory routers.csv backup --output-dir backups\n",
        .run = RunBackup,
        .writes_file = true,
    },
    CommandDef{
        .name = "restore",
        .usage = "restore FILE [--wait SECONDS]",
        .summary = "write a backup back (asks first; --yes when not on a terminal)",
        .details =
            "Compares the backup in FILE with what the router holds now and writes back\n"
            "only what differs, one setting at a time: the wireless network (switched on\n"
            "first, or off last), its name, channel, security mode and key, then the PPPoE\n"
            "account and the WAN connection type, so that the router stays reachable. After\n"
            "each change the router restarts: the tool waits until it answers again (at\n"
            "most --wait SECONDS, default 90), reads the value back and goes on only when\n"
            "it matches. A failed read is tried again up to three times, unless the router\n"
            "refused the login, is another model or does not answer. With the wireless\n"
            "network off in the file and on the router, it is switched on for a new name or\n"
            "channel and off again after them. Values the plug-in cannot write back as they\n"
            "were read are listed as not-restorable: the WAN addresses and DNS servers, a\n"
            "WEP key, and a static connection when the router holds other addresses than\n"
            "the backup (the plug-in would send the router's own). In a backup of a dynamic\n"
            "or PPPoE connection the addresses are the line's, not a setting: when they\n"
            "differ their row is from-the-line, which fails nothing. The table ends it:\n"
            "each setting unchanged, applied, failed (and why), not-attempted,\n"
            "not-restorable or from-the-line; exit status 0 only when every setting is as\n"
            "in the backup or as the line gives it, and --dry-run, which shows the\n"
            "comparison and sends nothing, exits alike. On a terminal the\n"
            "tool asks first, saying how often the router will restart; otherwise --yes is\n"
            "needed. A backup of another router (its address, model or hardware version\n"
            "differs) is named as such first. SIGINT or SIGTERM stops it before the next\n"
            "change, the change under way marked interrupted (exit status 130 or 143).\n"
            "\nExamples:\n  wr745nctl --dry-run 192.168.1.1 restore office.json\n"
            "  wr745nctl --yes 192.168.1.1 restore office.json --wait 120\n",
        .argument_count = 1,
        .prepare = ReadBackup,
        .run = RunRestore,
        .describe = DescribeRestore,
        .question = "Restore the backup to the router at {}?",
        .asks_after_reading = true,
        .takes_wait = true,
        .not_in_fleet = "restore writes one backup to one router: wr745nctl ADDRESS restore FILE",
        .change_log = MakeRestoreLog,
    },
};

}  // namespace

// Gives the entries in table order, the order of the help list. When adding one, mind the fields
// that work together: a command that changes the router needs `describe`, since ChangesRouter()
// looks at nothing else, and `takes_wait` without a change log makes RunCommand handle the restart
// after the command. `restore` sets both `takes_wait` and `change_log`, so RestartsOnce() is false
// for it and RunCommand adds no wait of its own.
std::span<const CommandDef> AllCommands() { return kCommands; }

// Counts the spaces and adds one, so "info" gives 1 and "info firmware" gives 2. This holds only
// for names with single spaces between words and none at either end: a doubled space would count
// as an extra word, and StartsWith would then look for an empty word in that place. An empty name
// counts as 1.
size_t WordCount(std::string_view name) {
    size_t count = 1;
    for (const char c : name) count += c == ' ' ? 1 : 0;
    return count;
}

// Lists the words that can come next after `group`, each once and in table order. For "info" it
// gives firmware and hardware; for an empty group it gives the first word of every command. A
// command with nothing below it, such as "reboot", and a group that does not exist both give an
// empty list, so the result alone does not tell them apart. The views point into the table's
// names, not into `group` or the local prefix, and so outlive this call.
std::vector<std::string_view> NextCommandWords(std::string_view group) {
    std::vector<std::string_view> words;
    // The space at the end makes the group match as a whole word: "wif" becomes "wif " and finds
    // nothing, though "wifi" begins with it. It also leaves out the group's own entry, since
    // "wifi" does not start with "wifi ". An empty group gets no space, because then every name
    // has to pass.
    const std::string prefix = group.empty() ? std::string() : std::string(group) + ' ';
    for (const auto& command : kCommands) {
        const std::string_view name = command.name;
        // The size test drops a name that has nothing after the prefix, which would otherwise add
        // an empty word to the list.
        if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
        const size_t start = prefix.size();
        // Takes one word only, even if more follow: with an empty group, "wifi name" gives "wifi".
        // When no space follows, find returns npos, and npos minus `start` is still far larger
        // than any name, so substr cuts it at the end of the name.
        const std::string_view word = name.substr(start, name.find(' ', start) - start);
        // Several commands can share the word: "info", "info firmware" and "info hardware" all
        // give "info" for the empty group, and it is listed at the first of them. A linear search
        // suits so short a list and keeps the table's order, which a sorted set would lose.
        if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
    }
    return words;
}

// Finds the command that the words begin with, preferring the longest name, and returns null if
// there is none or no words were given. For {"wifi", "name", "Office-2"} the entry "wifi" fits
// first with 1 word, then "wifi name" replaces it with 2. The words after the name are left to the
// caller and are not checked here: {"wifi", "nam"} finds "wifi" with "nam" left over, so the
// caller has to compare what remains with `argument_count`.
const CommandDef* FindCommand(std::span<const std::string> words) {
    const CommandDef* best = nullptr;
    for (const auto& command : kCommands) {
        const size_t count = WordCount(command.name);
        // The count must be tested first: span::first is undefined for more elements than the span
        // holds, and the short circuit keeps it from being called then. It also passes over the
        // longer names when few words were typed.
        if (count > words.size() || !StartsWith(words.first(count), command.name)) continue;
        // Comparing word counts makes the result independent of the table's order, so entries can
        // be moved for the sake of the help list. Two different names of equal length cannot both
        // match the same words, so a tie could only come from a duplicated name, and the first
        // entry would win.
        if (best == nullptr || count > WordCount(best->name)) best = &command;
    }
    return best;
}

}  // namespace wr745n::ctl
