#include "FlyLevel.h"

#include <gtest/gtest.h>

#include <string>

namespace kv::test {

FlightResult fly_level(const Level::Factory& level, const FlightOptions& options) {
    FlightRunner runner(level);
    std::string error;
    FlightResult result = runner.fly(options, error);
    EXPECT_TRUE(error.empty()) << error;
    return result;
}

}  // namespace kv::test
