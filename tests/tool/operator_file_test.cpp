// The rule for the files and directories the operator names, on the owner
// and mode a file can have, including another user's, which a test cannot
// make.
#include <gmock/gmock.h>
#include <unistd.h>

#include "input/operator_file.h"

namespace wr745n::ctl {
namespace {

using ::testing::HasSubstr;

TEST(OperatorFile, OnlyTheUserOrRootOwnsItAndNobodyElseMayWriteIt) {
    const uid_t me = 1000;
    const uid_t other = 1001;
    struct Case {
        uid_t owner;
        mode_t mode;
        bool directory;
        std::string says;  // empty: allowed
    };
    const Case cases[] = {
        {me, S_IFREG | 0600, false, ""},
        {me, S_IFREG | 0644, false, ""},  // readable by others is a warning elsewhere
        {0, S_IFREG | 0444, false, ""},
        {me, S_IFDIR | 0755, true, ""},
        {0, S_IFDIR | 0755, true, ""},
        {other, S_IFREG | 0600, false,
         "F belongs to another user (uid 1001), who could change it: use a copy of your own "
         "(cp P FILE && chmod 600 FILE)"},
        {other, S_IFDIR | 0700, true,
         "F belongs to another user (uid 1001), who could put other files in it: use a "
         "directory of your own (mkdir -m 700 DIR)"},
        {me, S_IFREG | 0620, false, "F may be changed by other users (mode 0620): chmod go-w P"},
        {me, S_IFDIR | 0770, true,
         "F may be changed by other users (mode 0770), who could put other files in it: "
         "chmod go-w P"},
        // Root's own that others may write, such as /tmp (sticky or not, others
        // may put files in it): the user cannot and should not change it.
        {0, S_IFREG | 0602, false,
         "F may be changed by other users (mode 0602): use a copy of your own"},
        {0, S_IFDIR | 01777, true,
         "F may be changed by other users (mode 1777), who could put other files in it: use a "
         "directory of your own (mkdir -m 700 DIR)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        struct stat status {};
        status.st_uid = c.owner;
        status.st_mode = c.mode;
        const std::string problem = OwnershipProblem(status, "F", "P", c.directory, me);
        if (c.says.empty()) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_THAT(problem, HasSubstr(c.says));
        }
    }
    // Root owns what root made: the rights are its own to take away.
    struct stat mine {};
    mine.st_uid = 0;
    mine.st_mode = S_IFDIR | 0777;
    EXPECT_THAT(OwnershipProblem(mine, "F", "P", true, 0), HasSubstr(": chmod go-w P"));
}

}  // namespace
}  // namespace wr745n::ctl
