// backup: every setting the plug-in can read, as one document.
#include "backup/backup_document.h"
#include "backup/private_file.h"
#include "backup/router_settings.h"
#include "commands/handlers.h"

namespace wr745n::ctl {

CommandResult RunBackup(const Invocation&, const CommandContext& c) {
    RouterSettings settings;
    const std::string step = ReadRouterSettings(c.module, c.login, &settings);
    if (!step.empty()) return Failed({}, step);
    CommandResult result;
    const std::string document = BackupJson(c.login.address, settings, UtcTimestamp());
    if (c.output_file.empty()) {
        result.document = document;
        result.ok = true;
        return result;
    }
    const std::string error = WritePrivateFile(c.output_file, document);
    if (!error.empty()) {
        result.diagnosis = Diagnosis{FailureKind::OperationFailed, error};
        return Failed(std::move(result), "writing the backup");
    }
    result.report.fields.push_back({"file", "Backup file", c.output_file, {}});
    result.report.sentence_only = true;
    return Done(std::move(result), "backup of " + c.login.address + " written to " + c.output_file +
                                       " (mode 0600: it holds the wireless key and the PPPoE "
                                       "password in clear)");
}

}  // namespace wr745n::ctl
