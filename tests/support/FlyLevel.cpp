/*
 * Turns item records into document text, reads that into a document, makes a level factory from it
 * and flies the result. Failures are reported with EXPECT, so the caller still gets a value back.
 */
#include "FlyLevel.h"

#include <gtest/gtest.h>

#include <string>

#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/LevelBuilder.h"

namespace kv::test {

Level::Factory craft_level(const std::string& items, int x, int y) {
    // The start record is always items[0], so the caller's records count from items[1]. A comma
    // always follows it, so `items` needs at least one record.
    const std::string text = R"({"items":[{"item_type":0,"x":)" + std::to_string(x) + R"(,"y":)" +
                             std::to_string(y) + R"(,"name":"Start"},)" + items + "]}";
    LevelDocumentResult read = LevelDocumentReader::parse(text);
    EXPECT_TRUE(read.ok()) << read.error;
    return read.ok() ? LevelBuilder::make_factory(*read.document) : Level::Factory{};
}

FlightResult fly_level(const Level::Factory& level, const FlightOptions& options) {
    FlightRunner runner(level);
    std::string error;
    FlightResult result = runner.fly(options, error);
    EXPECT_TRUE(error.empty()) << error;
    return result;
}

}  // namespace kv::test
