// Every shipped level holds the designer's thresholds, as the linter measures them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/Documents/HintDocument.h"
#include "game/Documents/LevelDocumentReader.h"
#include "game/Levels/LevelLinter.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

const fs::path LEVELS = fs::path(KELVORA_SOURCE_DIR) / "assets" / "levels";

TEST(ShippedLevelsLint, EverySampledLevelHoldsTheThresholds) {
    std::vector<LevelDocument> documents;
    std::vector<std::string> keys;
    for (int g = 0; g < 3; ++g) {
        for (int l = 0; l < 25; ++l) {
            const std::string key = std::to_string(g) + "-" + std::to_string(l);
            const LevelDocumentResult read = LevelDocumentReader::load_file(
                (LEVELS / std::to_string(g) / (std::to_string(l) + ".json")).string());
            ASSERT_TRUE(read.ok()) << key << ": " << read.error;
            documents.push_back(*read.document);
            keys.push_back(key);
        }
    }
    LevelLinter::Options options;
    options.threads = 2;
    // Every fifth level in the order of play, a different one of each five per group, so the
    // sample covers still, moving and gate levels and fits CI's two cores; `kelvora-cli lint
    // --level assets/levels` lints them all.
    for (std::size_t i = 0; i < documents.size(); i += 5) {
        const std::size_t at = i + (i / 25) % 5;
        const HintDocumentResult hint =
            HintDocument::load_file((LEVELS / "hints" / (keys[at] + ".json")).string());
        ASSERT_TRUE(hint.ok()) << keys[at] << ": " << hint.error;
        std::string error;
        std::optional<LevelLint> lint =
            LevelLinter::lint(keys[at], documents[at], hint.document, options, error);
        ASSERT_TRUE(lint) << keys[at] << ": " << error;
        LevelLinter::find_nearest(*lint, at, documents, keys);
        LevelLinter::judge(*lint, static_cast<std::int64_t>(at));
        EXPECT_TRUE(lint->fails.empty()) << lint->to_json().dump();
    }
}

TEST(ShippedLevelsLint, NoTwoLevelsShareMostOfTheirLayout) {
    std::vector<LevelDocument> documents;
    for (int g = 0; g < 3; ++g) {
        for (int l = 0; l < 25; ++l) {
            const LevelDocumentResult read = LevelDocumentReader::load_file(
                (LEVELS / std::to_string(g) / (std::to_string(l) + ".json")).string());
            ASSERT_TRUE(read.ok()) << read.error;
            documents.push_back(*read.document);
        }
    }
    const double most = LevelLintThresholds::shipped().max_layout_similarity;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        for (std::size_t j = i + 1; j < documents.size(); ++j) {
            EXPECT_LE(LevelLinter::layout_similarity(documents[i], documents[j]), most)
                << i / 25 << "-" << i % 25 << " and " << j / 25 << "-" << j % 25;
        }
    }
}

}  // namespace
}  // namespace kv
