// kelvora-cli: level designer and support tools. Subcommands register here.
#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Kelvora tools for level designers and tests"};
    app.require_subcommand(1);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
