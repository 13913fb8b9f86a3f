#include "engine/io/SaveFile.h"

#include <algorithm>
#include <charconv>

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace kv {

namespace {

/// Kept-aside numbers stay below this, so that each one is recognised as a kept file.
constexpr long MAX_ASIDE_NUMBER = 999999999;

/// The number of a kept-aside folder entry `<base>.<n>.bad` (0 for the `<base>.bad` of
/// older builds), or nothing when `name` is not one.
std::optional<long> aside_number(std::string_view base, std::string_view name) {
    if (!name.starts_with(base) || !name.ends_with(".bad")) {
        return std::nullopt;
    }
    std::string_view middle = name.substr(base.size(), name.size() - base.size() - 4);
    if (middle.empty()) {
        return 0;
    }
    if (middle.size() < 2 || middle[0] != '.') {
        return std::nullopt;
    }
    long n = 0;
    auto [end, ec] = std::from_chars(middle.data() + 1, middle.data() + middle.size(), n);
    if (ec != std::errc{} || end != middle.data() + middle.size() || n < 1 ||
        n > MAX_ASIDE_NUMBER) {
        return std::nullopt;
    }
    return n;
}

std::string base_name(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

SaveFileMode SaveFile::build_mode() {
    return kv::build::IS_DEBUG ? SaveFileMode::Plain : SaveFileMode::Encrypted;
}

SaveFile::SaveFile(std::string path, SaveFileMode mode, FileSystem& fs,
                   std::unique_ptr<EncryptedFile> cipher)
    : path_(std::move(path)), mode_(mode), fs_(fs), cipher_(std::move(cipher)) {
    if (mode_ == SaveFileMode::Encrypted && !cipher_) {
        log_error("encrypted save file {} has no key; it will be neither read nor written", path_);
    }
}

SaveFile::LoadStatus SaveFile::load(std::string& text) {
    AtomicFile::remove_abandoned_temps(fs_, path_);
    if (!fs_.exists(path_)) {
        return LoadStatus::Missing;
    }
    if (mode_ == SaveFileMode::Plain) {
        auto bytes = fs_.read_file(path_, MAX_PLAIN_BYTES);
        if (!bytes) {
            return LoadStatus::Unreadable;
        }
        text = std::move(*bytes);
        return LoadStatus::Loaded;
    }
    auto plain = cipher_ ? cipher_->read(fs_, path_) : std::nullopt;
    if (!plain) {
        log_warn("{} cannot be opened or decrypted", path_);
        return LoadStatus::Unreadable;
    }
    text = std::move(*plain);
    return LoadStatus::Loaded;
}

void SaveFile::derive_key_ahead() {
    if (mode_ == SaveFileMode::Encrypted && cipher_) {
        cipher_->derive_key_ahead(fs_, path_);
    }
}

std::vector<std::string> SaveFile::kept_aside() const {
    const std::string dir = parent_directory(path_);
    const std::string base = base_name(path_);
    std::vector<std::pair<long, std::string>> found;
    for (const std::string& name : fs_.list_directory(dir).value_or(std::vector<std::string>{})) {
        if (auto n = aside_number(base, name)) {
            found.emplace_back(*n, join_path(dir, name));
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [n, path] : found) {
        paths.push_back(std::move(path));
    }
    return paths;
}

long SaveFile::aside_number_of(const std::string& kept_path) const {
    return aside_number(base_name(path_), base_name(kept_path)).value_or(0);
}

std::string SaveFile::aside_name(long n) const {
    return path_ + "." + std::to_string(n) + ".bad";
}

bool SaveFile::is_taken(const std::string& path) const {
    return fs_.exists(path) || fs_.is_symlink(path);
}

void SaveFile::renumber_kept_aside() {
    long n = 0;
    for (const std::string& kept : kept_aside()) {
        const long number = aside_number_of(kept);
        if (number == 0) {
            continue;  // the older builds' `<path>.bad` keeps its name
        }
        // Oldest first, each to a number no higher than its own: no name is taken twice.
        const std::string target = aside_name(++n);
        if (number != n && (is_taken(target) || !fs_.rename(kept, target))) {
            log_warn("could not renumber the kept-aside {}", kept);
        }
    }
}

bool SaveFile::set_aside() {
    if (is_taken(path_)) {
        std::vector<std::string> kept = kept_aside();
        if (!kept.empty() && aside_number_of(kept.back()) >= MAX_ASIDE_NUMBER) {
            renumber_kept_aside();
            kept = kept_aside();
        }
        long next = kept.empty() ? 1 : aside_number_of(kept.back()) + 1;
        // A rename replaces what it lands on: the name must be free, as a file or a link.
        while (next <= MAX_ASIDE_NUMBER && is_taken(aside_name(next))) {
            ++next;
        }
        const std::string target = aside_name(next);
        if (next > MAX_ASIDE_NUMBER || !fs_.rename(path_, target)) {
            log_error("could not keep unreadable {} aside ({}); not overwriting it", path_,
                      fs_.last_error());
            return false;
        }
        log_warn("kept the unreadable save as {}", target);
        aside_path_ = target;
        remove_oldest_kept_aside();
    }
    set_aside_pending_ = false;
    return true;
}

void SaveFile::remove_oldest_kept_aside() {
    std::vector<std::string> kept = kept_aside();
    // The newest is the one just kept; only older ones beyond the bound go.
    for (std::size_t i = 0; i + KEPT_ASIDE < kept.size(); ++i) {
        if (fs_.remove(kept[i])) {
            log_info("removed {}: only the last {} unreadable saves are kept", kept[i], KEPT_ASIDE);
        }
    }
}

bool SaveFile::store(std::string_view text) {
    // Past what `load` reads the whole save would be lost at the next start; the write cap
    // keeps a margin below it.
    if (text.size() > MAX_WRITE_BYTES) {
        log_error(
            "could not save {}: {} bytes is more than the {} a save may hold; the previous "
            "file is kept",
            path_, text.size(), MAX_WRITE_BYTES);
        return false;
    }
    const std::string dir = parent_directory(path_);
    if (!fs_.is_directory(dir) && !fs_.make_directories(dir)) {
        log_error("could not save {}: no folder", path_);
        return false;
    }
    if (set_aside_pending_ && !set_aside()) {
        return false;
    }
    if (mode_ == SaveFileMode::Plain) {
        return AtomicFile::replace(fs_, path_, text);
    }
    if (!cipher_) {
        log_error("could not save {}: no key", path_);
        return false;
    }
    return cipher_->write(fs_, path_, text);
}

}  // namespace kv
