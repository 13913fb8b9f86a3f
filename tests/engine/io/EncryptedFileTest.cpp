/*
 * Tests sealing and opening of whole files under a key derived from a secret and a salt. The
 * header carries the salt, the nonce and the derivation cost, so a reader can rebuild the key from
 * the file alone, within a cap on cost. An instance keeps the key and salt it last used, which
 * lets later reads and writes skip the slow derivation. That derivation can also be started early
 * from a header or a path, and the next read or write then picks it up if the salt fits.
 */
#include <gtest/gtest.h>

#include "engine/io/EncryptedFile.h"
#include "engine/io/FileSystem.h"
#include "engine/io/LocalFileSystem.h"
#include "support/TempDir.h"

using namespace kv;

namespace {
// The lowest cost keeps these tests quick, since nearly all of them derive several keys.
const KdfParams CHEAP = KdfParams::minimal();
}

TEST(EncryptedFile, RoundTripAndAuthentication) {
    // The two adjacent literals join into one string, the single secret; the other instances below
    // change one half of it at a time.
    EncryptedFile writer(
        "device-a"
        "Pass1234",
        CHEAP);
    auto sealed = writer.encrypt("{\"balance\":1}\n");
    ASSERT_TRUE(sealed);
    // The plain text is 14 bytes long and the authentication tag adds 16, so sealing pads nothing.
    EXPECT_EQ(sealed->size(), EncryptedFile::HEADER_SIZE + 14 + 16);
    EXPECT_EQ(sealed->find("balance"), std::string::npos);

    EncryptedFile reader(
        "device-a"
        "Pass1234",
        CHEAP);
    EXPECT_EQ(reader.decrypt(*sealed), "{\"balance\":1}\n");

    EncryptedFile other_device(
        "device-b"
        "Pass1234",
        CHEAP);
    EXPECT_EQ(other_device.decrypt(*sealed), std::nullopt);
    EncryptedFile other_build(
        "device-a"
        "Pass9999",
        CHEAP);
    EXPECT_EQ(other_build.decrypt(*sealed), std::nullopt);

    // Every byte is covered: header (as associated data), ciphertext and tag.
    for (std::size_t i = 0; i < sealed->size(); ++i) {
        // A fresh copy each round means exactly one bit differs from the sealed bytes.
        std::string bad = *sealed;
        bad[i] ^= 0x01;
        EXPECT_EQ(reader.decrypt(bad), std::nullopt) << "byte " << i;
    }
    // The cuts fall at nothing, inside the header, right after it, and one byte short of the full
    // tag.
    for (std::size_t n :
         {std::size_t{0}, std::size_t{10}, EncryptedFile::HEADER_SIZE, sealed->size() - 1}) {
        EXPECT_EQ(reader.decrypt(sealed->substr(0, n)), std::nullopt) << n << " bytes";
    }
    EXPECT_EQ(reader.decrypt(*sealed + "x"), std::nullopt);
    EXPECT_EQ(reader.decrypt("{\"balance\":1}\n"), std::nullopt);
}

TEST(EncryptedFile, HeadersAskingForMoreThanTheCapAreRefused) {
    const KdfParams costly{9, 8};  // more passes than the default cap allows, little memory
    // The third argument raises this instance's own cap. The file then records 9 passes, which the
    // default cap of the next reader refuses and an equal raised cap accepts.
    EncryptedFile writer("pw", costly, KdfParams{16, 64});
    auto sealed = writer.encrypt("x");
    ASSERT_TRUE(sealed);
    EncryptedFile capped("pw", CHEAP);
    EXPECT_EQ(capped.decrypt(*sealed), std::nullopt);
    EncryptedFile allowed("pw", CHEAP, KdfParams{16, 64});
    EXPECT_EQ(allowed.decrypt(*sealed), "x");
}

TEST(EncryptedFile, SaltIsKeptFromTheFileReadAndEachWriteHasANewNonce) {
    EncryptedFile first("pw", CHEAP);
    auto a = first.encrypt("x");
    auto b = first.encrypt("x");
    ASSERT_TRUE(a && b);
    // The salt sits in bytes 16 to 31 and the nonce in bytes 32 to 55. The salt may repeat because
    // it only selects the key, but a nonce must not repeat under one key.
    EXPECT_EQ(a->substr(16, 16), b->substr(16, 16));
    EXPECT_NE(a->substr(32, 24), b->substr(32, 24));
    EXPECT_NE(*a, *b);

    EncryptedFile next_run("pw", CHEAP);
    // Opening the file makes this instance adopt the file's salt and key, so the two writes below
    // need no derivation of their own.
    ASSERT_TRUE(next_run.decrypt(*a));
    auto c = next_run.encrypt("y");
    next_run.encrypt("z");
    EXPECT_EQ(c->substr(16, 16), a->substr(16, 16));
    EXPECT_EQ(next_run.key_derivations(), 1) << "one read and two writes derive the key once";

    EncryptedFile fresh("pw", CHEAP);
    // With nothing read first, an instance picks its own salt.
    EXPECT_NE(fresh.encrypt("x")->substr(16, 16), a->substr(16, 16));
}

TEST(EncryptedFile, ProductionCostIsWithinTheReadCap) {
    const KdfParams p = KdfParams::production(), cap = KdfParams::read_cap();
    EXPECT_LE(p.ops, cap.ops);
    EXPECT_LE(p.memory_kib, cap.memory_kib);
    // Built without cost arguments, so the defaults are what must open again here.
    EncryptedFile writer("pw");
    auto sealed = writer.encrypt("state");
    ASSERT_TRUE(sealed);
    EncryptedFile reader("pw");
    EXPECT_EQ(reader.decrypt(*sealed), "state");
}

TEST(EncryptedFile, AKeyDerivedAheadIsWaitedForAndUsedOnlyForTheFileItFits) {
    EncryptedFile writer_a("pw", CHEAP), writer_b("pw", CHEAP);
    const auto a = writer_a.encrypt("a");
    const auto b = writer_b.encrypt("b");
    ASSERT_TRUE(a && b);

    EncryptedFile same("pw", CHEAP);
    // The header alone is enough, since it holds the salt and cost that the key depends on.
    same.derive_key_ahead(a->substr(0, EncryptedFile::HEADER_SIZE));
    EXPECT_EQ(same.decrypt(*a), "a");
    EXPECT_EQ(same.key_derivations(), 1) << "the read used the key derived ahead";

    // Derived ahead for a's salt, then another file is read and written: b's own key seals it.
    EncryptedFile other("pw", CHEAP);
    other.derive_key_ahead(*a);
    EXPECT_EQ(other.decrypt(*b), "b");
    const auto rewritten = other.encrypt("b2");
    ASSERT_TRUE(rewritten);
    // Sealing must pair the key with the salt it came from. With a's salt beside b's key, the
    // fresh instance below could not open the file.
    EXPECT_EQ(rewritten->substr(16, 16), b->substr(16, 16));
    EXPECT_EQ(EncryptedFile("pw", CHEAP).decrypt(*rewritten), "b2");

    // A write straight after, with nothing read, still seals with a key that opens it.
    EncryptedFile unread("pw", CHEAP);
    unread.derive_key_ahead(*a);
    const auto sealed = unread.encrypt("c");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(EncryptedFile("pw", CHEAP).decrypt(*sealed), "c");

    // Bytes of no such file start nothing.
    EncryptedFile junk("pw", CHEAP);
    for (const std::string& bytes : {std::string("KVSE"), std::string(80, 'x'), std::string()}) {
        junk.derive_key_ahead(bytes);
    }
    EXPECT_EQ(junk.key_derivations(), 0);
}

TEST(EncryptedFile, AFileNotWrittenYetGetsItsKeyDerivedAheadForItsFirstWrite) {
    test::TempDir dir;
    LocalFileSystem fs;
    const std::string path = join_path(dir.path(), "state.save");
    EncryptedFile first("pw", CHEAP);
    // There is no file to take a salt from, so one has to be chosen here and then used by the
    // write; a second choice would raise the count to 2.
    first.derive_key_ahead(fs, path);
    ASSERT_TRUE(first.write(fs, path, "first"));
    EXPECT_EQ(first.key_derivations(), 1) << "the first write used the key derived ahead";
    EXPECT_EQ(EncryptedFile("pw", CHEAP).read(fs, path), "first");
}
