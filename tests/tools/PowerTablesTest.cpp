// The gravity's power tables are generated: the program that made them must still make
// them, byte for byte as the build compiles them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace kv::test {

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(PowerTables, TheGeneratorMakesTheTablesTheGameCompiles) {
    const std::string source = KELVORA_SOURCE_DIR;
    const std::string header = source + "/src/game/Massive/GravityPowerTables.h";
    const ProgramRun made =
        run_program({"/usr/bin/env", "python3", source + "/tools/gravity/make_power_tables.py"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    TempDir temp{"kelvora-tables"};
    const std::string raw = temp.path() + "/tables.h";
    std::ofstream(raw, std::ios::binary) << made.out;
    // clang-format lays the lists out as `make format` does.
    const ProgramRun formatted = run_program(
        {"/usr/bin/env", "clang-format", "--style=file:" + source + "/.clang-format", raw});
    ASSERT_EQ(formatted.exit_code, 0) << formatted.err;
    EXPECT_TRUE(formatted.out == read_text(header))
        << "tools/gravity/make_power_tables.py no longer makes " << header;
}

}  // namespace kv::test
