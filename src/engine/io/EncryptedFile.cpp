/*
 * Seals and opens whole files in memory with a key derived from the password. Reading checks the
 * header, gets the key for its salt and costs, and decrypts; writing settles on a salt, gets the
 * key, fills the header, seals the text and passes the result to AtomicFile. Both get their key
 * from key_for, which first collects what a worker derived ahead. The cache and the salt have no
 * mutex, so calls on one object must not overlap.
 */
#include "engine/io/EncryptedFile.h"

#include <sodium.h>

#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace kv {

namespace {

constexpr char MAGIC[4] = {'K', 'V', 'S', 'E'};
constexpr unsigned char FORMAT = 1, KDF_ARGON2ID = 1, CIPHER_XCHACHA = 1;
// The magic, four single bytes and two 32-bit costs fill bytes 0 to 15, the salt 16 to 31 and the
// nonce 32 to 55.
constexpr std::size_t SALT_AT = 16, NONCE_AT = 32;
constexpr std::size_t TAG_SIZE = crypto_aead_xchacha20poly1305_ietf_ABYTES;

static_assert(crypto_pwhash_SALTBYTES == 16);
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == 24);
static_assert(NONCE_AT + 24 == EncryptedFile::HEADER_SIZE);

// Lowest byte first on any machine: 19456 (0x4C00) is stored as 00 4C 00 00.
void put_u32(unsigned char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

std::uint32_t get_u32(const unsigned char* at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    }
    return v;
}

bool sodium_ready() {
    // sodium_init returns 1 when the library was already started, which counts as ready; the
    // static makes the call run once.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool params_allowed(const KdfParams& p, const KdfParams& cap) {
    return p.ops >= crypto_pwhash_OPSLIMIT_MIN && p.ops <= cap.ops &&
           p.memory_kib >= crypto_pwhash_MEMLIMIT_MIN / 1024 && p.memory_kib <= cap.memory_kib;
}

/// The key costs and salt in the header of sealed `bytes`; false when they are no file of
/// this format or ask for more than `cap`.
bool read_header(std::string_view bytes, const KdfParams& cap, KdfParams& params,
                 unsigned char* salt) {
    if (bytes.size() < EncryptedFile::HEADER_SIZE) {
        return false;
    }
    const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(h, MAGIC, 4) != 0 || h[4] != FORMAT || h[5] != KDF_ARGON2ID ||
        h[6] != CIPHER_XCHACHA || h[7] != 0) {
        return false;
    }
    // params is filled in before the check, so a caller must not use it after a false result.
    params = KdfParams{get_u32(h + 8), get_u32(h + 12)};
    if (!params_allowed(params, cap)) {
        log_warn("encrypted file asks for key costs beyond the allowed ones");
        return false;
    }
    std::memcpy(salt, h + SALT_AT, crypto_pwhash_SALTBYTES);
    return true;
}

bool derive(unsigned char* key, std::size_t key_size, const std::string& password,
            const unsigned char* salt, const KdfParams& params) {
    // The library wants bytes: 19456 KiB becomes 19922944.
    return sodium_ready() &&
           crypto_pwhash(key, key_size, password.data(), password.size(), salt, params.ops,
                         static_cast<std::size_t>(params.memory_kib) * 1024u,
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

}  // namespace

EncryptedFile::EncryptedFile(std::string password, KdfParams write_params, KdfParams read_cap)
    : password_(std::move(password)), write_params_(write_params), read_cap_(read_cap) {
    if (!sodium_ready()) {
        log_error("the encryption library could not start; encrypted files cannot be used");
    }
}

EncryptedFile::~EncryptedFile() {
    // Collected first, so that a key still with the worker is wiped along with the cached one.
    take_key_ahead();
    sodium_memzero(key_.data(), key_.size());
    if (!password_.empty()) {
        sodium_memzero(password_.data(), password_.size());
    }
}

void EncryptedFile::derive_key_ahead(std::string_view bytes) {
    KdfParams params;
    Salt salt;
    // A view shorter than the header is fine here: substr cuts to what exists and read_header
    // refuses it.
    if (read_header(bytes.substr(0, HEADER_SIZE), read_cap_, params, salt.data())) {
        start_deriving(salt, params);
    }
}

void EncryptedFile::derive_key_ahead(const FileSystem& fs, const std::string& path) {
    if (!fs.exists(path)) {
        // Nothing to read yet: the first write makes a new salt, so it is chosen now and
        // its key derived meanwhile (a first start writes its file at once).
        if (!file_salt_ && sodium_ready()) {
            Salt salt;
            randombytes_buf(salt.data(), salt.size());
            file_salt_ = salt;
        }
        if (file_salt_) {
            start_deriving(*file_salt_, write_params_);
        }
        return;
    }
    if (auto bytes = fs.read_file(path, MAX_FILE_BYTES)) {
        derive_key_ahead(*bytes);
    }
}

void EncryptedFile::start_deriving(const Salt& salt, const KdfParams& params) {
#ifndef __EMSCRIPTEN__
    // There is room for one pending result, and it may already be the key wanted.
    take_key_ahead();
    if (has_key_ && key_salt_ == salt && key_params_ == params) {
        return;
    }
    try {
        // The worker gets copies and no pointer to this object, so it shares no members with the
        // caller; its result comes back through the future. The lambda is mutable so that it can
        // wipe its copy of the password.
        ahead_ = std::async(std::launch::async, [password = password_, salt, params]() mutable {
            DerivedKey d;
            d.salt = salt;
            d.params = params;
            d.ok = derive(d.key.data(), d.key.size(), password, salt.data(), params);
            sodium_memzero(password.data(), password.size());
            return d;
        });
        // Counted at the start of the work; take_key_ahead does not count it again.
        ++derivations_;
    } catch (const std::system_error&) {
        // No thread to spare: the key is derived when it is first needed.
    }
#else
    (void)salt;
    (void)params;
#endif
}

void EncryptedFile::take_key_ahead() {
    if (!ahead_.valid()) {
        return;
    }
    // get waits for the worker and leaves the future invalid, so a second call returns at once. If
    // the derivation failed, the cached key stays as it was.
    DerivedKey d = ahead_.get();
    if (d.ok) {
        key_ = d.key;
        key_salt_ = d.salt;
        key_params_ = d.params;
        has_key_ = true;
    }
    sodium_memzero(d.key.data(), d.key.size());
}

const EncryptedFile::Key* EncryptedFile::key_for(const Salt& salt, const KdfParams& params) {
    take_key_ahead();
    if (has_key_ && key_salt_ == salt && key_params_ == params) {
        return &key_;
    }
    // Cleared before key_ is overwritten, so a failed derivation cannot leave altered bytes marked
    // as the key for the old salt.
    has_key_ = false;
    ++derivations_;
    if (!derive(key_.data(), key_.size(), password_, salt.data(), params)) {
        log_error("could not derive the file key (out of memory?)");
        return nullptr;
    }
    has_key_ = true;
    key_salt_ = salt;
    key_params_ = params;
    // Points into the cache, so the contents change when a key for another salt or other costs is
    // derived.
    return &key_;
}

std::optional<std::string> EncryptedFile::decrypt(std::string_view bytes) {
    KdfParams params;
    Salt salt;
    // An empty text still takes 56 + 16 = 72 bytes; anything shorter would make the size
    // subtraction below wrap around.
    if (bytes.size() < HEADER_SIZE + TAG_SIZE ||
        !read_header(bytes, read_cap_, params, salt.data())) {
        return std::nullopt;
    }
    const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
    const Key* key = key_for(salt, params);
    if (key == nullptr) {
        return std::nullopt;
    }
    const std::size_t sealed_size = bytes.size() - HEADER_SIZE;
    std::string plain(sealed_size - TAG_SIZE, '\0');
    unsigned long long plain_size = 0;
    // The header goes in as additional data, so a changed cost, salt or nonce fails the check just
    // as changed text does.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &plain_size, nullptr, h + HEADER_SIZE,
            sealed_size, h, HEADER_SIZE, h + NONCE_AT, key->data()) != 0) {
        return std::nullopt;
    }
    plain.resize(plain_size);
    // Remembered only after the check passed, so a file that does not open leaves the salt for
    // later writes alone.
    file_salt_ = salt;
    return plain;
}

std::optional<std::string> EncryptedFile::encrypt(std::string_view plain) {
    if (!sodium_ready()) {
        return std::nullopt;
    }
    if (!file_salt_) {
        Salt salt;
        randombytes_buf(salt.data(), salt.size());
        file_salt_ = salt;
    }
    // Uses this object's write costs, not those of the file last read; if they differ, the key is
    // derived again and the file takes the new costs.
    const Key* key = key_for(*file_salt_, write_params_);
    if (key == nullptr) {
        return std::nullopt;
    }
    std::string out(HEADER_SIZE + plain.size() + TAG_SIZE, '\0');
    auto* h = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(h, MAGIC, 4);
    h[4] = FORMAT;
    h[5] = KDF_ARGON2ID;
    h[6] = CIPHER_XCHACHA;
    h[7] = 0;
    put_u32(h + 8, write_params_.ops);
    put_u32(h + 12, write_params_.memory_kib);
    std::memcpy(h + SALT_AT, file_salt_->data(), file_salt_->size());
    // The key stays the same across rewrites, so each one needs its own nonce: repeating one under
    // the same key would expose how the texts relate. It must be in place before sealing, which
    // authenticates the whole header.
    randombytes_buf(h + NONCE_AT, 24);
    unsigned long long sealed_size = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        h + HEADER_SIZE, &sealed_size, reinterpret_cast<const unsigned char*>(plain.data()),
        plain.size(), h, HEADER_SIZE, nullptr, h + NONCE_AT, key->data());
    out.resize(HEADER_SIZE + sealed_size);
    return out;
}

// An unreadable file and one that does not decrypt both give nothing; the result does not tell
// them apart.
std::optional<std::string> EncryptedFile::read(const FileSystem& fs, const std::string& path) {
    auto bytes = fs.read_file(path, MAX_FILE_BYTES);
    if (!bytes) {
        return std::nullopt;
    }
    return decrypt(*bytes);
}

bool EncryptedFile::write(FileSystem& fs, const std::string& path, std::string_view plain) {
    auto sealed = encrypt(plain);
    if (!sealed) {
        log_error("could not encrypt {}; the previous file is kept", path);
        return false;
    }
    // No error string is passed, so replace logs the reason for a failure itself.
    return AtomicFile::replace(fs, path, *sealed);
}

}  // namespace kv
