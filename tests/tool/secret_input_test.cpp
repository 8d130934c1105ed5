// Secret files and variables as the tool reads them: the first line only,
// with a limit, and variables gone from the environment at start.
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/host_library.h"
#include "core/usage_error.h"
#include "input/secret_sources.h"
#include "private_directory.h"

namespace wr745n::ctl {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A new file of the owner's alone, in a directory of its own (ctest runs
// the tests side by side), removed again at the end of its scope.
struct SecretFile {
    explicit SecretFile(const std::string& content) : path(directory.Write("secret", content)) {}
    wr745n::testing::ScratchDirectory directory{"wr745nctl-secret"};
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

TEST(SecretVariable, IsTakenOutOfTheEnvironmentAtStart) {
    setenv(kPasswordVariable, "password-from-the-environment", 1);
    setenv(kSecretVariable, "secret-from-the-environment", 1);
    TakeSecretVariables();
    EXPECT_EQ(std::getenv(kPasswordVariable), nullptr);
    EXPECT_EQ(std::getenv(kSecretVariable), nullptr);
    EXPECT_EQ(
        ObtainSecret({"", kPasswordVariable, "Password: ", false, "a password", "--password-file"}),
        "password-from-the-environment");
    EXPECT_EQ(ObtainSecret({"", kSecretVariable, "Secret: ", false, "a secret", "--secret-file"}),
              "secret-from-the-environment");
}

}  // namespace
}  // namespace wr745n::ctl
