// Several real processes saving into one folder, each writer slowed so that their saves
// overlap: no process may ever read a broken record, keep one aside or lose it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/DataDirLock.h"
#include "engine/io/FaultInjectingFileSystem.h"
#include "game/Save/GameState.h"
#include "support/TempDir.h"

using namespace kv;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int WRITERS = 3;
constexpr int ROUNDS = 12;
constexpr double START_BALANCE = 100;

// A child's exit codes.
constexpr int CHILD_OK = 0, CHILD_UNREADABLE = 3, CHILD_DEFAULTS = 4, CHILD_SAVE_FAILED = 5,
              CHILD_LOCK_REFUSED = 6;

class SharedSaveFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        GameState gs(options(nullptr));
        gs.add_to_balance(START_BALANCE);
        ASSERT_TRUE(gs.save_game_state());
    }

    SaveOptions options(FileSystem* fs) const {
        SaveOptions o;
        o.data_dir = dir_;
        o.mode = SaveFileMode::Plain;
        o.file_system = fs;
        return o;
    }

    /// One round of a writer: read, check, earn a coin, save.
    int earn_one_coin() const {
        FaultInjectingFileSystem slow(FileSystem::local());
        slow.set_step_delay(2ms);
        GameState gs(options(&slow));
        if (!gs.read_game_state()) {
            return CHILD_UNREADABLE;
        }
        if (gs.get_balance() < START_BALANCE) {
            return CHILD_DEFAULTS;
        }
        gs.add_to_balance(1);
        return gs.save_game_state() ? CHILD_OK : CHILD_SAVE_FAILED;
    }

    /// Runs `round` ROUNDS times in each of WRITERS child processes at once; their exit codes.
    std::vector<int> run_writers(const std::function<int()>& round) const {
        std::vector<pid_t> children;
        for (int w = 0; w < WRITERS; ++w) {
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                set_log_level(LogLevel::Error);
                int rc = CHILD_OK;
                for (int r = 0; r < ROUNDS && rc == CHILD_OK; ++r) {
                    rc = round();
                }
                _exit(rc);
            }
            children.push_back(pid);
        }
        std::vector<int> codes;
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        return codes;
    }

    /// The balance on disk, after checking that only the save and the lock file are left.
    double balance_on_disk() const {
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == GameState::FILE_NAME || name == DataDirLock::FILE_NAME) << name;
        }
        GameState gs(options(nullptr));
        EXPECT_TRUE(gs.read_game_state());
        return gs.get_balance();
    }

    kv::test::TempDir temp_{"kelvora-shared"};
    const std::string dir_ = temp_.path();
};

}  // namespace

TEST_F(SharedSaveFolder, OverlappingSavesNeverBreakTheRecord) {
    // Without the folder lock a coin may be lost to a later save of an older read,
    // but the record itself must always stay whole.
    const std::vector<int> codes = run_writers([this] { return earn_one_coin(); });
    EXPECT_EQ(codes, std::vector<int>(WRITERS, CHILD_OK));
    const double balance = balance_on_disk();
    EXPECT_GT(balance, START_BALANCE);
    EXPECT_LE(balance, START_BALANCE + WRITERS * ROUNDS);
}

TEST_F(SharedSaveFolder, WritersHoldingTheFolderLockLoseNothing) {
    const std::vector<int> codes = run_writers([this] {
        std::string error;
        auto lock = DataDirLock::acquire(dir_, 20s, error);
        return lock && lock->held() ? earn_one_coin() : CHILD_LOCK_REFUSED;
    });
    EXPECT_EQ(codes, std::vector<int>(WRITERS, CHILD_OK));
    EXPECT_EQ(balance_on_disk(), START_BALANCE + WRITERS * ROUNDS);
}
