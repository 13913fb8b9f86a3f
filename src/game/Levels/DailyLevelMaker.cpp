/*
 * Runs a level search to its end while frames go on. The constructor tries to fork a worker and
 * otherwise creates here_, a generator in this process. The owner then calls poll repeatedly: it
 * reads the worker's pipe or advances here_, and both ways end in finish, which stores the texts
 * and releases the worker. A worker that stops early is replaced by here_ in the middle of the
 * run, so the owner sees no difference except in progress.
 */
#include "game/Levels/DailyLevelMaker.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "game/Levels/LevelGenerator.h"

namespace kv {

namespace {

/// Cores the worker's search uses (it forks its own helpers for the big batches).
constexpr int WORKER_THREADS = 2;

// What the worker writes: 'P' and one byte of progress (0–255), any number of
// times; then 'L' and the level's and the hint's lengths (8 bytes each) and texts,
// or 'F' when no level passed.
constexpr char PROGRESS = 'P';
constexpr char LEVEL = 'L';
constexpr char FAILED = 'F';

#ifndef __EMSCRIPTEN__
// A pipe may take fewer bytes than offered, so this goes on from where the last write stopped. A
// signal only causes a retry; any other error gives false.
bool write_all(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
#endif

// Copies the bytes because the lengths sit at the odd offsets 1 and 9, where a direct 64-bit read
// could be misaligned. The caller checks that all 8 bytes have arrived.
std::uint64_t read_length(const std::string& s, std::size_t at) {
    std::uint64_t n = 0;
    std::memcpy(&n, s.data() + at, sizeof n);
    return n;
}

// The steady clock doesn't jump when the system time is changed, so a slice keeps its length.
double now_ms() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

DailyLevelMaker::DailyLevelMaker(std::uint64_t seed, int difficulty)
    : seed_(seed), difficulty_(difficulty) {
    if (!start_worker()) {
        here_ = std::make_unique<LevelGenerator>(seed_, difficulty_, 1);
    }
}

DailyLevelMaker::~DailyLevelMaker() {
    // After finish both handles are -1 and nothing is left to do here. Otherwise the worker is
    // killed first, so the wait that follows is short and leaves no zombie process.
    if (pipe_ >= 0) {
        ::close(pipe_);
    }
    if (worker_ > 0) {
        // Our own worker, by its id: it holds nothing the game needs.
        ::kill(worker_, SIGKILL);
        ::waitpid(worker_, nullptr, 0);
    }
}

bool DailyLevelMaker::start_worker() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    int fds[2];
    if (::pipe(fds) != 0) {
        return false;
    }
    // Each process closes the pipe end it doesn't use. If the parent kept the writing end open,
    // read_worker would not see the end of the stream when the worker dies.
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // The worker: only the search, then straight out (no exit handlers of the game's).
        ::close(fds[0]);
        LevelGenerator generator(seed_, difficulty_, WORKER_THREADS);
        while (!generator.step()) {
            // The fraction is cut to a whole byte: 0.5 becomes 127, which the reader turns back
            // into about 0.498.
            const char message[2] = {
                PROGRESS,
                static_cast<char>(static_cast<unsigned char>(generator.progress() * 255.0))};
            if (!write_all(fds[1], message, sizeof message)) {
                ::_exit(1);
            }
        }
        const std::optional<GeneratedLevel>& made = generator.result();
        bool ok = true;
        if (made) {
            const std::string hint = made->hint.to_text();
            // The lengths go ahead of the texts so that the reader knows where each ends and when
            // the message is whole.
            const std::uint64_t sizes[2] = {made->text.size(), hint.size()};
            ok = write_all(fds[1], &LEVEL, 1) && write_all(fds[1], sizes, sizeof sizes) &&
                 write_all(fds[1], made->text.data(), made->text.size()) &&
                 write_all(fds[1], hint.data(), hint.size());
        } else {
            ok = write_all(fds[1], &FAILED, 1);
        }
        ::close(fds[1]);
        ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    worker_ = pid;
    pipe_ = fds[0];
    return true;
#endif
}

// Once done, further calls change nothing and return true.
bool DailyLevelMaker::poll() {
    if (!done_) {
        if (here_) {
            step_here();
        } else {
            read_worker();
        }
    }
    return done_;
}

void DailyLevelMaker::step_here() {
    // The step comes before the time check, so every call makes at least one step, and a long step
    // can run past the slice.
    const double until = now_ms() + SLICE_MS;
    while (!here_->step() && now_ms() < until) {
    }
    progress_ = here_->progress();
    if (!here_->done()) {
        return;
    }
    // This refers to data inside here_, so finish must take its copies before here_ is reset.
    const std::optional<GeneratedLevel>& made = here_->result();
    if (made) {
        finish(made->text, made->hint.to_text());
    } else {
        finish(std::nullopt, std::nullopt);
    }
    here_.reset();
}

// Empties the pipe without blocking, then handles what has gathered in received_. An incomplete
// message stays there for the next call.
void DailyLevelMaker::read_worker() {
    char buffer[8192];
    bool closed = false;
    for (;;) {
        const ssize_t n = ::read(pipe_, buffer, sizeof buffer);
        if (n > 0) {
            received_.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes mean that the writing end is closed; EAGAIN only means that nothing more has
        // come yet.
        closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    // Progress messages first; the level, once it has come whole.
    std::size_t at = 0;
    // Needs both bytes of a pair, so a lone 'P' at the end waits for its value.
    while (at + 2 <= received_.size() && received_[at] == PROGRESS) {
        progress_ = static_cast<unsigned char>(received_[at + 1]) / 255.0;
        at += 2;
    }
    received_.erase(0, at);
    if (!received_.empty() && received_[0] == FAILED) {
        finish(std::nullopt, std::nullopt);
        return;
    }
    // The header is 17 bytes: the tag and two lengths of 8. With a level of 1000 bytes and a hint
    // of 200, the hint starts at 1017 and the message is whole at 1217.
    if (!received_.empty() && received_[0] == LEVEL && received_.size() >= 17) {
        const std::uint64_t level_size = read_length(received_, 1);
        const std::uint64_t hint_size = read_length(received_, 9);
        if (received_.size() >= 17 + level_size + hint_size) {
            finish(received_.substr(17, level_size), received_.substr(17 + level_size, hint_size));
            return;
        }
    }
    // Reached only without a complete result: a worker that sent everything and then exited has
    // been dealt with above.
    if (closed) {
        // The worker died before it was done: the search goes on here instead.
        ::close(pipe_);
        pipe_ = -1;
        ::waitpid(worker_, nullptr, 0);
        worker_ = -1;
        received_.clear();
        // Starts the search from its beginning with the same seed, so progress can drop back; the
        // next poll takes the step_here path.
        here_ = std::make_unique<LevelGenerator>(seed_, difficulty_, 1);
    }
}

// Two empty values mean that no level was made. The worker has sent its last message by now and is
// about to exit, so waiting for it is brief. Setting the handles to -1 keeps the destructor from
// using them again.
void DailyLevelMaker::finish(std::optional<std::string> level, std::optional<std::string> hint) {
    done_ = true;
    progress_ = 1.0;
    level_ = std::move(level);
    hint_ = std::move(hint);
    if (pipe_ >= 0) {
        ::close(pipe_);
        pipe_ = -1;
    }
    if (worker_ > 0) {
        ::waitpid(worker_, nullptr, 0);
        worker_ = -1;
    }
}

}  // namespace kv
