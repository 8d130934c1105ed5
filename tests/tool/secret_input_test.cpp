// Secret files and variables as the tool reads them: the first line only,
// with a limit, and variables gone from the environment once read.
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/host_library.h"
#include "core/usage_error.h"
#include "input/secret_sources.h"

namespace wr745n::ctl {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A new file of the owner's alone (ctest runs the tests side by side),
// removed again at the end of its scope.
struct SecretFile {
    explicit SecretFile(const std::string& content)
        : path(::testing::TempDir() + "/wr745nctl-secret-XXXXXX") {
        const int fd = mkstemp(path.data());
        EXPECT_GE(fd, 0);
        close(fd);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }
    ~SecretFile() { unlink(path.c_str()); }
    std::string path;
};

TEST(SecretFile, GivesTheFirstLineUpToTheLimit) {
    const std::string longest(kMaxInputLine, 's');
    struct Case {
        std::string content;
        std::string secret;
    };
    const Case cases[] = {
        {"pw\n", "pw"}, {"pw\r\nsecond line\n", "pw"}, {"pw", "pw"},
        {"", ""},       {longest + "\r\n", longest},   {longest, longest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.size());
        EXPECT_EQ(ReadSecretFile(SecretFile(c.content).path), c.secret);
    }
}

TEST(SecretFile, RefusesALongerLineWithoutShowingIt) {
    for (const std::string& content :
         {std::string(kMaxInputLine + 1, 's') + "\n", std::string(kMaxInputLine, 's') + "\r\r\n",
          std::string(1 << 20, 's')}) {
        const SecretFile file(content);
        const std::string& path = file.path;
        try {
            ReadSecretFile(path);
            ADD_FAILURE() << content.size() << " bytes were accepted";
        } catch (const UsageError& error) {
            EXPECT_THAT(error.what(), HasSubstr(path + " is longer than 4096 bytes"));
            EXPECT_THAT(error.what(), Not(HasSubstr("ss")));
        }
    }
}

TEST(SecretVariable, IsRemovedFromTheEnvironmentOnceRead) {
    for (const char* variable : {kPasswordVariable, kSecretVariable}) {
        SCOPED_TRACE(variable);
        setenv(variable, "from-the-environment", 1);
        EXPECT_EQ(ObtainSecret({"", variable, "Secret: ", false, "a secret", "--secret-file"}),
                  "from-the-environment");
        EXPECT_EQ(std::getenv(variable), nullptr);
    }
}

}  // namespace
}  // namespace wr745n::ctl
