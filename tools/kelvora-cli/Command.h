#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

namespace kv::cli {

/// Each subcommand lives in its own file and registers itself with a static
/// `CommandRegistration`; main() adds them all to the app.
using CommandSetup = std::function<void(CLI::App& app)>;

std::vector<CommandSetup>& commands();

/// The process exit code; a subcommand's callback sets it.
int& exit_code();

/// The engine's log stays off the tools' stderr; its last error line is kept here, for a
/// tool to give as the reason of a failure.
std::string& last_logged_error();

struct CommandRegistration {
    explicit CommandRegistration(CommandSetup setup) { commands().push_back(std::move(setup)); }
};

/// Exit codes shared by the subcommands.
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_BAD_INPUT = 2;

}  // namespace kv::cli
