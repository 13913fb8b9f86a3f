// kelvora-cli predict: the path the aimer draws for one drag, right after the level starts.
#include <cstdio>

#include "Command.h"
#include "FlightCommon.h"
#include "game/Levels/FlightRunner.h"

namespace kv::cli {
namespace {

struct PredictOptions {
    std::string level;
    std::string drag;
    std::string craft = "Default";
};

void run_predict(const PredictOptions& options) {
    std::optional<FlightInput> input =
        read_flight_input(options.level, options.drag, options.craft);
    if (!input) {
        exit_code() = EXIT_BAD_INPUT;
        return;
    }
    FlightRunner runner(input->level);
    std::string error;
    if (!runner.start(input->craft, error)) {
        std::fprintf(stderr, "error: %s: %s\n", options.level.c_str(), error.c_str());
        exit_code() = EXIT_BAD_INPUT;
        return;
    }
    const Prediction prediction = runner.predict(input->drag);
    std::printf("%s\n", FlightRunner::to_json(prediction).dump().c_str());
    exit_code() = EXIT_OK;
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<PredictOptions>();
    CLI::App* cmd = app.add_subcommand("predict", "Print the predicted path for a drag (JSON)");
    cmd->add_option("--level", options->level, "Level document (JSON)")->required();
    cmd->add_option("--drag", options->drag, "Drag vector from the craft, \"DX,DY\"")->required();
    cmd->add_option("--craft", options->craft, "Spacecraft template key (Default, 1 to 5)");
    cmd->callback([options] { run_predict(*options); });
});

}  // namespace
}  // namespace kv::cli
