/*
 * Matches the command words against a constant table, and the entry found decides what follows:
 * how many arguments may come, which function reads them, and which functions run or describe the
 * command. ParseInvocation ties this together: it finds the entry, checks the argument count and
 * the options, then lets the entry's reader fill an Invocation. The readers index their first
 * argument without testing for it, so they depend on that count check having come first. Words
 * that do not fit end in a UsageError, which mostly carries the command's name as its help topic.
 * Handlers are only named here, not run.
 */
#include "command_table.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "change_description.h"
#include "cli_options.h"
#include "commands.h"
#include "host_library.h"
#include "setting_names.h"

namespace wr745nctl {

namespace {

// Counts the spaces and adds one, so a table name must have single spaces between its words and
// none at the ends: "wifi name" gives 2. FindCommand cuts the typed words by this number, and
// ParseInvocation uses it to find where the arguments begin.
size_t WordCount(std::string_view name) {
    size_t count = 1;
    for (const char c : name) count += c == ' ' ? 1 : 0;
    return count;
}

// Walks through the typed words and the space-separated parts of the name in step. Whole words
// must be equal, so "wif" does not match "wifi". Words left over after the name are fine; running
// out of words first is not: "wifi" alone does not start with "wifi name".
bool StartsWith(std::span<const std::string> words, std::string_view name) {
    size_t start = 0;
    for (const auto& word : words) {
        const auto space = name.find(' ', start);
        // For the last part there is no further space, and npos as the length takes the rest of
        // the name. In "wifi name" the first part is the 4 characters from 0, the second
        // everything from 5.
        const auto part =
            name.substr(start, space == std::string_view::npos ? space : space - start);
        if (part != word) return false;
        // The last part of the name has matched, so any words still to come are arguments.
        if (space == std::string_view::npos) return true;
        start = space + 1;
    }
    return false;
}

// Accepts what strtol reads as a decimal number, sign included, provided nothing follows it: "11"
// gives 11, "11a" is refused. Limits that belong to one command, such as the channel's, are left
// to the caller.
int ParseWholeNumber(const std::string& text, const CommandDef& command) {
    char* end = nullptr;
    // strtol sets errno when a number overflows but does not clear it on success, so a value left
    // by an earlier call would make a good number look bad.
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test: strtol then leaves end at the terminating NUL, which looks
    // like a complete read. The bounds of one million either way also make the cast to int below
    // lossless.
    if (text.empty() || *end != '\0' || errno != 0 || number < -1000000 || number > 1000000) {
        throw UsageError("\"" + text + "\" is not a whole number", std::string(command.name));
    }
    return static_cast<int>(number);
}

// The result is for the router; messages use the typed text instead. `what` only fills in the
// error sentence, for example "network name".
std::string RouterText(const std::string& typed, const CommandDef& command, const char* what) {
    std::string gbk;
    if (!Utf8ToGbk(typed, &gbk)) {
        throw UsageError(std::string("the ") + what +
                             " holds characters the router's code page (GBK) cannot write",
                         std::string(command.name));
    }
    return gbk;
}

// Needs invocation.command to be set, which ParseInvocation does before it calls a reader.
std::string Topic(const Invocation& invocation) { return std::string(invocation.command->name); }

// The length is measured after the conversion, because the limit is in GBK bytes. Sixteen Chinese
// characters are usually 48 bytes as typed in UTF-8 but 32 in GBK, and pass; a seventeenth makes
// 34 and is refused. The typed form is kept beside the converted one for messages.
void ReadNetworkName(std::span<const std::string> arguments, Invocation& invocation) {
    invocation.shown_text = arguments[0];
    invocation.text = RouterText(arguments[0], *invocation.command, "network name");
    if (invocation.text.empty() || invocation.text.size() > 32) {
        throw UsageError("a network name has 1 to 32 bytes in the router's code page",
                         Topic(invocation));
    }
}

// Text that is no number fails in ParseWholeNumber with its own message; the range test here sees
// numbers only, so "0" and "14" are refused as channels.
void ReadChannel(std::span<const std::string> arguments, Invocation& invocation) {
    invocation.number = ParseWholeNumber(arguments[0], *invocation.command);
    if (invocation.number < 1 || invocation.number > 13) {
        throw UsageError("the channel is 1 to 13, not " + arguments[0], Topic(invocation));
    }
}

// A mode by its name or its number.
void ReadSecurityMode(std::span<const std::string> arguments, Invocation& invocation) {
    const std::string& text = arguments[0];
    // The name is tried first; the numbers are a second chance when no name fits.
    std::optional<int> mode = kSecurityModes.Number(text);
    // Compares text with text rather than parsing a number, so only the plain spelling counts: "3"
    // picks mode 3, while "03" and "+3" are unknown. The loop ends at the first match, and does
    // not start when the name was already found.
    for (int number = 0; !mode && number < kSecurityModes.size(); ++number) {
        if (text == std::to_string(number)) mode = number;
    }
    if (!mode) {
        throw UsageError("unknown security mode \"" + text + "\": use " + kSecurityModes.Choices(),
                         Topic(invocation));
    }
    invocation.number = *mode;
    // Mode 0 is none and has no key. For the others this only records that a key is needed; it is
    // not taken from the command line, and the reader does not fetch it.
    if (invocation.number != 0) invocation.new_secret = NewSecret::WirelessKey;
}

// The command takes no arguments, yet it needs a reader: with a null one, new_secret would stay
// None and nothing would tell the caller that a key is wanted.
void AskForNewKey(std::span<const std::string>, Invocation& invocation) {
    invocation.new_secret = NewSecret::WirelessKey;
}

// Relies on the name lookup alone, without the second pass over numbers that ReadSecurityMode
// makes.
void ReadConnectionType(std::span<const std::string> arguments, Invocation& invocation) {
    const std::optional<int> type = kConnectionTypes.Number(arguments[0]);
    if (!type) {
        throw UsageError(
            "unknown connection type \"" + arguments[0] + "\": use " + kConnectionTypes.Choices(),
            Topic(invocation));
    }
    invocation.number = *type;
}

// Emptiness is tested on the converted text, the form meant for the router. The password is only
// asked for through new_secret, so it does not appear among the command words.
void ReadAccount(std::span<const std::string> arguments, Invocation& invocation) {
    invocation.shown_text = arguments[0];
    invocation.text = RouterText(arguments[0], *invocation.command, "account name");
    if (invocation.text.empty()) throw UsageError("the account name is empty", Topic(invocation));
    invocation.new_secret = NewSecret::PppoePassword;
}

// Entries are filled by position, in the order of CommandDef's fields. The end of "wifi name"
// reads: 1 argument, changes the router, asks no confirmation, then its reader, handler and
// describer. The order of the entries does not affect matching, as FindCommand looks at the whole
// table. reboot counts 0 arguments although its usage shows SECONDS, because the waiting time
// arrives through the options.
constexpr std::array kCommands = {
    CommandDef{CommandId::Detect, "detect", "detect", "tell whether the device is a TL-WR745N",
               "Asks the device's start page for the model name. Exit status 0 when it is a\n"
               "TL-WR745N, 1 when it is not or cannot be asked (the reason is shown).\n"
               "\nExample:\n  wr745nctl --password-file ~/.wr745n 192.168.1.1 detect\n",
               0, false, false, nullptr, RunDetect, nullptr},
    CommandDef{CommandId::Info, "info", "info", "model check, firmware and hardware version",
               "Checks the model, then reads the firmware and hardware versions from the\n"
               "status page. `info firmware` and `info hardware` read one of them only.\n"
               "\nExamples:\n  wr745nctl 192.168.1.1 info\n"
               "  wr745nctl --json 192.168.1.1 info firmware\n",
               0, false, false, nullptr, RunInfo, nullptr},
    CommandDef{CommandId::InfoFirmware, "info firmware", "info firmware",
               "the firmware version only",
               "Reads the firmware version.\n"
               "\nExample:\n  wr745nctl fleet --inventory routers.csv info firmware\n",
               0, false, false, nullptr, RunInfoFirmware, nullptr},
    CommandDef{CommandId::InfoHardware, "info hardware", "info hardware",
               "the hardware version only",
               "Reads the hardware version.\n"
               "\nExample:\n  wr745nctl 192.168.1.1 info hardware\n",
               0, false, false, nullptr, RunInfoHardware, nullptr},
    CommandDef{CommandId::Wifi, "wifi", "wifi",
               "wireless network: on/off, name, channel, security mode",
               "Reads the wireless settings. The key is read and shown only with\n"
               "--show-secrets. Security modes: none, wep, psk1, psk2, psk3.\n"
               "\nExamples:\n  wr745nctl 192.168.1.1 wifi\n"
               "  wr745nctl --show-secrets --json 192.168.1.1 wifi\n",
               0, false, false, nullptr, RunWifi, nullptr},
    CommandDef{CommandId::WifiOn, "wifi on", "wifi on", "switch the wireless network on",
               "Switches the wireless network on.\n"
               "\nExample:\n  wr745nctl 192.168.1.1 wifi on\n",
               0, true, false, nullptr, RunWifiOn, DescribeWifiOn},
    CommandDef{CommandId::WifiOff, "wifi off", "wifi off", "switch the wireless network off",
               "Switches the wireless network off. Clients on the wireless network lose\n"
               "their connection, perhaps your own.\n"
               "\nExample:\n  wr745nctl 192.168.1.1 wifi off\n",
               0, true, false, nullptr, RunWifiOff, DescribeWifiOff},
    CommandDef{CommandId::WifiName, "wifi name", "wifi name NAME",
               "set the network name (SSID); the router reboots",
               "Sets the wireless network's name (1 to 32 bytes in the router's code page;\n"
               "Chinese characters take two). The wireless network must be on. The router\n"
               "reboots afterwards.\n"
               "\nExample:\n  wr745nctl 192.168.1.1 wifi name Office-2\n",
               1, true, false, ReadNetworkName, RunWifiName, DescribeWifiName},
    CommandDef{CommandId::WifiChannel, "wifi channel", "wifi channel N",
               "set the channel (1-13); the router reboots",
               "Sets the wireless channel, 1 to 13. The wireless network must be on. The\n"
               "router reboots afterwards.\n"
               "\nExample:\n  wr745nctl 192.168.1.1 wifi channel 11\n",
               1, true, false, ReadChannel, RunWifiChannel, DescribeWifiChannel},
    CommandDef{CommandId::WifiSecurity, "wifi security", "wifi security MODE",
               "set the security mode (none, wep, psk1, psk2, psk3); the router reboots",
               "Sets the security mode: none, wep, psk1, psk2 or psk3 (modes 0 to 4). Every\n"
               "mode but none needs the new key: from --secret-file FILE, from the\n"
               "environment variable WR745N_SECRET, or typed at a prompt on the terminal.\n"
               "A pre-shared key has 8 to 63 characters. The router reboots afterwards.\n"
               "\nExamples:\n  wr745nctl --secret-file new-key.txt 192.168.1.1 wifi security psk3\n"
               "  wr745nctl 192.168.1.1 wifi security none\n",
               1, true, false, ReadSecurityMode, RunWifiSecurity, DescribeWifiSecurity},
    CommandDef{CommandId::WifiKey, "wifi key", "wifi key",
               "set a new wireless key, keeping the mode; the router reboots",
               "Sets a new WEP key or passphrase and keeps the security mode. The key comes\n"
               "from --secret-file FILE, from WR745N_SECRET, or from a prompt on the\n"
               "terminal, never from the command line. The router reboots afterwards.\n"
               "\nExample:\n  wr745nctl --secret-file new-key.txt 192.168.1.1 wifi key\n",
               0, true, false, AskForNewKey, RunWifiKey, DescribeWifiKey},
    CommandDef{CommandId::Wan, "wan", "wan",
               "WAN link, connection type, addresses, DNS, PPPoE account",
               "Reads the WAN side: link, connection type (dynamic, static, pppoe), IP\n"
               "address, mask, gateway, DNS servers and the PPPoE account name. The PPPoE\n"
               "password is shown only with --show-secrets.\n"
               "\nExample:\n  wr745nctl --json 192.168.1.1 wan\n",
               0, false, false, nullptr, RunWan, nullptr},
    CommandDef{CommandId::WanType, "wan type", "wan type static|dynamic|pppoe",
               "set the WAN connection type; the router reboots",
               "Switches the WAN connection type, keeping the addresses and PPPoE account\n"
               "the router holds. The router reboots afterwards.\n"
               "\nExample:\n  wr745nctl 192.168.1.1 wan type dynamic\n",
               1, true, false, ReadConnectionType, RunWanType, DescribeWanType},
    CommandDef{CommandId::WanAccount, "wan account", "wan account NAME",
               "set the PPPoE account (and type PPPoE); the router reboots",
               "Sets the PPPoE account name and password and switches the WAN side to\n"
               "PPPoE. The password comes from --secret-file FILE, from WR745N_SECRET, or\n"
               "from a prompt on the terminal. The router reboots afterwards.\n"
               "\nExample:\n  wr745nctl --secret-file pppoe.txt 192.168.1.1 wan account user@isp\n",
               1, true, false, ReadAccount, RunWanAccount, DescribeWanAccount},
    CommandDef{CommandId::Hosts, "hosts", "hosts", "hosts holding a DHCP lease, wired or wireless",
               "Lists the hosts that hold a DHCP lease: IP address, MAC address, name and\n"
               "whether the router sees them on the wireless network.\n"
               "\nExamples:\n  wr745nctl 192.168.1.1 hosts\n  wr745nctl --csv 192.168.1.1 hosts\n",
               0, false, false, nullptr, RunHosts, nullptr},
    CommandDef{CommandId::Log, "log", "log", "the router's system log",
               "Shows the router's system log, one entry a line, oldest first.\n"
               "\nExample:\n  wr745nctl 192.168.1.1 log\n",
               0, false, false, nullptr, RunLog, nullptr},
    CommandDef{CommandId::Reboot, "reboot", "reboot [--wait [SECONDS]]",
               "reboot the router (asks first; --yes when not on a terminal)",
               "Reboots the router. On a terminal the tool asks first; otherwise --yes is\n"
               "needed. With --wait the tool returns only once the router has stopped\n"
               "answering and answers its start page again, at most SECONDS (default 90)\n"
               "after the reboot was accepted; exit status 1 when it is not back by then.\n"
               "\nExamples:\n  wr745nctl --yes 192.168.1.1 reboot\n"
               "  wr745nctl --yes 192.168.1.1 reboot --wait 120\n",
               0, true, true, nullptr, RunReboot, DescribeReboot},
    CommandDef{CommandId::FactoryReset, "factory-reset", "factory-reset",
               "reset to factory settings (asks first; --yes when not on a terminal)",
               "Resets the router to its factory settings: its address, administrator\n"
               "password, wireless and WAN settings are lost. On a terminal the tool asks\n"
               "first (type yes); otherwise --yes is needed.\n"
               "\nExample:\n  wr745nctl --yes 192.168.1.1 factory-reset\n",
               0, true, true, nullptr, RunFactoryReset, DescribeFactoryReset},
};

// A command changes the router exactly when a dry run can describe it.
static_assert(std::all_of(kCommands.begin(), kCommands.end(), [](const CommandDef& command) {
    // An entry with only one of the two stops the build. ParseInvocation depends on this
    // agreement: it looks at describe alone to refuse a dry run of a command that only reads.
    return command.changes_router == (command.describe != nullptr);
}));

}  // namespace

// The table lives as long as the program, so the span and pointers into it stay valid.
std::span<const CommandDef> AllCommands() { return kCommands; }

// With "wifi name Office", both "wifi" and "wifi name" match, and the two-word entry wins. With
// "wifi foo" only "wifi" matches, and it is ParseInvocation that then rejects "foo" as an
// unexpected argument.
const CommandDef* FindCommand(std::span<const std::string> words) {
    const CommandDef* best = nullptr;
    for (const auto& command : kCommands) {
        const size_t count = WordCount(command.name);
        // The count must be compared first: asking a span for more leading words than it holds is
        // undefined behaviour.
        if (count > words.size() || !StartsWith(words.first(count), command.name)) continue;
        if (best == nullptr || count > WordCount(best->name)) best = &command;
    }
    return best;
}

// The checks run from general to particular: is there a command, does the argument count fit, do
// the options belong to it, and last, what do the arguments say. The first failure throws, so an
// Invocation is returned only when all of them have passed.
Invocation ParseInvocation(std::span<const std::string> words, const CliOptions& options) {
    if (words.empty()) throw UsageError("no command given: what should be done with the router?");
    const CommandDef* command = FindCommand(words);
    if (command == nullptr) {
        // No topic is given, since there is no command whose help could be shown.
        throw UsageError("unknown command \"" + words[0] + "\"");
    }
    // Stays within the words, because FindCommand has matched at least this many. "wifi name
    // Office" leaves one argument, "Office".
    const auto arguments = words.subspan(WordCount(command->name));
    if (arguments.size() != command->argument_count) {
        // The count must fit exactly. With too many, the index argument_count is the first surplus
        // word: "wifi name My Office", typed without quotes, has two arguments where one is
        // allowed, and the message names "Office".
        throw UsageError(arguments.size() < command->argument_count
                             ? "missing argument: usage: " + std::string(command->usage)
                             : "unexpected argument \"" + arguments[command->argument_count] +
                                   "\": usage: " + std::string(command->usage),
                         std::string(command->name));
    }
    const std::string topic(command->name);
    if (options.dry_run && command->describe == nullptr) {
        throw UsageError(topic +
                             " changes nothing: --dry-run is for the commands that change the "
                             "router",
                         topic);
    }
    // Tests whether a time was given, not how long it is, so even a wait of 0 is refused for other
    // commands.
    if (options.wait_seconds && command->id != CommandId::Reboot) {
        throw UsageError(
            "--wait belongs to reboot: wr745nctl --yes ADDRESS reboot --wait [SECONDS]", topic);
    }
    Invocation invocation;
    // Has to come before the reader runs, which takes the command's name from here for its error
    // messages.
    invocation.command = command;
    invocation.wait_seconds = options.wait_seconds;
    // Without a reader the defaults stand: number 0, empty texts and no new secret.
    if (command->prepare != nullptr) command->prepare(arguments, invocation);
    return invocation;
}

}  // namespace wr745nctl
