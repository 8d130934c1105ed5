// The operator's CSV files (the fleet's inventory, the per-router values),
// read with the same care: a UTF-8 byte-order mark at the start is skipped,
// lines may end in LF or CR LF, a line longer than kMaxInputLine is refused
// without being echoed, blank lines and lines starting with # are passed
// over, a record of ';'-separated fields is refused with a hint, and every
// error names the file and the line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/address_key.h"

namespace wr745n::ctl {

// "-" reads the file from standard input.
inline constexpr const char* kFromStandardInput = "-";

// The file as messages name it: its path, or "standard input".
std::string CsvFileName(const std::string& path);
// Where a record stands, for messages: "routers.csv line 3".
std::string CsvFileLine(const std::string& path, int line);

// One record: its fields (unquoted, blanks around unquoted fields trimmed)
// and its line number.
using CsvRecordSink = std::function<void(const std::vector<std::string>& fields, int line)>;

// Hands every record of `path` to `sink` in order. `what` names the file in
// messages ("the inventory"), `layout` is the one-line reminder of what a
// line holds that a refused long or ';'-separated line gets. Throws UsageError (help topic
// "fleet") naming file and line; the sink's own UsageErrors pass through.
void ReadCsvFile(const std::string& path, const std::string& what, const std::string& layout,
                 const CsvRecordSink& sink);

// Host names are the same in any case: the key two addresses are compared by.
using host::AddressKey;

struct AddressLine {
    std::string address;
    int line = 0;
};

// Throws UsageError naming both lines when two records of `path` name the
// same address; `why` ends the message.
void RefuseRepeatedAddresses(const std::string& path, const std::vector<AddressLine>& records,
                             const std::string& why);

}  // namespace wr745n::ctl
