// kelvora-cli: level designer and support tools. Output is JSON on stdout;
// problems are one line on stderr.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Command.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace kv::cli {
std::vector<CommandSetup>& commands() {
    static std::vector<CommandSetup> c;
    return c;
}
int& exit_code() {
    static int code = 0;
    return code;
}
std::string& last_logged_error() {
    static std::string line;
    return line;
}
}  // namespace kv::cli

namespace {

/// The names of `app`'s subcommands, sorted, as "fly, predict, save".
std::string subcommand_names(CLI::App& app) {
    std::vector<std::string> names;
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
        names.push_back(sub->get_name());
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

/// Where the words of `args` lead: the subcommand reached, the first word that names no
/// subcommand where one was wanted, and the option that stopped the walk ("" for none).
struct Walk {
    CLI::App* at = nullptr;
    std::string unknown;
    std::string option;
};

Walk follow_subcommands(CLI::App& app, const std::vector<std::string>& args) {
    Walk walk{&app, "", ""};
    for (const std::string& word : args) {
        const auto subs = walk.at->get_subcommands([](CLI::App*) { return true; });
        if (word.starts_with("-")) {
            walk.option = word;
            break;
        }
        if (subs.empty()) {
            break;
        }
        CLI::App* next = nullptr;
        for (CLI::App* sub : subs) {
            next = sub->check_name(word) ? sub : next;
        }
        if (next == nullptr) {
            walk.unknown = word;
            break;
        }
        walk.at = next;
    }
    return walk;
}

/// One line for a misuse of the command line, naming the word or the option at fault.
std::string misuse_line(CLI::App& app, const std::vector<std::string>& args,
                        const CLI::ParseError& e) {
    const Walk walk = follow_subcommands(app, args);
    std::string where;
    for (CLI::App* up = walk.at; up != &app && up != nullptr; up = up->get_parent()) {
        where = " " + up->get_name() + where;
    }
    where = "kelvora-cli" + where + ": ";
    const std::string what = e.what();
    if (!walk.unknown.empty()) {
        return where + "unknown subcommand \"" + walk.unknown +
               "\"; use one of: " + subcommand_names(*walk.at);
    }
    if (what == "A subcommand is required") {
        return where + (walk.option.empty() ? "" : "unknown option \"" + walk.option + "\"; ") +
               "a subcommand is required: " + subcommand_names(*walk.at);
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
        // "The following argument(s) was/were not expected: --x y"
        const std::string extras = what.substr(what.find(": ") + 2);
        return where + (extras.starts_with("-") ? "unknown option \"" : "unexpected argument \"") +
               extras + "\"; see --help";
    }
    return where + what + "; see --help";
}

/// Engine log lines would mix with the tools' own one-line messages; the last error is kept
/// for a tool to quote.
void keep_last_error(kv::LogLevel level, std::string_view line) {
    if (level == kv::LogLevel::Error) {
        kv::cli::last_logged_error() = std::string(line);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The tools play no sound: levels they build never open the audio output (whatever
    // driver the environment names), so no sound system prints its chatter.
    kv::AudioDevice::get().disable_output();
    kv::set_log_sink(keep_last_error);
    CLI::App app{"Kelvora tools for level designers and tests"};
    app.require_subcommand(1);
    for (auto& setup : kv::cli::commands()) {
        setup(app);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e) == 0 ? kv::cli::EXIT_OK : kv::cli::EXIT_BAD_INPUT;
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e) == 0 ? kv::cli::EXIT_OK : kv::cli::EXIT_BAD_INPUT;
    } catch (const CLI::ParseError& e) {
        // Every misuse is bad input, like a bad document.
        std::fprintf(stderr, "%s\n",
                     misuse_line(app, std::vector<std::string>(argv + 1, argv + argc), e).c_str());
        return kv::cli::EXIT_BAD_INPUT;
    }
    return kv::cli::exit_code();
}
