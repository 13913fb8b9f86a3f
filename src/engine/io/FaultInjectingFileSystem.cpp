/*
 * Forwards file changes to inner_ and simulates a crash after a set number of steps. A successful
 * change is followed by step, which uses up the budget; once crashed_ is set, the changes here
 * fail without reaching inner_.
 */
#include "engine/io/FaultInjectingFileSystem.h"

#include <thread>

namespace kv {

bool FaultInjectingFileSystem::step() {
    if (crashed_) {
        return false;
    }
    if (delay_.count() > 0) {
        std::this_thread::sleep_for(delay_);
    }
    ++taken_;
    // The step that uses up the budget still returns true, as its change was made; later ones
    // fail.
    if (--budget_ <= 0) {
        crashed_ = true;
    }
    return true;
}

bool FaultInjectingFileSystem::write_file(const std::string& path, std::string_view data) {
    if (crashed_) {
        return false;
    }
    // Writes in three stages to expose partial files: with a budget of 2, writing 10 bytes ends
    // after the stage that wrote the first 5.
    if (!inner_.write_file(path, {}) || !step() || crashed_) {
        return false;
    }
    if (!inner_.write_file(path, data.substr(0, data.size() / 2)) || !step() || crashed_) {
        return false;
    }
    return inner_.write_file(path, data) && step();
}

bool FaultInjectingFileSystem::rename(const std::string& from, const std::string& to) {
    return !crashed_ && inner_.rename(from, to) && step();
}

bool FaultInjectingFileSystem::sync_directory(const std::string& dir) {
    return !crashed_ && inner_.sync_directory(dir) && step();
}

bool FaultInjectingFileSystem::remove(const std::string& path) {
    return !crashed_ && inner_.remove(path) && step();
}

bool FaultInjectingFileSystem::remove_abandoned(const std::string& path,
                                                std::chrono::seconds min_age) {
    return !crashed_ && inner_.remove_abandoned(path, min_age) && step();
}

bool FaultInjectingFileSystem::make_directories(const std::string& dir) {
    return !crashed_ && inner_.make_directories(dir) && step();
}

}  // namespace kv
