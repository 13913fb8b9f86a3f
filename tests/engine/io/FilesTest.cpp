#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/AtomicFile.h"
#include "engine/io/FaultInjectingFileSystem.h"
#include "engine/io/LocalFileSystem.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "kelvora-io-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return join_path(dir_, name); }
    std::string read(const std::string& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    FileSystem& local_ = FileSystem::local();
    std::string dir_;
};

}  // namespace

TEST_F(Files, DirectoryOperations) {
    EXPECT_TRUE(local_.make_directories(path("a/b")));
    EXPECT_TRUE(local_.make_directories(path("a/b"))) << "an existing folder counts as created";
    EXPECT_TRUE(local_.write_file(path("a/z.png"), "z"));
    EXPECT_TRUE(local_.write_file(path("a/y.png"), "y"));
    auto names = local_.list_directory(path("a"));
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"b", "y.png", "z.png"}));
    EXPECT_TRUE(local_.is_directory(path("a/b")));
    EXPECT_FALSE(local_.is_directory(path("a/y.png")));
    EXPECT_TRUE(local_.remove(path("a/y.png")));
    EXPECT_TRUE(local_.remove(path("a/y.png"))) << "a missing file counts as removed";
    EXPECT_TRUE(local_.remove(path("a/b")));
    EXPECT_FALSE(local_.exists(path("a/b")));
    EXPECT_FALSE(local_.list_directory(path("missing")));
    EXPECT_FALSE(local_.write_file(path("missing/x"), "x"));
}

TEST_F(Files, ReadRefusesFilesOverTheLimitAndFolders) {
    ASSERT_TRUE(local_.write_file(path("f"), "12345"));
    EXPECT_EQ(local_.read_file(path("f"), 5), "12345");
    EXPECT_EQ(local_.read_file(path("f"), 4), std::nullopt);
    EXPECT_EQ(local_.read_file(dir_, 100), std::nullopt);
    EXPECT_EQ(local_.read_file(path("missing"), 100), std::nullopt);
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(local_.read_file(path("fifo"), 100), std::nullopt);  // refused, not waited on
}

TEST_F(Files, AtomicReplaceLeavesTheOldOrTheNewContentAtEveryCrashPoint) {
    const std::string target = path("save");
    ASSERT_TRUE(AtomicFile::replace(local_, target, "old"));
    FaultInjectingFileSystem counter(local_);
    ASSERT_TRUE(AtomicFile::replace(counter, target, "old"));
    const int steps = counter.steps_taken();
    EXPECT_EQ(steps, 5);
    for (int crash_at = 0; crash_at <= steps; ++crash_at) {
        FaultInjectingFileSystem faulty(local_);
        faulty.crash_after_steps(crash_at);
        const bool reported = AtomicFile::replace(faulty, target, "the new content");
        const std::string now = read(target);
        EXPECT_TRUE(now == "old" || now == "the new content") << crash_at << ": " << now;
        if (now == "old") {
            EXPECT_FALSE(reported) << "a save that did not land is not reported as done";
        }
        AtomicFile::remove_stale_temp(local_, target);
        EXPECT_FALSE(fs::exists(AtomicFile::temp_path(target)));
        ASSERT_TRUE(AtomicFile::replace(local_, target, "old"));
    }
}

TEST_F(Files, FailedReplaceKeepsThePreviousFile) {
    const std::string target = path("save");
    ASSERT_TRUE(AtomicFile::replace(local_, target, "old"));
    // A folder where the temporary file should go makes the write fail.
    ASSERT_TRUE(local_.make_directories(AtomicFile::temp_path(target)));
    EXPECT_FALSE(AtomicFile::replace(local_, target, "new"));
    EXPECT_EQ(read(target), "old");
}
