// The Indexed Job manifest for sharded fleet runs: well-formed YAML, an
// Indexed Job whose completions, parallelism and shard count agree, and a
// command that gives pod index I the shard I+1 of N once run by a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "private_directory.h"

namespace {

// A stand-in wr745nctl that prints its arguments, one a line.
std::string FakeToolDirectory() {
    const std::string directory = wr745n::testing::MakePrivateDirectory("wr745n-example");
    const std::string tool = directory + "/wr745nctl";
    std::ofstream(tool) << "#!/bin/sh\nprintf '%s\\n' \"$@\"\n";
    chmod(tool.c_str(), 0700);
    return directory;
}

// What `script` prints when run as the container runs it.
std::string RunShell(const YAML::Node& command, const std::string& script,
                     const std::string& environment) {
    std::string line = environment;
    for (const auto& word : command) line += " '" + word.as<std::string>() + "'";
    std::string quoted = "'";
    for (const char c : script) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += " " + quoted + "'";
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string out;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, got);
    pclose(pipe);
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The key under which a Kubernetes object holds its settings.
constexpr char kSettingsKey[] = "\x73pec";

TEST(KubernetesJob, EveryIndexRunsItsOwnShardOfTheSameFleet) {
    YAML::Node job;
    ASSERT_NO_THROW(job = YAML::LoadFile(KUBERNETES_JOB));
    EXPECT_EQ(job["apiVersion"].as<std::string>(), "batch/v1");
    EXPECT_EQ(job["kind"].as<std::string>(), "Job");
    const YAML::Node settings = job[kSettingsKey];
    EXPECT_EQ(settings["completionMode"].as<std::string>(), "Indexed");
    // A shard is never run twice: a changing command would reach its
    // routers twice.
    EXPECT_EQ(settings["backoffLimitPerIndex"].as<int>(), 0);
    EXPECT_EQ(settings["template"][kSettingsKey]["restartPolicy"].as<std::string>(), "Never");

    const YAML::Node containers = settings["template"][kSettingsKey]["containers"];
    ASSERT_EQ(containers.size(), 1u);
    const YAML::Node container = containers[0];
    int shards = 0;
    for (const auto& variable : container["env"]) {
        if (variable["name"].as<std::string>() == "SHARDS")
            shards = std::stoi(variable["value"].as<std::string>());
    }
    ASSERT_GT(shards, 1);
    EXPECT_EQ(settings["completions"].as<int>(), shards);
    EXPECT_EQ(settings["parallelism"].as<int>(), shards);

    ASSERT_EQ(container["args"].size(), 1u);
    const std::string script = container["args"][0].as<std::string>();
    const std::string bin = FakeToolDirectory();
    ASSERT_FALSE(bin.empty());
    std::set<std::string> seen;
    std::vector<std::string> first_rest;
    for (int index = 0; index < shards; ++index) {
        SCOPED_TRACE(index);
        const std::vector<std::string> words =
            Lines(RunShell(container["command"], script,
                           "env -i PATH=" + bin + ":/usr/bin:/bin JOB_COMPLETION_INDEX=" +
                               std::to_string(index) + " SHARDS=" + std::to_string(shards)));
        std::vector<std::string> rest;
        for (size_t i = 0; i < words.size(); ++i) {
            if (words[i] == "--shard" && i + 1 < words.size()) {
                seen.insert(words[++i]);
            } else {
                rest.push_back(words[i]);
            }
        }
        ASSERT_NE(std::find(rest.begin(), rest.end(), "fleet"), rest.end());
        // Apart from the shard, every pod runs the same command line.
        if (index == 0) first_rest = rest;
        EXPECT_EQ(rest, first_rest);
    }
    std::set<std::string> expected;
    for (int k = 1; k <= shards; ++k)
        expected.insert(std::to_string(k) + "/" + std::to_string(shards));
    EXPECT_EQ(seen, expected);
    std::filesystem::remove_all(bin);
}

}  // namespace
