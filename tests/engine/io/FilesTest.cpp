/*
 * Covers the local file system layer and the atomic replacement built on it. A replacement writes
 * a uniquely named temp file and renames it over the target, so a reader sees the old or the new
 * content whole. The fault-injecting wrapper counts the steps of that sequence and stops it after
 * a chosen one, which lets the tests try each crash point in turn. Temp files left behind are
 * removed later, judged by name, age and whether a writer still holds a lock.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/AtomicFile.h"
#include "engine/io/FaultInjectingFileSystem.h"
#include "engine/io/LocalFileSystem.h"
#include "support/TempDir.h"

using namespace kv;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
  protected:
    std::string path(const char* name) const { return join_path(dir_, name); }
    // Reads with the standard library rather than the code under test; a missing file comes back
    // as an empty string.
    std::string read(const std::string& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    FileSystem& local_ = FileSystem::local();
    kv::test::TempDir temp_{"kelvora-io"};
    const std::string dir_ = temp_.path();
};

}  // namespace

TEST_F(Files, DirectoryOperations) {
    EXPECT_TRUE(local_.make_directories(path("a/b")));
    EXPECT_TRUE(local_.make_directories(path("a/b"))) << "an existing folder counts as created";
    EXPECT_TRUE(local_.write_file(path("a/z.png"), "z"));
    EXPECT_TRUE(local_.write_file(path("a/y.png"), "y"));
    auto names = local_.list_directory(path("a"));
    ASSERT_TRUE(names);
    // The names come back sorted, without their folder, and with subfolders among them; z.png was
    // written before y.png.
    EXPECT_EQ(*names, (std::vector<std::string>{"b", "y.png", "z.png"}));
    EXPECT_TRUE(local_.is_directory(path("a/b")));
    EXPECT_FALSE(local_.is_directory(path("a/y.png")));
    EXPECT_TRUE(local_.remove(path("a/y.png")));
    EXPECT_TRUE(local_.remove(path("a/y.png"))) << "a missing file counts as removed";
    // The same call removes a folder, here an empty one.
    EXPECT_TRUE(local_.remove(path("a/b")));
    EXPECT_FALSE(local_.exists(path("a/b")));
    EXPECT_FALSE(local_.list_directory(path("missing")));
    // Writing does not create missing parent folders; that takes make_directories first.
    EXPECT_FALSE(local_.write_file(path("missing/x"), "x"));
}

TEST_F(Files, ReadRefusesFilesOverTheLimitAndFolders) {
    ASSERT_TRUE(local_.write_file(path("f"), "12345"));
    // The limit is inclusive: 5 bytes pass a limit of 5 and fail a limit of 4.
    EXPECT_EQ(local_.read_file(path("f"), 5), "12345");
    EXPECT_EQ(local_.read_file(path("f"), 4), std::nullopt);
    EXPECT_EQ(local_.read_file(dir_, 100), std::nullopt);
    EXPECT_EQ(local_.read_file(path("missing"), 100), std::nullopt);
    // Opening a FIFO for reading normally blocks until a writer appears, so without a check this
    // test would hang rather than fail.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(local_.read_file(path("fifo"), 100), std::nullopt);  // refused, not waited on
}

TEST_F(Files, AtomicReplaceLeavesTheOldOrTheNewContentAtEveryCrashPoint) {
    const std::string target = path("save");
    ASSERT_TRUE(AtomicFile::replace(local_, target, "old"));
    FaultInjectingFileSystem counter(local_);
    // An undisturbed run measures how many steps a replacement takes, so the loop below follows
    // the code if that number is updated.
    ASSERT_TRUE(AtomicFile::replace(counter, target, "old"));
    const int steps = counter.steps_taken();
    EXPECT_EQ(steps, 5);
    // Running from 0 to 5 inclusive covers a crash before the first step up to a run that
    // completes all five.
    for (int crash_at = 0; crash_at <= steps; ++crash_at) {
        FaultInjectingFileSystem faulty(local_);
        faulty.crash_after_steps(crash_at);
        const bool reported = AtomicFile::replace(faulty, target, "the new content");
        const std::string now = read(target);
        EXPECT_TRUE(now == "old" || now == "the new content") << crash_at << ": " << now;
        // The reverse is not checked: new content with a reported failure is acceptable, as a
        // crash can follow the rename.
        if (now == "old") {
            EXPECT_FALSE(reported) << "a save that did not land is not reported as done";
        }
        // Restores the old content through the plain file system, so each round starts from the
        // same state.
        ASSERT_TRUE(AtomicFile::replace(local_, target, "old"));
    }
}

TEST_F(Files, TempFilesAreUniquePerWriteAndOnlyAbandonedOnesAreRemoved) {
    const std::string target = path("snapshot.save");
    const std::string a = AtomicFile::temp_path(target), b = AtomicFile::temp_path(target);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.find(std::to_string(getpid())) != std::string::npos) << a;
    // A temp name with a process id and the plain .tmp form both count as temps of the target.
    for (const std::string& name : {a.substr(dir_.size() + 1), std::string("snapshot.save.tmp")}) {
        EXPECT_TRUE(AtomicFile::is_temp_of(target, name)) << name;
    }
    for (const char* name :
         {"snapshot.save", "snapshot.save.1.bad", "other.save.1-1.tmp", "x.tmp"}) {
        EXPECT_FALSE(AtomicFile::is_temp_of(target, name)) << name;
    }

    // The extra minute puts the files clearly past the age threshold, so clock granularity cannot
    // decide the result.
    const auto old = fs::file_time_type::clock::now() - AtomicFile::ABANDONED_AFTER - 60s;
    const std::string fresh = path("snapshot.save.99-1.tmp"), legacy = path("snapshot.save.tmp"),
                      busy = path("snapshot.save.98-1.tmp"), other = path("other.tmp");
    for (const std::string& p : {fresh, legacy, busy, other}) {
        ASSERT_TRUE(local_.write_file(p, "partial"));
    }
    // Backdating has to follow the writes, which set the modification time to now. The fresh file
    // is left out and so differs from the others by age.
    for (const std::string& p : {legacy, busy, other}) {
        fs::last_write_time(p, old);
    }
    // A writer that stalled for minutes still holds its temp file's lock.
    const int writer = ::open(busy.c_str(), O_RDONLY);
    // A flock belongs to the open file description, so it conflicts with another open of the file
    // even inside this one process.
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    AtomicFile::remove_abandoned_temps(local_, target);
    ::close(writer);
    EXPECT_TRUE(fs::exists(fresh)) << "a temp that may be another process's save in progress";
    EXPECT_TRUE(fs::exists(busy)) << "a temp that is being written";
    EXPECT_FALSE(fs::exists(legacy)) << "old and not being written: abandoned";
    EXPECT_TRUE(fs::exists(other)) << "not a temp of this file";
    // Closing the descriptor dropped the lock and the file is still old, so this second pass may
    // take it.
    AtomicFile::remove_abandoned_temps(local_, target);
    EXPECT_FALSE(fs::exists(busy)) << "abandoned once its writer is gone";
}

TEST_F(Files, FailedReplaceKeepsThePreviousFileAndLeavesNoTemp) {
    const std::string target = path("save");
    ASSERT_TRUE(AtomicFile::replace(local_, target, "old"));
    // A write that fails half way (a full disk, say) and one whose rename fails.
    for (int fail_at : {2, 3}) {
        // The wrapper stops after two or three steps, both before the rename has taken effect, so
        // the target must still be the old file.
        FaultInjectingFileSystem faulty(local_);
        faulty.crash_after_steps(fail_at);
        EXPECT_FALSE(AtomicFile::replace(faulty, target, "new"));
        EXPECT_EQ(read(target), "old");
    }
    // A rename that fails on its own (a folder in the way): the writer removes its temp.
    ASSERT_TRUE(local_.make_directories(path("d/save")));
    EXPECT_FALSE(AtomicFile::replace(local_, path("d/save"), "new"));
    // Only the folder that blocked the rename is listed, so no temp file stayed beside it.
    EXPECT_EQ(*local_.list_directory(path("d")), (std::vector<std::string>{"save"}));
}
