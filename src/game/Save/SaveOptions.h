#pragma once

#include <functional>
#include <string>

#include "engine/io/EncryptedFile.h"
#include "engine/io/FileSystem.h"
#include "engine/io/SaveFile.h"

namespace kv {

/// Where and how the state store keeps its save file. The defaults are the game's:
/// the user-data folder, plain text in debug builds and encrypted in release builds.
struct SaveOptions {
    /// Folder of the save file; "" means the user-data folder.
    std::string data_dir;
    SaveFileMode mode = SaveFile::build_mode();
    /// The device's unique id, asked once when the encrypted mode needs the password;
    /// unset, the installed Platform's.
    std::function<std::string()> device_id;
    /// When not empty, why nothing may be written (the data folder's lock could not be
    /// had): the store reads, but every save is refused.
    std::string saves_refused;
    /// nullptr means the real file system.
    FileSystem* file_system = nullptr;
    /// Key cost for writing, and the most a file may ask for when read.
    KdfParams kdf = KdfParams::production();
    KdfParams kdf_cap = KdfParams::read_cap();
};

}  // namespace kv
