// Reads arbitrary bytes as the save file the way the game does: as a plain file, as an
// encrypted file (header checks and caps), and sealed with the right key so the decrypted
// text reaches the JSON checks and the merge. The store must never crash or hang on it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/io/EncryptedFile.h"
#include "engine/io/LocalFileSystem.h"
#include "game/Save/GameState.h"

using namespace kv;

namespace {

constexpr const char* DEVICE = "fuzz-device";
// Cheap keys, and a cap low enough that a forged header cannot make one run slow.
constexpr KdfParams CHEAP = KdfParams::minimal();
constexpr KdfParams CAP{2, 64};

const std::string& work_dir() {
    // Never destroyed, so the exit handler can still remove the folder.
    static const std::string* dir = [] {
        std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = base + "/kelvora-fuzz-XXXXXX";
        auto* made = new std::string(mkdtemp(tmpl.data()));
        std::atexit([] { std::filesystem::remove_all(work_dir()); });
        return made;
    }();
    return *dir;
}

SaveOptions options(SaveFileMode mode) {
    SaveOptions o;
    o.data_dir = work_dir();
    o.mode = mode;
    o.device_id = [] { return std::string(DEVICE); };
    o.kdf = CHEAP;
    o.kdf_cap = CAP;
    return o;
}

/// Reads the file and walks the operations that interpret stored values.
void read_and_use(SaveFileMode mode) {
    GameState gs(options(mode));
    if (!gs.read_game_state()) {
        return;
    }
    (void)gs.get_total_stars_number();
    (void)gs.get_active_level_path();
    (void)gs.increment_current_level();
    (void)gs.increment_current_levels_group();
    (void)gs.get_spaceship_in_use();
    (void)gs.get_balance();
    (void)gs.get_level_stars("0", "0");
    (void)gs.get_created_levels();
    gs.set_level_progress("0", "1", 2);
    gs.own_spaceship("2");
    (void)to_json_text(gs.state());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        set_log_level(LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = join_path(work_dir(), GameState::FILE_NAME);
    FileSystem& fs = FileSystem::local();

    fs.write_file(path, bytes);
    read_and_use(SaveFileMode::Plain);
    read_and_use(SaveFileMode::Encrypted);

    EncryptedFile sealer(std::string(DEVICE) + kv::build::RANDOM_PASS, CHEAP, CAP);
    if (auto sealed = sealer.encrypt(bytes)) {
        fs.write_file(path, *sealed);
        read_and_use(SaveFileMode::Encrypted);
    }
    return 0;
}
