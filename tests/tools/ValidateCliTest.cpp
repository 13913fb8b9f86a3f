/*
 * Runs the validate subcommand on bundled and on deliberately incomplete level documents, and
 * checks the exit code together with what lands on stdout and on stderr.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "support/RunProgram.h"

namespace {

using ValidateRun = kv::test::ProgramRun;

/// Runs `kelvora-cli validate FILES…`.
ValidateRun validate(const std::vector<std::string>& files) {
    std::vector<std::string> args = {"validate"};
    args.insert(args.end(), files.begin(), files.end());
    return kv::test::run_cli(args);
}

TEST(ValidateCli, GoodDocumentsPrintAJsonLineEach) {
    const std::string levels = std::string(KELVORA_SOURCE_DIR) + "/assets/levels/";
    ValidateRun run = validate({levels + "sample.json", levels + "tests/created_record.json"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // Two files give one line each, so the text is cut at the first newline to parse the answer
    // for sample.json alone.
    const auto first = kv::Json::parse(run.out.substr(0, run.out.find('\n')));
    EXPECT_EQ(first["valid"], true);
    // This count is tied to sample.json and has to change with the items in it.
    EXPECT_EQ(first["items"], 17);
    EXPECT_EQ(first["created_level"], false);
}

TEST(ValidateCli, ABadDocumentIsNamedOnStderrWithExitCode2) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("kelvora-validate-bad-" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << R"({"items": [{"item_type": 0, "x": 1, "y": 1}]})";
    ValidateRun run = validate({file.string()});
    // The output is already captured in run, so the file can go before the checks.
    std::filesystem::remove(file);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("the level has no target"), std::string::npos) << run.err;
}

}  // namespace
