#include "engine/io/SaveFile.h"

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace kv {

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
    AtomicFile::remove_stale_temp(fs_, path_);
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

bool SaveFile::set_aside() {
    if (fs_.exists(path_)) {
        if (!fs_.rename(path_, aside_path())) {
            log_error("could not keep unreadable {} aside; not overwriting it", path_);
            return false;
        }
        log_warn("kept the unreadable save as {}", aside_path());
    }
    set_aside_pending_ = false;
    return true;
}

bool SaveFile::store(std::string_view text) {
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
