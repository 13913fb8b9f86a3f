// What kelvora-cli says when it is misused or given bad input: the exit code and the one
// line on stderr, exactly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

// Prepares one faulty input for each kind of error, then runs the tool once per case and compares
// the exit code and stderr. The messages quote full paths, so the expected texts are put together
// from the temporary folder's path.
TEST(CliMessages, EachMisuseOrBadInputIsOneLineNamingTheFault) {
    const kv::test::TempDir temp("kelvora-messages");
    const std::string& d = temp.path();
    // `missing` is only a name: nothing creates that file, so opening it fails.
    const std::string unlinked = d + "/unlinked.json", twice = d + "/twice.json",
                      loop = d + "/loop.json", missing = d + "/missing.json";
    // The third record, items[2], is a gate entry with no link. The document is still usable, so
    // its cases expect exit code 0 and a warning.
    std::ofstream(unlinked) << R"({"items": [{"item_type": 0, "x": 360, "y": 1000},)"
                            << R"({"item_type": 1, "x": 360, "y": 200, "mass": 10},)"
                            << R"({"item_type": 4, "x": 360, "y": 600, "name": "Open"}]})";
    // The second record writes "x" twice, as 5 and then 6; the expected error names the place as
    // items[1].x.
    std::ofstream(twice) << R"({"items": [{"item_type": 0, "x": 1, "y": 1},)"
                         << R"({"item_type": 1, "x": 5, "y": 1, "x": 6}]})";
    // A link that points to itself can never be resolved, so opening it fails with a different
    // system error from that of a missing file.
    fs::create_symlink(loop, loop);
    fs::create_directories(d + "/bad");
    // The closing brace is left out, so this is not complete JSON.
    std::ofstream(d + "/bad/snapshot.save") << "{\"balance\": 1";
    fs::create_directories(d + "/bad2");
    // Valid JSON, but an array and not an object. It has a folder of its own because `save touch`
    // sets the bad file aside and writes a new one, which must not disturb the `save show` case.
    std::ofstream(d + "/bad2/snapshot.save") << "[1]";

    // Shared by the predict and fly cases, which must give the very same warning for the same
    // document.
    const std::string gate_warning =
        "warning: " + unlinked +
        ": items[2]: the star gate entry \"Open\" is not linked to an exit; a spacecraft that "
        "enters it stops there\n";
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        // Text ending in a newline is the whole of stderr; without one it is only the beginning.
        std::string err;
    };
    const std::vector<Case> cases{
        // The tool's subcommands grow: these lines list them, starting with these.
        {{}, 2, "kelvora-cli: a subcommand is required: fly, generate, lint, predict, save, "},
        {{"bogus"},
         2,
         "kelvora-cli: unknown subcommand \"bogus\"; use one of: fly, generate, lint, predict, "
         "save, "},
        {{"validate", "--bogus"},
         2,
         "kelvora-cli validate: unknown option \"--bogus\"; see --help\n"},
        {{"save", "erase", "--data-dir", d},
         2,
         "kelvora-cli save: unknown subcommand \"erase\"; use one of: show, touch\n"},
        {{"save", "show"}, 2, "kelvora-cli save show: --data-dir is required; see --help\n"},
        {{"predict", "--level", missing, "--drag", "0,300"},
         2,
         "error: " + missing + ": the level document \"" + missing +
             "\" cannot be opened (No such file or directory)\n"},
        {{"fly", "--level", loop, "--drag", "0,300"},
         2,
         "error: " + loop + ": the level document \"" + loop +
             "\" cannot be opened (Too many levels of symbolic links)\n"},
        {{"validate", twice}, 2, "error: " + twice + ": items[1].x: the key is written twice\n"},
        {{"predict", "--level", unlinked, "--drag", "0,300"}, 0, gate_warning},
        {{"fly", "--level", unlinked, "--drag", "0,300"}, 0, gate_warning},
        {{"save", "show", "--data-dir", d + "/none"},
         0,
         "save: no " + d + "/none/snapshot.save; the game would start from the defaults\n"},
        {{"save", "show", "--data-dir", d + "/bad"},
         2,
         "save: " + d +
             "/bad/snapshot.save cannot be used; the game would start from the "
             "defaults\n"},
        {{"save", "touch", "--data-dir", d + "/bad2"},
         2,
         "save: " + d + "/bad2/snapshot.save cannot be used; it was kept as " + d +
             "/bad2/snapshot.save.1.bad and the defaults written\n"},
    };
    for (const Case& c : cases) {
        kv::test::ProgramRun run = kv::test::run_cli(c.args);
        // Several cases share a first argument, such as "save", so most failure messages add what
        // the tool really wrote.
        const std::string label = c.args.empty() ? "(nothing)" : c.args[0];
        EXPECT_EQ(run.exit_code, c.exit_code) << label << ": " << run.err;
        // The two subcommand lists are cut off after "save, " and so take the other branch, where
        // new subcommands can follow without breaking the test.
        if (c.err.ends_with("\n")) {
            EXPECT_EQ(run.err, c.err) << label;
        } else {
            EXPECT_TRUE(run.err.starts_with(c.err)) << label << ": " << run.err;
            // The prefix check leaves the rest of the text open, so counting newlines still holds
            // the message to a single line.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
    }
}
