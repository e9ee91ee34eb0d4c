// The patch road's pieces: archive names and limits, the signature check, and the unpacking in
// batches of ten entries where a bad entry fails alone, on real archives written by libzip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "startup/PatchArchive.h"
#include "startup/PatchSignature.h"
#include "startup/PatchUnpacker.h"
#include "tests/support/TestEngine.h"

using namespace jex;
namespace fs = std::filesystem;

namespace {

// An archive written by libzip as given: names unchecked, so that refused ones can be made.
struct Entry {
    // A trailing '/' makes WriteZip add a directory entry, and data is then ignored.
    std::string name;
    std::string data;
    // When set, data is the path the link points to, as Unix zips store links.
    bool symlink = false;
};

// Returns void because the ASSERT macros need it. A failed one leaves only this helper, so the
// calling test runs on.
void WriteZip(const fs::path& path, const std::vector<Entry>& entries) {
    if (entries.empty()) {  // libzip writes no file for no entries: the end record alone
        // The record is 22 bytes: the 4-byte signature and 18 zeros, which give zero entries and
        // no comment. The explicit length is needed for the zeros, as a plain C string would end
        // at the first one.
        jextest::WriteFile(path, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
        return;
    }
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(za);
    for (const auto& e : entries) {
        zip_int64_t i = 0;
        if (!e.name.empty() && e.name.back() == '/') {
            i = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The last argument 0 leaves the buffer with the caller. libzip reads it only in
            // zip_close, so entries must stay alive and unchanged until then.
            zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
            i = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
            // Stored, so that a test can find an entry's bytes in the file and damage them.
            zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        }
        ASSERT_GE(i, 0) << e.name;
        // The upper 16 bits of the external attributes hold the Unix mode, hence the shift. The
        // file type S_IFLNK in that mode is what marks the entry as a link.
        if (e.symlink)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // The archive reaches the disk only here, so a source that cannot be read also shows up at
    // this point.
    ASSERT_EQ(zip_close(za), 0);
}

// Flips a byte of the first place where needle occurs in the file.
void Damage(const fs::path& path, const std::string& needle) {
    std::string bytes = jextest::ReadFile(path);
    auto at = bytes.find(needle);
    ASSERT_NE(at, std::string::npos);
    // Flipping one bit keeps the length, so every offset in the archive still holds and only the
    // entry's checksum fails. For example 'D' (0x44) becomes 'd' (0x64).
    bytes[at] ^= 0x20;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Next until Done; each Batch's count of batches so far.
std::vector<int> RunBatches(PatchUnpacker& u) {
    std::vector<int> seen;
    // The guard ends the loop after 1000 calls, so an unpacker that never finishes fails the test
    // instead of hanging it.
    for (int guard = 0; guard < 1000 && u.Next() == PatchUnpacker::Step::Batch; ++guard)
        seen.push_back(u.batches());
    return seen;
}

class PatchTest : public jextest::EngineTest {
  protected:
    // The archive lies beside this folder's tree, not in it, so clearing the target never removes
    // the archive.
    fs::path target() const { return root() / "data" / "1705" / "android"; }
    fs::path archive() const { return root() / "data" / "res.zip"; }
};

TEST_F(PatchTest, ResourceSizesAndDownloadCeilings) {
    struct Case {
        const char* version;
        std::optional<std::int32_t> kb;
    } sizes[] = {
        {"12", std::nullopt},          {"12_15360", 15360},
        {"12_15361", 15361},           {"12_20480_x", 20480},
        {"12_0", std::nullopt},        {"12_-5", std::nullopt},
        {"12_", std::nullopt},         {"12__5", std::nullopt},
        {"12_2147483647", 2147483647}, {"12_2147483648", std::nullopt},
        {"12_20k", std::nullopt},      {"12_ 20", std::nullopt},
    };
    // The size is the piece between the first and second underscore: "12_20480_x" gives 20480,
    // while "12__5" has an empty piece and gives none. 2147483648 is one above the 32-bit maximum.
    for (const auto& c : sizes) EXPECT_EQ(PatchArchive::ResourceSizeKb(c.version), c.kb) << c.version;

    const std::int64_t max = 5'000'000;
    // 1024 KB are 1048576 bytes. A tenth, rounded down to 104857, and 1 MiB are added, which makes
    // 2202009.
    EXPECT_EQ(PatchArchive::DownloadCeiling(1024, max), 1048576u + 104857u + 1048576u);
    // An announced size may lift the ceiling above max, which counts only when no size is given.
    // The ull suffix keeps the expected product in 64 bits, as it would overflow an int.
    EXPECT_EQ(PatchArchive::DownloadCeiling(2147483647, max), 2147483647ull * 1024 * 11 / 10 + 1048576u);
    EXPECT_EQ(PatchArchive::DownloadCeiling(std::nullopt, max), 5'000'000u);

    EXPECT_EQ(PatchArchive::Name(PatchKind::Resource, "12_20480"), "res_12_20480.zip");
    EXPECT_EQ(PatchArchive::RemotePath(PatchKind::Data, "3"), "android1705/data_3.zip");
    EXPECT_EQ(PatchArchive::SignatureUrl("http://h/android1705/data_3.zip"),
              "http://h/android1705/data_3.zip.sig");
    EXPECT_EQ(PatchArchive::LocalFile(PatchKind::Resource), persistent() + "/res.zip");
}

TEST_F(PatchTest, TheSignatureMustBeTheKeysOverTheDigest) {
    auto keygen = [] {
        return std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>(
            EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free);
    };
    auto key = keygen(), other = keygen();
    // An Ed25519 public key is 32 raw bytes, the form in which the check takes it here.
    auto pub = [](EVP_PKEY* k) {
        std::vector<std::uint8_t> p(32);
        std::size_t n = p.size();
        EVP_PKEY_get_raw_public_key(k, p.data(), &n);
        return p;
    };
    // The content need not be a real zip, since only its bytes are hashed.
    jextest::WriteFile(archive(), "PK archive bytes");
    const auto digest = PatchSignature::FileDigest(archive().string());
    std::vector<std::uint8_t> sig(64);
    std::size_t n = sig.size();
    auto ctx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // The digest type is null because Ed25519 does its own hashing. The message signed is the
    // archive's digest, not the archive itself.
    ASSERT_EQ(EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()), 1);
    ASSERT_EQ(EVP_DigestSign(ctx.get(), sig.data(), &n, digest.data(), digest.size()), 1);

    // A single flipped bit, in the digest or in the signature, must be enough for a refusal.
    auto tampered = digest;
    tampered[5] ^= 1;
    auto badSig = sig;
    badSig[60] ^= 1;
    struct Case {
        const char* name;
        PatchSignature::Digest digest;
        std::vector<std::uint8_t> sig, key;
        std::string why;  // empty: accepted
    } cases[] = {
        {"signed", digest, sig, pub(key.get()), ""},
        {"tampered archive", tampered, sig, pub(key.get()), "does not match"},
        {"damaged signature", digest, badSig, pub(key.get()), "does not match"},
        {"another key", digest, sig, pub(other.get()), "does not match"},
        {"missing signature", digest, {}, pub(key.get()), "holds 0 bytes, not 64"},
        {"long signature", digest, std::vector<std::uint8_t>(65), pub(key.get()), "holds 65 bytes"},
        {"no key packaged", digest, sig, {}, "no patch key"},
    };
    for (const auto& c : cases) {
        std::string why = PatchSignature::Check(c.digest, c.sig, c.key);
        if (c.why.empty())
            EXPECT_EQ(why, "") << c.name;
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
}

// With 25 entries, Next gives a frame back after the 10th and the 20th, and the last five end in
// Done. With exactly 20 it still gives back after the 20th, so Done needs a call of its own. With
// 9 the first call is already Done.
TEST_F(PatchTest, EntriesGoInBatchesOfTenAndTheLastStepSyncs) {
    struct Case {
        int entries;
        std::vector<int> batches;  // what each frame given back had counted
    } cases[] = {{25, {1, 2}}, {20, {1, 2}}, {9, {}}, {10, {1}}, {0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        std::vector<Entry> entries;
        // Each fifth entry is a directory, so directories count towards a batch just as files do.
        for (int i = 0; i < c.entries; ++i)
            entries.push_back(i % 5 == 4
                                  ? Entry{"dir" + std::to_string(i) + "/", ""}
                                  : Entry{"ui/f" + std::to_string(i) + ".u3d", "data " + std::to_string(i)});
        // Files left by the case before would otherwise satisfy the checks below.
        fs::remove_all(target());
        fs::create_directories(archive().parent_path());
        WriteZip(archive(), entries);
        PatchUnpacker u(archive().string(), target().string());
        EXPECT_EQ(RunBatches(u), c.batches);
        EXPECT_TRUE(u.done());
        EXPECT_FALSE(u.failed());
        EXPECT_EQ(u.entries(), c.entries);
        EXPECT_EQ(u.Next(), PatchUnpacker::Step::Done);  // nothing more
        for (const auto& e : entries) {
            if (e.name.back() == '/')
                EXPECT_TRUE(fs::is_directory(target() / e.name)) << e.name;
            else
                EXPECT_EQ(jextest::ReadFile(target() / e.name), e.data) << e.name;
        }
    }
}

// Five of the seven entries must fail: the climbing path, the absolute path, the damaged data, the
// symlink, and the path that leads through a link. Each logs one error, and the first and last
// entries still land.
TEST_F(PatchTest, ABadEntryFailsAloneAndTheOthersLand) {
    fs::create_directories(target());
    jextest::WriteFile(root() / "outside.txt", "untouched");
    // This link already lies in the target and leads back to root, so "planted/outside.txt" would
    // overwrite the file above although its name looks harmless.
    fs::create_symlink(root(), target() / "planted");
    std::vector<Entry> entries = {
        {"lua.u3d", "new scripts"},        {"../outside.txt", "escaped"},
        {"/abs.txt", "absolute"},          {"damaged.u3d", "DAMAGED-ENTRY-DATA"},
        {"link.u3d", "/etc/passwd", true}, {"planted/outside.txt", "through a link"},
        {"ui/main.u3d", "new ui"},
    };
    WriteZip(archive(), entries);
    // The needle is in capitals, so it matches the stored data and not the entry name
    // "damaged.u3d", which comes earlier in the file.
    Damage(archive(), "DAMAGED-ENTRY-DATA");
    // Old content shows that a failed entry leaves the earlier file whole, neither removed nor
    // half written.
    jextest::WriteFile(target() / "damaged.u3d", "old damaged");
    jextest::WriteFile(target() / "lua.u3d", "old scripts");
    // An open bundle keeps reading the file it opened.
    int open = ::open((target() / "lua.u3d").c_str(), O_RDONLY);
    ASSERT_GE(open, 0);

    PatchUnpacker u(archive().string(), target().string());
    // Seven entries do not fill a batch, so the first call returns Done and no batch is seen.
    EXPECT_EQ(RunBatches(u), std::vector<int>{});
    EXPECT_TRUE(u.failed());
    // Refused and damaged entries are counted too.
    EXPECT_EQ(u.entries(), 7);
    EXPECT_EQ(Lines(engine::LogType::Error).size(), 5u);
    EXPECT_TRUE(Logged(engine::LogType::Error, "'../outside.txt' is refused"));
    EXPECT_TRUE(Logged(engine::LogType::Error, "'link.u3d' is refused: it is a symlink"));
    EXPECT_EQ(jextest::ReadFile(target() / "lua.u3d"), "new scripts");
    EXPECT_EQ(jextest::ReadFile(target() / "ui/main.u3d"), "new ui");
    EXPECT_EQ(jextest::ReadFile(target() / "damaged.u3d"), "old damaged");
    EXPECT_EQ(jextest::ReadFile(root() / "outside.txt"), "untouched");
    EXPECT_FALSE(fs::exists(target() / "link.u3d"));
    char old[32] = {};
    // The descriptor still has to read the old file, which holds only if the new one replaced it
    // under the name and was not written into it. Both texts are 11 bytes long, so the comparison
    // below is what tells them apart.
    EXPECT_EQ(::read(open, old, sizeof old), 11);
    EXPECT_EQ(std::string(old), "old scripts");
    ::close(open);
    // No temporary file may remain, not even from the failed entries. The option none keeps the
    // walk from following "planted", which would lead it to root and back into this folder.
    for (auto& e : fs::recursive_directory_iterator(target(), fs::directory_options::none))
        EXPECT_EQ(e.path().filename().string().find(".jxtmp-"), std::string::npos) << e.path();
}

TEST_F(PatchTest, AnArchiveThatCannotBeReadFailsAtOnce) {
    struct Case {
        const char* name;
        std::string content;  // empty: no file
    } cases[] = {
        {"missing", ""}, {"not a zip", "this is not an archive"}, {"cut short", "PK\x03\x04 partial"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a file that does not exist is no error, so the first case passes here too.
        fs::remove(archive());
        if (!c.content.empty()) jextest::WriteFile(archive(), c.content);
        PatchUnpacker u(archive().string(), target().string());
        // With nothing to unpack, the first call must already end the run, and failed() is what
        // tells this from an empty archive, which also ends with 0 entries.
        EXPECT_EQ(u.Next(), PatchUnpacker::Step::Done);
        EXPECT_TRUE(u.failed());
        EXPECT_EQ(u.entries(), 0);
        EXPECT_TRUE(Logged(engine::LogType::Error, "cannot open archive"));
    }
}

}  // namespace
