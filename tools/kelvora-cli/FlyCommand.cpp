// kelvora-cli fly: launches with a drag (or a hint's launch) and flies to a
// win, crash, timeout or 20 s; many drags fly in turn, one JSON line each.
#include <cstdio>

#include "Command.h"
#include "FlightCommon.h"
#include "engine/io/AtomicFile.h"
#include "game/Levels/FlightRunner.h"

namespace kv::cli {
namespace {

// Typed waits, drags files and hints share this one bound, so the same waits are allowed in each.
constexpr std::int64_t MAX_WAIT_TICKS = HintDocument::MAX_WAIT_TICKS;

struct FlyOptions {
    FlightArgs flight;
    // The fallback for launches that name no wait of their own.
    std::int64_t wait_ticks = 0;
    bool trace = false;
    std::string write_hint;
};

// Checks the wait, reads the input, flies all launches through one runner, and writes the hint
// last, once the outcome is known.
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
    const bool capture_hint = !options.write_hint.empty();
    // The count is known only after reading, as a drags file may hold many launches. The list has
    // at least one entry, so this refuses two or more.
    if (capture_hint && input->launches.size() != 1) {
        std::fprintf(stderr, "error: --write-hint records one launch, not %zu\n",
                     input->launches.size());
        exit_code() = EXIT_BAD_INPUT;
        return;
    }
    std::vector<FlightOptions> flights;
    for (const FlightLaunch& launch : input->launches) {
        // The reference holds for this round only: the next emplace_back may move the elements.
        FlightOptions& flight = flights.emplace_back();
        flight.drag = launch.drag;
        flight.craft = input->craft;
        // With --wait-ticks 30, a line with "wait_ticks": 5 waits 5 ticks and a line without it
        // waits 30. A stored 0 counts as given and also beats the option.
        flight.wait_ticks = launch.wait_ticks.value_or(options.wait_ticks);
        flight.trace = options.trace;
        flight.capture_hint = capture_hint;
    }
    FlightRunner runner(input->level);
    std::string error;
    std::optional<FlightResult> first;
    const bool flown = runner.fly_each(
        flights,
        [&](const FlightResult& result) {
            // Each result is printed as it arrives, so lines already written stay on stdout if a
            // later flight fails.
            std::printf("%s\n", FlightRunner::to_json(result, options.trace).dump().c_str());
            if (!first) {
                first = result;
            }
        },
        error);
    if (!flown) {
        fail_level(level_label(options.flight), error);
        return;
    }
    // Set before the hint is handled, so that the failures below can replace it.
    exit_code() = EXIT_OK;
    if (capture_hint) {
        const FlightResult& result = *first;
        // A hint is a solution: a launch that does not win records nothing.
        if (result.outcome != "win" || !result.hint) {
            // The result line is already on stdout at this point; only the exit code and stderr
            // tell that no hint was recorded.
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

// The callback holds a shared pointer to the options, which keeps the fields that the parser
// writes to alive after this setup returns.
const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<FlyOptions>();
    CLI::App* cmd = app.add_subcommand(
        "fly",
        "Fly a level with a drag (or many, one line each), or replay a hint's launch, and report "
        "the outcome");
    add_flight_options(*cmd, options->flight, true);
    // Excluding by name works only once --hint exists, so add_flight_options has to run first.
    cmd->add_option("--wait-ticks", options->wait_ticks, "Physics ticks to wait before the release")
        ->excludes("--hint");
    cmd->add_flag("--trace", options->trace, "List every massive body's position at each tick");
    cmd->add_option("--write-hint", options->write_hint,
                    "Record the launch as a hint document (only when it wins)");
    cmd->callback([options] { run_fly(*options); });
});

}  // namespace
}  // namespace kv::cli
