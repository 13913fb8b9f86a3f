// kelvora-cli predict: the path the aimer draws for one drag, right after the level starts.
#include <cstdio>

#include "Command.h"
#include "FlightCommon.h"
#include "game/Levels/FlightRunner.h"

namespace kv::cli {
namespace {

// Starts the level before asking for the prediction. Only the first launch of the input is used,
// and only its drag; later launches have no effect on the output.
void run_predict(const FlightArgs& args) {
    std::optional<FlightInput> input = read_flight_input(args);
    if (!input) {
        return;
    }
    FlightRunner runner(input->level);
    std::string error;
    if (!runner.start(input->craft, error)) {
        fail_level(level_label(args), error);
        return;
    }
    const Prediction prediction = runner.predict(input->launches.front().drag);
    std::printf("%s\n", FlightRunner::to_json(prediction).dump().c_str());
    exit_code() = EXIT_OK;
}

// The callback shares ownership of args, because the options keep writing into it after this
// lambda has returned.
const CommandRegistration registration([](CLI::App& app) {
    auto args = std::make_shared<FlightArgs>();
    CLI::App* cmd = app.add_subcommand("predict", "Print the predicted path for a drag (JSON)");
    add_flight_options(*cmd, *args);
    cmd->callback([args] { run_predict(*args); });
});

}  // namespace
}  // namespace kv::cli
