// hosts and log.
#include <string_view>
#include <vector>

#include "commands/handlers.h"
#include "core/host_library.h"

namespace wr745n::ctl {

namespace {

// The log arrives as the body of the page's array: quoted entries, each
// followed by a comma and a line break.
std::vector<std::string> SplitLog(const std::string& raw) {
    // Works line by line on views into `raw` and copies only at the conversion to UTF-8. For
    // example, `"a",\r\n"b"` gives a and b: the first line loses its carriage return and comma,
    // then its quotes, and the last needs no line break.
    std::vector<std::string> entries;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\n', start);
        if (end == std::string::npos) end = raw.size();
        std::string_view line(raw.data() + start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ',')) line.remove_suffix(1);
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        // A line of just two quotes becomes an empty entry, whereas a blank line is skipped, and
        // an unquoted line is kept as it stands.
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
            line = line.substr(1, line.size() - 2);
        } else if (line.empty()) {
            continue;
        }
        entries.push_back(GbkToUtf8(line));
    }
    return entries;
}

}  // namespace

CommandResult RunHosts(const Invocation&, const CommandContext& c) {
    CommandResult result;
    std::vector<HostInfo> hosts;
    // Any return but 0 is a failure. No diagnosis is set, so CallRouter goes on to
    // DiagnoseFailure. An empty list is still a success, with a table of no rows.
    if (c.module.GetHostList(c.login.address, c.login.user, c.login.password, &hosts) != 0) {
        return Failed(std::move(result), "reading the list of attached hosts");
    }
    Table table{"hosts",
                {"ip", "mac", "name", "connection"},
                {"IP address", "MAC address", "Name", "Connection"},
                {}};
    for (const auto& host : hosts) {
        table.rows.push_back({GbkToUtf8(host.strIp), GbkToUtf8(host.strMac),
                              GbkToUtf8(host.strName), ConnectionKindName(host.strType)});
    }
    result.report.table = std::move(table);
    return Done(std::move(result));
}

CommandResult RunLog(const Invocation&, const CommandContext& c) {
    CommandResult result;
    std::string raw;
    if (c.module.GetLog(c.login.address, c.login.user, c.login.password, &raw) != 0) {
        return Failed(std::move(result), "reading the system log");
    }
    Table table{"entries", {"entry"}, {"Log entry"}, {}};
    for (auto& entry : SplitLog(raw)) table.rows.push_back({std::move(entry)});
    result.report.table = std::move(table);
    return Done(std::move(result));
}

}  // namespace wr745n::ctl
