// kelvora-cli fly: launches with one drag (or a hint's launch) and flies to a
// win, crash, timeout or 20 s.
#include <cstdio>

#include "Command.h"
#include "FlightCommon.h"
#include "engine/io/AtomicFile.h"
#include "game/Levels/FlightRunner.h"

namespace kv::cli {
namespace {

constexpr std::int64_t MAX_WAIT_TICKS = HintDocument::MAX_WAIT_TICKS;

struct FlyOptions {
    FlightArgs flight;
    std::int64_t wait_ticks = 0;
    bool trace = false;
    std::string write_hint;
};

void run_fly(const FlyOptions& options) {
    if (options.wait_ticks < 0 || options.wait_ticks > MAX_WAIT_TICKS) {
        std::fprintf(stderr, "error: --wait-ticks must be between 0 and %lld\n",
                     static_cast<long long>(MAX_WAIT_TICKS));
        exit_code() = EXIT_BAD_INPUT;
        return;
    }
    std::optional<FlightInput> input = read_flight_input(options.flight);
    if (!input) {
        return;
    }
    FlightRunner runner(input->level);
    FlightOptions flight;
    flight.drag = input->drag;
    flight.craft = input->craft;
    flight.wait_ticks = input->hint ? input->hint->wait_ticks : options.wait_ticks;
    flight.trace = options.trace;
    flight.capture_hint = !options.write_hint.empty();
    std::string error;
    const FlightResult result = runner.fly(flight, error);
    if (!error.empty()) {
        fail_level(level_label(options.flight), error);
        return;
    }
    std::printf("%s\n", FlightRunner::to_json(result, options.trace).dump().c_str());
    exit_code() = EXIT_OK;
    if (flight.capture_hint) {
        // A hint is a solution: a launch that does not win records nothing.
        if (result.outcome != "win" || !result.hint) {
            std::fprintf(stderr, "error: the launch does not win (%s): no hint written\n",
                         result.outcome.c_str());
            exit_code() = EXIT_BAD_INPUT;
        } else if (!AtomicFile::replace(FileSystem::local(), options.write_hint,
                                        result.hint->to_text())) {
            std::fprintf(stderr, "error: cannot write the hint \"%s\"\n",
                         options.write_hint.c_str());
            exit_code() = EXIT_BAD_INPUT;
        }
    }
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<FlyOptions>();
    CLI::App* cmd = app.add_subcommand(
        "fly", "Fly a level with one drag, or replay a hint's launch, and report the outcome");
    add_flight_options(*cmd, options->flight, true);
    cmd->add_option("--wait-ticks", options->wait_ticks, "Physics ticks to wait before the release")
        ->excludes("--hint");
    cmd->add_flag("--trace", options->trace, "List every massive body's position at each tick");
    cmd->add_option("--write-hint", options->write_hint,
                    "Record the launch as a hint document (only when it wins)");
    cmd->callback([options] { run_fly(*options); });
});

}  // namespace
}  // namespace kv::cli
