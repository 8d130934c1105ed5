// backup: every setting the plug-in can read, as one document.
#include "commands/backup_command.h"

#include "backup/backup_document.h"
#include "backup/private_file.h"
#include "backup/router_settings.h"
#include "commands/handlers.h"

namespace wr745n::ctl {

CommandResult BackupWritten(const std::string& address, const std::string& path) {
    CommandResult result;
    result.report.fields.push_back({"file", "Backup file", path, {}});
    result.report.sentence_only = true;
    return Done(std::move(result), "backup of " + address + " written to " + path +
                                       " (mode 0600: it holds the wireless key and the PPPoE "
                                       "password in clear)");
}

// The settings are read in full before anything is written, so a failed read leaves no partial
// backup behind. Its diagnosis goes into the result, and CallRouter then does not ask the router
// again.
CommandResult RunBackup(const Invocation&, const CommandContext& c) {
    RouterSettings settings;
    CommandResult result;
    ReadOutcome read = ReadRouterSettings(c.module, c.login, &settings);
    if (read.Failed()) {
        result.diagnosis = std::move(read.diagnosis);
        return Failed(std::move(result), read.step);
    }
    const std::string document = BackupJson(c.login.address, settings, UtcTimestamp());
    // Without a file the document travels in the result itself, and `ok` is set directly because
    // there is no closing sentence to report.
    if (c.output_file.empty()) {
        result.document = document;
        result.ok = true;
        return result;
    }
    const PrivateFileWrite write = WritePrivateFile(c.output_file, document);
    // An empty `error` means success. The diagnosis is filled in here because the failure is local
    // to the file, and asking the router could not explain it.
    if (!write.error.empty()) {
        result.diagnosis = Diagnosis{
            write.stopped ? FailureKind::Interrupted : FailureKind::OperationFailed, write.error};
        return Failed(std::move(result), "writing the backup");
    }
    return BackupWritten(c.login.address, c.output_file);
}

}  // namespace wr745n::ctl
