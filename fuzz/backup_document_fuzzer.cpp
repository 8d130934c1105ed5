// The backup document reader on any text, as restore reads a backup file:
// a refused document says why in one line (as the tool shows its messages)
// that names the file, and nothing but the tool's own refusal ever leaves
// the reader; an accepted one holds settings that the tool writes back as a
// document that reads back the same, member by member, and that a router
// already holding them needs no change to match.
#include <cstdint>
#include <string>
#include <variant>

#include "backup/backup_document.h"
#include "backup/restore_run.h"
#include "backup/settings_table.h"
#include "core/usage_error.h"
#include "output/visible_text.h"
#include "support/fuzz_check.h"

namespace {

using wr745n::ctl::RouterSettings;

bool SameMembers(const RouterSettings& a, const RouterSettings& b) {
    for (const auto& setting : wr745n::ctl::AllSettings()) {
        for (const auto& member : setting.members) {
            const bool same =
                std::visit([&](auto field) { return a.*field == b.*field; }, member.field);
            if (!same) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wr745n::ctl;
    const std::string text(wr745n::fuzz::AsText(data, size));
    const std::string path = "fuzz.json";
    RouterSettings read;
    try {
        read = ParseBackup(text, path);
    } catch (const UsageError& error) {
        FUZZ_CHECK(error.text.starts_with("backup file " + path + ": "));
        FUZZ_CHECK(error.text.size() > path.size() + 14);
        // It may quote a member's name, which JSON lets hold any character:
        // shown as the tool shows every message, it is still one line.
        FUZZ_CHECK(VisibleText(error.text).find('\n') == std::string::npos);
        return 0;
    }
    // Written back as the backup command writes it, it reads back the same.
    const std::string again = BackupJson("192.0.2.1", read, "2024-05-01T12:00:00Z");
    RouterSettings reread;
    try {
        reread = ParseBackup(again, path);
    } catch (const UsageError&) {
        wr745n::fuzz::Fail("a document the tool wrote is refused", __FILE__, __LINE__);
    }
    FUZZ_CHECK(SameMembers(read, reread));
    FUZZ_CHECK(again == BackupJson("192.0.2.1", reread, "2024-05-01T12:00:00Z"));
    // A router that holds what the file holds needs nothing.
    for (const RestoreRow& row : PlanRestore(read, read)) {
        FUZZ_CHECK(row.state == RowState::Unchanged);
    }
    return 0;
}
