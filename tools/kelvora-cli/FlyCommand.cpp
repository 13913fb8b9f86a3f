// kelvora-cli fly: launches with one drag and flies to a win, crash, timeout or 20 s.
#include <cstdio>

#include "Command.h"
#include "FlightCommon.h"
#include "game/Levels/FlightRunner.h"

namespace kv::cli {
namespace {

// Ten minutes of simulated waiting is more than any orbit needs.
constexpr std::int64_t MAX_WAIT_TICKS = 36000;

struct FlyOptions {
    FlightArgs flight;
    std::int64_t wait_ticks = 0;
    bool trace = false;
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
    flight.wait_ticks = options.wait_ticks;
    flight.trace = options.trace;
    std::string error;
    const FlightResult result = runner.fly(flight, error);
    if (!error.empty()) {
        fail_level(level_label(options.flight), error);
        return;
    }
    std::printf("%s\n", FlightRunner::to_json(result, options.trace).dump().c_str());
    exit_code() = EXIT_OK;
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<FlyOptions>();
    CLI::App* cmd = app.add_subcommand("fly", "Fly a level with one drag and report the outcome");
    add_flight_options(*cmd, options->flight);
    cmd->add_option("--wait-ticks", options->wait_ticks,
                    "Physics ticks to wait before the release");
    cmd->add_flag("--trace", options->trace, "List every massive body's position at each tick");
    cmd->callback([options] { run_fly(*options); });
});

}  // namespace
}  // namespace kv::cli
