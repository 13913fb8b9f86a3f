// kelvora-cli: level designer and support tools. Output is JSON on stdout;
// problems are one line on stderr.
#include "Command.h"

namespace kv::cli {
std::vector<CommandSetup>& commands() {
    static std::vector<CommandSetup> c;
    return c;
}
int& exit_code() {
    static int code = 0;
    return code;
}
}  // namespace kv::cli

int main(int argc, char** argv) {
    CLI::App app{"Kelvora tools for level designers and tests"};
    app.require_subcommand(1);
    for (auto& setup : kv::cli::commands()) {
        setup(app);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version exit 0; every misuse is bad input, like a bad document.
        int printed = app.exit(e);
        return printed == 0 ? kv::cli::EXIT_OK : kv::cli::EXIT_BAD_INPUT;
    }
    return kv::cli::exit_code();
}
