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
    const uid_t me = geteuid();
    const uid_t other = me == 0 ? 1000 : me + 1;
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
         "F belongs to another user (uid " + std::to_string(other) +
             "), who could change it: use a copy of your own (cp P FILE && chmod 600 FILE)"},
        {other, S_IFDIR | 0700, true,
         "F belongs to another user (uid " + std::to_string(other) +
             "), who could put other files in it: use a directory of your own"},
        {me, S_IFREG | 0620, false, "F may be changed by other users (mode 0620): chmod go-w P"},
        {0, S_IFREG | 0602, false, "F may be changed by other users (mode 0602): chmod go-w P"},
        {me, S_IFDIR | 0770, true,
         "F may be changed by other users (mode 0770), who could put other files in it: "
         "chmod go-w P"},
        // A sticky directory such as /tmp still lets others put files in it.
        {0, S_IFDIR | 01777, true, "(mode 1777)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        struct stat status {};
        status.st_uid = c.owner;
        status.st_mode = c.mode;
        const std::string problem = OwnershipProblem(status, "F", "P", c.directory);
        if (c.says.empty()) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_THAT(problem, HasSubstr(c.says));
        }
    }
}

}  // namespace
}  // namespace wr745n::ctl
