// The files the operator names, tried as another user on the same machine
// would: what backup --output refuses to replace, names as long as a
// directory takes, files and directories that others may change, and FIFOs
// that nobody writes to. Each refusal comes before the router is contacted.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tool_test.h"

namespace wr745n::tool_testing {
namespace {

using ::testing::HasSubstr;

// The kind of what stands at `path` (symbolic links not followed), or 0.
mode_t KindAt(const std::string& path) {
    // S_IFMT keeps the file type and drops the permissions: 0100644 becomes 0100000, a regular
    // file. No type is 0, so 0 can stand for a path where nothing is found or that cannot be
    // examined.
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Adds to the common fixture the things an operator's path may turn out to be. They are made
// inside the fixture's directory, beside its password file, which the tests that count the entries
// must allow for.
class FilesTest : public ToolTest {
protected:
    // Opening a FIFO to read normally blocks until someone opens it to write, and nobody does in
    // these tests. A tool that opens before it checks would hang on it.
    std::string Fifo(const std::string& name) {
        const std::string path = directory + "/" + name;
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
        return path;
    }

    std::string Directory(const std::string& name, mode_t mode) {
        const std::string path = directory + "/" + name;
        EXPECT_EQ(mkdir(path.c_str(), 0700), 0) << path;
        // mkdir filters its mode through the umask: 0777 under a umask of 022 would give 0755.
        // chmod is not filtered, so the directory gets exactly the mode that the messages are
        // expected to quote.
        chmod(path.c_str(), mode);
        return path;
    }

    // The tool run so that a read that blocks shows as a failure, not as a
    // test that never ends.
    ToolRun Bounded(std::vector<std::string> args, std::vector<std::string> environment = {}) {
        // Unlike Tool, this adds no password, so the callers name --password-file themselves where
        // the command needs one. The last value is the limit of ten seconds.
        return RunTool({std::move(args), std::move(environment), {}, {}, std::chrono::seconds(10)});
    }
};

TEST_F(FilesTest, BackupReplacesOnlyARegularFile) {
    // The link below points to this regular file. A check that followed links would see nothing
    // wrong and replace or overwrite it; its five bytes, "kept" and a line break, are counted at
    // the end.
    const std::string target_of_link = WriteFile("elsewhere.json", "kept\n");
    const std::string link = directory + "/link.json";
    ASSERT_EQ(symlink(target_of_link.c_str(), link.c_str()), 0);
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {Fifo("fifo.json"), "is a FIFO, not a regular file"},
        {link, "is a symbolic link, not a regular file"},
        {Directory("dir.json", 0700), "is a directory, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The kind is taken before and after the run, so a refusal that had already removed or
        // replaced the FIFO, link or directory would still fail.
        const mode_t before = KindAt(c.path);
        const ToolRun run =
            Bounded({"--password-file", password_file, kAddress, "backup", "--output", c.path});
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.path + " " + c.says));
        EXPECT_EQ(KindAt(c.path), before);
        // The refusal must come before any contact: a backup that can't be stored should not cost
        // the router a single request.
        EXPECT_EQ(router->Requests().size(), 0u);
    }
    EXPECT_EQ(Tool({kAddress, "log"}).status, 0);  // the tool reaches the router otherwise
    EXPECT_EQ(std::filesystem::file_size(target_of_link), 5u);
}

TEST_F(FilesTest, BackupWritesAnyNameTheDirectoryTakes) {
    // 250 bytes and ".json": the longest name a directory takes, 255.
    const std::string longest = directory + "/" + std::string(250, 'b') + ".json";
    // The full length is the hard case: a temporary name made by adding even one character to this
    // one would be too long for the directory.
    const ToolRun written = Tool({kAddress, "backup", "--output", longest});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(longest));
    // The iterator skips "." and "..", so the count is of real entries. A leftover temporary file
    // would make it 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory),
                            std::filesystem::directory_iterator()),
              2);  // the password file and the backup: nothing left beside them

    // The backup that succeeded above has made requests. Without clearing them, the count of 0 at
    // the end would fail.
    router->ClearRequests();
    // One letter more: 251 and the 5 of ".json" make 256 bytes. The limit is on the name alone,
    // not on the path with its directories.
    const std::string too_long = directory + "/" + std::string(251, 'b') + ".json";
    const ToolRun refused = Tool({kAddress, "backup", "--output", too_long});
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("its name has 256 bytes, more than the 255"));
    EXPECT_EQ(router->Requests().size(), 0u);
}

// The write bits for group (020) and others (002) decide, and either one is enough: 0620 and 0664
// have the first, 0602 and 0646 the second, 0777 both.
TEST_F(FilesTest, FilesAndDirectoriesOthersMayChangeAreRefused) {
    const std::string shared = Directory("shared", 0770);
    const std::string in_shared = shared + "/password";
    // The mode of this file is left alone, because the directory is what matters here: whoever may
    // write in it can replace the file without being able to change it.
    WriteFile("shared/password", kAdminPassword + "\n");
    const std::string group_writable = WriteFile("group-writable", kAdminPassword + "\n");
    chmod(group_writable.c_str(), 0620);
    const std::string key = WriteFile("key", "another-key-123\n");
    chmod(key.c_str(), 0602);
    const std::string inventory = WriteFile("inventory.csv", "127.0.0.1\n");
    const std::string values = WriteFile("values.csv", "address,name\n127.0.0.1,Hall\n");
    chmod(values.c_str(), 0664);
    const std::string open_dir = Directory("open", 0777);
    // A backup that others may change, or that stands where others may put
    // another in its place, would let them choose what is sent.
    const std::string backup = WriteFile("backup.json", "{}\n");
    chmod(backup.c_str(), 0646);
    const std::string backup_in_shared = WriteFile("shared/backup.json", "{}\n");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // The modes in the messages are those set above, in octal. The advice "chmod go-w" clears both
    // write bits at once and leaves the rest, turning 0620 into 0600 and 0770 into 0750.
    const Case cases[] = {
        {{"--password-file", group_writable, kAddress, "info"},
         "the secret file " + group_writable +
             " may be changed by other users (mode 0620): chmod go-w " + group_writable},
        {{"--password-file", in_shared, kAddress, "info"},
         "the directory " + shared + " of the secret file " + in_shared +
             " may be changed by other users (mode 0770), who could put other files in it: "
             "chmod go-w " +
             shared},
        {{"--password-file", password_file, "--secret-file", key, kAddress, "wifi", "key"},
         "the secret file " + key + " may be changed by other users (mode 0602)"},
        {{"--password-file", password_file, "--yes", "fleet", "--inventory", inventory, "--values",
          values, "wifi", "name"},
         "the values file " + values + " may be changed by other users (mode 0664)"},
        {{"--password-file", password_file, "fleet", "--inventory", inventory, "backup",
          "--output-dir", open_dir},
         "the backup directory " + open_dir + " may be changed by other users (mode 0777)"},
        {{"--password-file", password_file, kAddress, "backup", "--output",
          open_dir + "/backup.json"},
         "the directory " + open_dir + " of " + open_dir + "/backup.json may be changed"},
        {{"--password-file", password_file, "--yes", kAddress, "restore", backup},
         "the backup file " + backup + " may be changed by other users (mode 0646)"},
        {{"--password-file", password_file, "--yes", kAddress, "restore", backup_in_shared},
         "the directory " + shared + " of the backup file " + backup_in_shared +
             " may be changed by other users (mode 0770)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const ToolRun run = Bounded(c.args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.says));
    }
    EXPECT_EQ(router->Requests().size(), 0u);
    // The open directory is the target of two backups, one by fleet and one for a single router.
    // Neither may leave a file there, not even an unfinished one.
    EXPECT_TRUE(std::filesystem::is_empty(open_dir));
}

TEST_F(FilesTest, AFifoIsRefusedBeforeItIsReadFrom) {
    const std::string fifo = Fifo("fifo");
    const std::string values = WriteFile("values.csv", "address,key_file\n127.0.0.1,fifo\n");
    const std::string inventory = WriteFile("inventory.csv", "127.0.0.1,admin,fifo\n");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--password-file", fifo, kAddress, "info"}, "the secret file " + fifo + " is a FIFO"},
        {{"--password-file", password_file, "--yes", kAddress, "restore", fifo},
         "the backup file " + fifo + " is a FIFO"},
        {{"--password-file", password_file, "--secret-file", fifo, kAddress, "wifi", "key"},
         "the secret file " + fifo + " is a FIFO"},
        {{"fleet", "--inventory", inventory, "info"},
         "inventory.csv line 1: the secret file " + fifo + " is a FIFO"},
        {{"--password-file", password_file, "--yes", "fleet", "--inventory", inventory, "--values",
          fifo, "wifi", "key"},
         "the values file " + fifo + " is a FIFO"},
        {{"--password-file", password_file, "--yes", "fleet", "--inventory",
          WriteFile("one.csv", "127.0.0.1\n"), "--values", values, "wifi", "key"},
         "values.csv line 2: the secret file " + fifo + " is a FIFO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // The time limit matters here: the FIFO has no writer, so a tool that tried to read it
        // would otherwise never return.
        const ToolRun run = Bounded(c.args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.says + ", not a regular file"));
    }
    EXPECT_EQ(router->Requests().size(), 0u);
}

// A backup stopped while it reads the router leaves nothing behind and says
// that its file was not written.
TEST_F(FilesTest, AStoppedBackupSaysItsFileWasNotWritten) {
    auto options = OneRouter();
    // The delay stretches the backup, so that the signal sent after the first request arrives
    // while the tool is still reading.
    options.latency = std::chrono::milliseconds(300);
    StartRouters(options);
    const std::string backup = directory + "/office.json";
    const ToolRun run = RunTool(
        {{"--json", "--password-file", password_file, kAddress, "backup", "--output", backup},
         {},
         {},
         [this](pid_t pid) {
             // Waiting for a request shows that the tool has passed its checks on the output path
             // and is at work on the router. A signal sent at once could arrive before the backup
             // has begun.
             EXPECT_TRUE(router->WaitForRequests(1, std::chrono::seconds(10)));
             kill(pid, SIGHUP);
         }});
    // The shell's convention for a process ended by a signal: 128 plus the signal's number, which
    // is 1 for SIGHUP.
    EXPECT_EQ(run.status, 129) << run.err;
    Json document;
    std::string error;
    // Even when stopped, the tool must finish its JSON document, so that a program reading it gets
    // a parseable error and not half a text.
    ASSERT_TRUE(ParseJson(run.out, &document, &error)) << error << run.out;
    EXPECT_EQ(document.at("error").at("kind").get<std::string>(), "interrupted");
    EXPECT_THAT(document.at("error").at("message").get<std::string>(),
                HasSubstr("stopped by SIGHUP before the end: " + backup + " was not written"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory),
                            std::filesystem::directory_iterator()),
              1);  // the password file alone
}

}  // namespace
}  // namespace wr745n::tool_testing
