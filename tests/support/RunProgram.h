#pragma once

#include <string>
#include <vector>

namespace kv::test {

/// What a finished child program left: its exit code (-1 when a signal ended it,
/// 127 when it could not be started) and everything it wrote to each stream.
struct ProgramRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

/// Runs `args[0]` with `args` (no shell) and waits for it. The streams go through
/// unnamed temporary files, so a long output never blocks on a full pipe.
ProgramRun run_program(const std::vector<std::string>& args);

/// Runs the built kelvora-cli with `args` (the subcommand first).
ProgramRun run_cli(const std::vector<std::string>& args);

}  // namespace kv::test
