#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/FileSystem.h"

namespace kv {

/// Cost of turning the password into a key (Argon2id). `memory_kib` is in KiB.
struct KdfParams {
    std::uint32_t ops = 2;
    std::uint32_t memory_kib = 19u * 1024u;

    /// What files are written with: a few tens of milliseconds on a desktop, bearable on a phone.
    static constexpr KdfParams production() { return {2, 19u * 1024u}; }
    /// The cheapest the algorithm allows; for tests and fuzzing only.
    static constexpr KdfParams minimal() { return {1, 8}; }
    /// The most a file header may ask for, so a forged header cannot stall or exhaust the device.
    static constexpr KdfParams read_cap() { return {8, 64u * 1024u}; }

    bool operator==(const KdfParams&) const = default;
};

/// Password-encrypted files. Layout: a 56-byte header (magic "KVSE", format 1, kdf id 1 =
/// Argon2id, cipher id 1 = XChaCha20-Poly1305, a zero byte, ops and memory in KiB as
/// little-endian 32-bit numbers, a 16-byte salt, a 24-byte nonce) followed by the sealed
/// text; the whole header is authenticated with it. A file keeps its salt across rewrites,
/// every write takes a fresh nonce, and the derived key is cached for the life of the object.
/// The password is never logged.
class EncryptedFile {
  public:
    static constexpr std::size_t HEADER_SIZE = 56;
    static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;

    explicit EncryptedFile(std::string password, KdfParams write_params = KdfParams::production(),
                           KdfParams read_cap = KdfParams::read_cap());
    ~EncryptedFile();
    EncryptedFile(const EncryptedFile&) = delete;
    EncryptedFile& operator=(const EncryptedFile&) = delete;

    /// The plain text of sealed `bytes`; nothing when they cannot be opened or decrypted
    /// (wrong password, another format, truncated, tampered, or a header beyond the cap).
    /// A success remembers the salt for the next `encrypt`.
    std::optional<std::string> decrypt(std::string_view bytes);
    /// `plain` sealed with the remembered salt (a new random one when none) and a fresh nonce;
    /// nothing when the key cannot be derived (out of memory).
    std::optional<std::string> encrypt(std::string_view plain);

    /// Starts deriving, on a worker thread, the key that sealed `bytes` (at least the header)
    /// need, so the costly step overlaps other work; the next `decrypt` or `encrypt` waits for
    /// it first and uses it only when the salt and costs match. Nothing happens for bytes that
    /// are no file of this format; without threads (the web build) the key is derived when
    /// first needed, as without this call.
    void derive_key_ahead(std::string_view bytes);
    /// `derive_key_ahead` for the header of the file at `path`, when there is one; when there
    /// is none, for the new salt its first write will take.
    void derive_key_ahead(const FileSystem& fs, const std::string& path);

    /// Reads and decrypts the file at `path`.
    std::optional<std::string> read(const FileSystem& fs, const std::string& path);
    /// Encrypts `plain` and replaces the file at `path` atomically.
    bool write(FileSystem& fs, const std::string& path, std::string_view plain);

    /// How many times a key was derived (the costly step) by this object.
    int key_derivations() const { return derivations_; }

  private:
    using Salt = std::array<unsigned char, 16>;
    using Key = std::array<unsigned char, 32>;

    /// A key derived by the worker, with what it was derived for.
    struct DerivedKey {
        bool ok = false;
        Salt salt{};
        KdfParams params{};
        Key key{};
    };

    /// The key for `salt` and `params`, derived once and cached.
    const Key* key_for(const Salt& salt, const KdfParams& params);
    /// Derives the key for `salt` and `params` on a worker, unless it is the cached one.
    void start_deriving(const Salt& salt, const KdfParams& params);
    /// Waits for a key derived ahead and caches it.
    void take_key_ahead();

    std::string password_;
    KdfParams write_params_;
    KdfParams read_cap_;
    std::optional<Salt> file_salt_;
    // The one cached derivation.
    bool has_key_ = false;
    Salt key_salt_{};
    KdfParams key_params_{};
    Key key_{};
    int derivations_ = 0;
    std::future<DerivedKey> ahead_;
};

}  // namespace kv
