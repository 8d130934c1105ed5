// wr745n-exporter's options: the spellings Prometheus's own exporters use,
// the earlier short ones kept, and a usage error in one line.
#include <gmock/gmock.h>

#include <vector>

#include "command_line.h"
#include "exporter_config.h"

namespace wr745n::exporter {
namespace {

using ::testing::HasSubstr;

// Puts the program name in front, as in a real argv, so that the tests list only options. The
// version 9.9 is made up and comes back in the --version test.
CommandLine Parse(std::vector<const char*> words) {
    words.insert(words.begin(), "wr745n-exporter");
    return ParseCommandLine(static_cast<int>(words.size()), words.data(), "9.9");
}

TEST(CommandLine, NewSpellingsAndTheirAliasesMeanTheSame) {
    // One row per way of writing the same two options: value as the next word, value after an
    // equals sign, the longer alias, the single letter. The brackets part the IPv6 host from the
    // port, so "[::1]:19745" gives "::1" and 19745.
    for (const auto& words : std::vector<std::vector<const char*>>{
             {"--config.file", "/c.yml", "--web.listen-address", "[::1]:19745"},
             {"--config.file=/c.yml", "--web.listen-address=[::1]:19745"},
             {"--config", "/c.yml", "--listen", "[::1]:19745"},
             {"-c", "/c.yml", "-l", "[::1]:19745"},
         }) {
        SCOPED_TRACE(words[0]);
        const CommandLine line = Parse(words);
        EXPECT_EQ(line.config_path, "/c.yml");
        ASSERT_TRUE(line.listen.has_value());
        EXPECT_EQ(line.listen->host, "::1");
        EXPECT_EQ(line.listen->port, 19745);
    }
    // Without options the listen address stays empty instead of holding a default, so a caller can
    // tell that none was given.
    const CommandLine defaults = Parse({});
    EXPECT_EQ(defaults.config_path, kDefaultConfigPath);
    EXPECT_FALSE(defaults.listen.has_value());
    EXPECT_EQ(defaults.log_level, LogLevel::Info);
    const CommandLine others = Parse({"--log.level", "debug", "--web.config.file", "w.yml",
                                      "--module", "m.so", "--check-config"});
    EXPECT_EQ(others.log_level, LogLevel::Debug);
    EXPECT_EQ(others.web_config_path, "w.yml");
    EXPECT_EQ(others.module_path, "m.so");
    EXPECT_TRUE(others.check_config);
}

TEST(CommandLine, HelpAndVersionAreTextsToPrint) {
    const CommandLine help = Parse({"--help"});
    ASSERT_TRUE(help.print.has_value());
    for (const char* option : {"--config.file", "--web.listen-address", "--web.config.file",
                               "--log.level", "--check-config", "--module", "--version"})
        EXPECT_THAT(*help.print, HasSubstr(option));
    // Both sides are optionals, so this also fails if -h gives no text at all.
    EXPECT_EQ(Parse({"-h"}).print, help.print);
    EXPECT_EQ(Parse({"--version"}).print, "wr745n-exporter 9.9\n");
}

TEST(CommandLine, UsageErrorsAreOneLine) {
    struct Case {
        std::vector<const char*> words;
        const char* message;
    };
    // In order: an unknown option, a word that is no option, an option without its value, a value
    // outside the known levels, and an address without a port. Each message must name the
    // offending word or option.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--config.file"}, "--config.file"},
        {{"--log.level", "loud"}, "--log.level"},
        {{"--web.listen-address", "0.0.0.0"}, "--web.listen-address: \"0.0.0.0\" is no HOST:PORT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            Parse(c.words);
            // Reached only when Parse returns. An exception of another type is not caught here and
            // fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
            EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace wr745n::exporter
