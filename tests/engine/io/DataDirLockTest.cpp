/*
 * Exercises the lock that keeps two programs out of one data folder. Acquiring creates the folder,
 * writes the owner's process id into the lock file and retries until the given wait runs out. The
 * result is empty when someone else holds the lock, but an object that is not held when the folder
 * cannot be made, so callers must tell the two apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/io/DataDirLock.h"
#include "support/TempDir.h"

using namespace kv;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

class DataDirLocks : public ::testing::Test {
  protected:
    kv::test::TempDir temp_{"kelvora-lock"};
    // Declared after temp_ because members are initialised in declaration order and this one reads
    // temp_.
    const std::string dir_ = temp_.path();
};

}  // namespace

TEST_F(DataDirLocks, ASecondOwnerIsRefusedUntilTheFirstLetsGo) {
    const std::string data = dir_ + "/new/data";
    std::string error;
    auto first = DataDirLock::acquire(data, 0ms, error);
    ASSERT_TRUE(first && first->held()) << "a missing folder is created";
    std::stringstream holder;
    // The file holds the bare process id with no newline, and the refusal message below quotes the
    // same number.
    holder << std::ifstream(data + "/" + DataDirLock::FILE_NAME).rdbuf();
    EXPECT_EQ(holder.str(), std::to_string(getpid()));

    // Another open of the lock file conflicts like another process would.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(DataDirLock::acquire(data, 200ms, error));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 200ms) << "it waits before refusing";
    EXPECT_EQ(error, "the data folder " + data + " is in use by another Kelvora program (process " +
                         std::to_string(getpid()) + ")");

    // The owner lets go while the newcomer waits: the newcomer gets it.
    std::thread owner([&first] {
        std::this_thread::sleep_for(150ms);
        first->release();
    });
    // The release comes after about 150 ms, well inside the 5 s wait, so this succeeds only if
    // acquiring keeps retrying.
    auto second = DataDirLock::acquire(data, 5s, error);
    owner.join();
    ASSERT_TRUE(second && second->held());
    DataDirLock moved = std::move(*second);
    EXPECT_TRUE(moved.held());
    EXPECT_FALSE(second->held());
    EXPECT_FALSE(DataDirLock::acquire(data, 0ms, error)) << "the moved lock still holds";
}

TEST_F(DataDirLocks, AFolderThatCannotBeMadeRunsWithoutTheLock) {
    // A plain file in the middle of the path makes folder creation fail even for root, which a
    // permission bit would not.
    std::ofstream(dir_ + "/file") << "x";
    std::string error;
    auto lock = DataDirLock::acquire(dir_ + "/file/data", 0ms, error);
    ASSERT_TRUE(lock);
    EXPECT_FALSE(lock->held());
    EXPECT_EQ(error, "");
}
