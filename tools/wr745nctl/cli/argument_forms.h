// The forms of command-line words that CLI11 reads otherwise than this tool
// always has, settled before CLI11 reads them:
// - a secret given as an option (--password, -p, --secret, --key) is
//   refused, with or without a value, and its value never shown;
// - an option the tool does not know, and an option whose value is missing
//   at the end of the line, are refused by the name typed;
// - "--NAME=VALUE" for an option that takes no value is refused, where CLI11
//   would take "--json=yes" as --json;
// - "--NAME=" gives the option an empty value, where CLI11 would take the
//   next word for it;
// - an option whose value is optional (--wait [SECONDS]) takes the next word
//   only when it is a plain number, where CLI11 would take any word that is
//   no option: "--wait 30" becomes "--wait=30".
// Words after "--" stay as they are.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace wr745n::ctl {

// argv[1..] as CLI11 is to read them. Throws UsageError.
std::vector<std::string> SettleArgumentForms(const CLI::App& app, int argc, char** argv);

}  // namespace wr745n::ctl
