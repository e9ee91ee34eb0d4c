// Script file operations inside the persistent folder, and packing and unpacking zip archives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "foundation/FileUtil.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/OpenBeneath.h"
#include "tests/support/TestEngine.h"

using jex::FileUtil;
namespace fs = std::filesystem;

namespace {

// Exercises FileUtil on real files: script paths that resolve beneath persistent(), and zip
// archives that are packed and unpacked by full path. MakeZip builds archives with libzip,
// SetRecordedSize and direct byte edits damage them, and Tree, ZipNames and Count turn the outcome
// into values to compare. ScriptTemporaryNames replaces the name source AtomicFileWriter uses, so
// a test calls it before the write it should affect. Many tests also keep a file outside the
// target folder and read it back at the end, to show that the call did not reach it.
std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// One archive member for MakeZip. The tests fill it by position, as in {"link", "../z.txt", true},
// so the field order matters. A name ending in "/" makes a folder entry, for which data and method
// are ignored.
struct Entry {
    std::string name;
    std::string data;
    bool symlink = false;  // data is the link target
    // Reaches the archive only when symlink is set, because MakeZip passes it along with the
    // external attributes.
    zip_uint8_t madeBy = ZIP_OPSYS_UNIX;
    zip_int32_t method = ZIP_CM_STORE;
};

// Entries are stored uncompressed unless they say otherwise, so a test can find and damage an entry's
// bytes in the file.
void MakeZip(const fs::path& path, const std::vector<Entry>& entries) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_NE(za, nullptr);
    for (const auto& e : entries) {
        zip_int64_t i;
        if (!e.name.empty() && e.name.back() == '/') {
            i = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            // The last argument 0 leaves the buffer with the caller. libzip reads it as late as
            // zip_close, so the entries must stay alive and unchanged until then, which the const
            // reference to the caller's vector allows.
            zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
            i = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_RAW);
            // Checked before the cast below, since a failed add gives -1, which would turn into a
            // huge unsigned index.
            ASSERT_GE(i, 0) << e.name << ": " << zip_strerror(za);
            zip_set_file_compression(za, static_cast<zip_uint64_t>(i), e.method, 0);
        }
        ASSERT_GE(i, 0) << e.name << ": " << zip_strerror(za);
        // The Unix mode sits in the upper 16 bits of the external attributes: S_IFLNK | 0777 is
        // 0xA1FF, stored as 0xA1FF0000. The cast comes before the shift because that value does
        // not fit a signed 32-bit int.
        if (e.symlink)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, e.madeBy,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // libzip writes the archive here, so the file is not complete on disk before this succeeds.
    ASSERT_EQ(zip_close(za), 0);
}

// Gives the names in archive order, which callers sort if they need to. EXPECT does not stop on
// failure, hence the separate null check; an archive that cannot be opened fails the test and also
// yields an empty list.
std::vector<std::string> ZipNames(const fs::path& path) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    EXPECT_NE(za, nullptr);
    std::vector<std::string> names;
    if (!za) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        names.push_back(zip_get_name(za, static_cast<zip_uint64_t>(i), 0));
    zip_discard(za);
    return names;
}

// Every path below dir, relative to it, folders ending in "/".
std::set<std::string> Tree(const fs::path& dir) {
    // The iterator does not descend into linked folders, but is_directory() does follow links. A
    // link to a folder is therefore listed with a trailing "/" and without its contents. A missing
    // dir throws.
    std::set<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        std::string rel = e.path().lexically_relative(dir).generic_string();
        out.insert(e.is_directory() ? rel + "/" : rel);
    }
    return out;
}

// Rewrites the uncompressed size that the local header and the central directory record for entry
// name (both, so that the archive stays consistent and only the data disagrees).
void SetRecordedSize(const fs::path& zip, const std::string& name, std::uint32_t size) {
    std::string bytes = jextest::ReadFile(zip);
    int patched = 0;
    // The name starts 30 bytes into a local header and 46 bytes into a central one. The larger
    // offset bounds the loop for both, which loses no local header because the central directory
    // always comes after it.
    for (std::size_t at = 0; at + 46 + name.size() <= bytes.size(); ++at) {
        bool local = bytes.compare(at, 4, "PK\3\4") == 0 && bytes.compare(at + 30, name.size(), name) == 0;
        bool central = bytes.compare(at, 4, "PK\1\2") == 0 && bytes.compare(at + 46, name.size(), name) == 0;
        if (!local && !central) continue;
        // The size field lies at offset 22 in the local header and 24 in the central one. For size
        // 4999 (0x1387) the bytes written are 87 13 00 00.
        std::memcpy(&bytes[at + (local ? 22 : 24)], &size, 4);  // little-endian, as zip is
        ++patched;
    }
    // Expects one local and one central header. Only name.size() bytes are compared, so another
    // entry whose name begins with this one would push the count past 2. The check stands before
    // the write, so on a mismatch the archive stays as it was.
    ASSERT_EQ(patched, 2) << name;
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
}

// Counts lines that contain needle; a line holding it twice still counts once.
std::size_t Count(const std::vector<std::string>& lines, const std::string& needle) {
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(needle) != std::string::npos;
    }));
}

// Temporary names handed out in order, then fresh ones; the static reset takes the seam away.
void ScriptTemporaryNames(std::vector<std::string> names) {
    // The lambda is mutable because its own counter must advance from call to call. With two
    // scripted names the third call gives "fresh-2", as numbering goes on from the list's length.
    // A writer that keeps passing over taken names thus reaches a free one.
    engine::AtomicFileWriter::SetTemporaryNamesForTests([names, next = std::size_t{0}]() mutable {
        std::string n = next < names.size() ? names[next] : "fresh-" + std::to_string(next);
        ++next;
        return n;
    });
}

class FileUtilTest : public jextest::EngineTest {};

TEST_F(FileUtilTest, WriteCreatesFoldersReadGivesItBackRewriteReplaces) {
    EXPECT_FALSE(FileUtil::CheckFileExist("a/b/c.bin"));
    EXPECT_TRUE(FileUtil::WriteBytesFile("a/b/c.bin", Bytes("first, longer contents")));
    EXPECT_TRUE(fs::is_directory(persistent() + "/a/b"));
    EXPECT_TRUE(FileUtil::CheckFileExist("a/b/c.bin"));
    EXPECT_EQ(FileUtil::ReadBytesFile("a/b/c.bin"), Bytes("first, longer contents"));

    // Shorter than the first contents on purpose: a rewrite that did not cut the old file off
    // would leave a tail, which this read and the size of 6 below would show.
    EXPECT_TRUE(FileUtil::WriteBytesFile("a/b/c.bin", Bytes("second")));
    EXPECT_EQ(FileUtil::ReadBytesFile("a/b/c.bin"), Bytes("second"));
    EXPECT_EQ(Tree(persistent() + "/a/b"), std::set<std::string>{"c.bin"});  // no temporaries left
    // GetFileSize is given the full path here, unlike the read and write calls, which take paths
    // relative to the persistent folder.
    EXPECT_EQ(FileUtil::GetFileSize(persistent() + "/a/b/c.bin"), 6);

    EXPECT_TRUE(FileUtil::WriteBytesFile("empty.bin", {}));
    // An empty result means the file exists, since reading a missing one throws, as the next test
    // shows.
    EXPECT_TRUE(FileUtil::ReadBytesFile("empty.bin").empty());
    EXPECT_TRUE(FileUtil::WriteBytesFile("a/../inside.bin", Bytes("x")));  // stays inside
    EXPECT_TRUE(fs::exists(persistent() + "/inside.bin"));
    EXPECT_FALSE(FileUtil::CheckFileExist("a"));  // a folder is no file
}

TEST_F(FileUtilTest, MissingFilesAndUnmakeableFolders) {
    EXPECT_THROW(FileUtil::ReadBytesFile("missing.bin"), std::system_error);
    EXPECT_THROW(FileUtil::GetFileSize(persistent() + "/missing.bin"), std::filesystem::filesystem_error);
    jextest::WriteFile(persistent() + "/blocker", "a file where a folder should be");
    // A folder that cannot be made is reported by returning false; exceptions from this call are
    // for paths that are refused outright.
    EXPECT_FALSE(FileUtil::WriteBytesFile("blocker/x.bin", Bytes("x")));
    EXPECT_EQ(jextest::ReadFile(persistent() + "/blocker"), "a file where a folder should be");
}

TEST_F(FileUtilTest, PathsOutsideThePersistentFolderAreRefused) {
    jextest::WriteFile(root() / "outside.txt", "secret");
    // These paths either climb above the persistent folder or name the folder itself.
    // "a/../../outside.txt" goes down one level and up two, while "a/.." ends where it started.
    const std::vector<std::string> bad{
        "../outside.txt", "a/../../outside.txt", "/../outside.txt", "", ".", "a/..", "/", "//", "/a/.."};
    for (const std::string& p : bad) {
        EXPECT_THROW(FileUtil::WriteBytesFile(p, Bytes("overwritten")), std::invalid_argument) << p;
        EXPECT_THROW(FileUtil::ReadBytesFile(p), std::invalid_argument) << p;
        // A question gets an answer: no, with a warning.
        EXPECT_FALSE(FileUtil::CheckFileExist(p)) << p;
    }
    auto warnings = Lines(engine::LogType::Warning);
    EXPECT_EQ(Count(warnings, "FileUtil.CheckFileExist: '"), bad.size());
    // The opening quote in the needle keeps this at one match. The warnings for
    // "a/../../outside.txt" and "/../outside.txt" contain the same tail, but not directly after a
    // quote.
    EXPECT_EQ(Count(warnings, "'../outside.txt' is not a path inside the persistent data folder"), 1u);
    EXPECT_EQ(jextest::ReadFile(root() / "outside.txt"), "secret");
    // Also shows that no folder "a" was made on the way to refusing "a/../../outside.txt".
    EXPECT_TRUE(fs::is_empty(persistent()));
}

TEST_F(FileUtilTest, ALeadingSlashCountsFromThePersistentFolder) {
    EXPECT_TRUE(FileUtil::WriteBytesFile("/voice/1.spx", Bytes("speex")));
    EXPECT_EQ(jextest::ReadFile(persistent() + "/voice/1.spx"), "speex");
    for (const char* p : {"/voice/1.spx", "voice/1.spx", "//voice//1.spx", "/voice/../voice/1.spx"}) {
        EXPECT_TRUE(FileUtil::CheckFileExist(p)) << p;
        EXPECT_EQ(FileUtil::ReadBytesFile(p), Bytes("speex")) << p;
    }
    // A path that reads as absolute names a file inside the folder too, never the one outside.
    jextest::WriteFile(root() / "outside.txt", "secret");
    // An absolute path, so the write below recreates its whole folder chain under the persistent
    // folder. That is why the check joins persistent() and outside as plain strings.
    const std::string outside = (root() / "outside.txt").string();
    EXPECT_FALSE(FileUtil::CheckFileExist(outside));
    EXPECT_TRUE(FileUtil::WriteBytesFile(outside, Bytes("inside")));
    EXPECT_EQ(jextest::ReadFile(persistent() + outside), "inside");
    EXPECT_EQ(jextest::ReadFile(root() / "outside.txt"), "secret");
    EXPECT_TRUE(Lines(engine::LogType::Warning).empty());
}

// Script paths resolve beneath the persistent folder through openat2 where the kernel offers it, and
// by a walk folder by folder where it does not; both must give the same answers.
class FileUtilResolve : public jextest::EngineTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        jextest::EngineTest::SetUp();
        // Set for both parameter values, so neither case depends on what an earlier test left
        // behind.
        engine::ForceBeneathWalkForTests(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(Resolvers, FileUtilResolve, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Walk" : "Kernel"; });

TEST_P(FileUtilResolve, LinksInsideTheFolderLeadNowhere) {
    // Only the forced walk can be asserted. The "Kernel" case merely leaves the choice open, and
    // openat2 may not be available where the test runs.
    if (GetParam()) {
        EXPECT_FALSE(engine::BeneathUsesOpenat2());
    }
    const fs::path outside = root() / "outside";
    jextest::WriteFile(outside / "secret.txt", "secret");
    const fs::path data(persistent());
    fs::create_directory_symlink(outside, data / "out");
    fs::create_directories(data / "in/deep");
    fs::create_directory_symlink(outside, data / "in/deep/up");
    // Leads from in/deep back up to the persistent folder itself.
    // "in/deep/loop/outside/secret.txt" thus names a file that does not exist, yet the refusal is
    // expected for the link and not for the missing file.
    fs::create_directory_symlink("../..", data / "in/deep/loop");
    fs::create_symlink(outside / "secret.txt", data / "leaf.txt");
    fs::create_symlink("deep", data / "in/near");  // a link that stays inside is a link all the same

    for (const char* p :
         {"out/secret.txt", "out/new.txt", "out/sub/new.txt", "in/deep/up/secret.txt",
          "in/deep/loop/outside/secret.txt", "leaf.txt", "/out/secret.txt", "in/near/x.txt"}) {
        // Cleared for each path, so the warning found below belongs to this path and not to an
        // earlier one.
        engine::Log::Clear();
        EXPECT_THROW(FileUtil::WriteBytesFile(p, Bytes("overwritten")), std::invalid_argument) << p;
        EXPECT_THROW(FileUtil::ReadBytesFile(p), std::invalid_argument) << p;
        EXPECT_FALSE(FileUtil::CheckFileExist(p)) << p;
        EXPECT_TRUE(Logged(engine::LogType::Warning,
                           std::string("FileUtil.CheckFileExist: '") + p + "' leads through a symbolic link"))
            << p;
    }
    // Would show a new.txt or a sub folder if one of the writes had gone through a link.
    EXPECT_EQ(Tree(outside), std::set<std::string>{"secret.txt"});
    EXPECT_EQ(jextest::ReadFile(outside / "secret.txt"), "secret");
    EXPECT_TRUE(fs::is_symlink(data / "leaf.txt"));  // not replaced by a file either

    // Around the links, everything works as before.
    engine::Log::Clear();
    EXPECT_TRUE(FileUtil::WriteBytesFile("in/deep/f.bin", Bytes("deep")));
    EXPECT_TRUE(FileUtil::WriteBytesFile("new/a/b/c.bin", Bytes("made")));
    EXPECT_EQ(FileUtil::ReadBytesFile("in/deep/f.bin"), Bytes("deep"));
    EXPECT_TRUE(FileUtil::CheckFileExist("new/a/b/c.bin"));
    EXPECT_FALSE(FileUtil::CheckFileExist("new/a/b/missing.bin"));
    EXPECT_FALSE(FileUtil::CheckFileExist("new/a/b/c.bin/under-a-file"));
    EXPECT_THROW(FileUtil::ReadBytesFile("new/a"), std::system_error);  // a folder is no file
    // Counts from the last Clear, so it covers the missing file and the path under a file above:
    // those are plain answers of no, without the warning a refused path gets.
    EXPECT_EQ(Count(Lines(engine::LogType::Warning), "FileUtil"), 0u);
}

TEST_P(FileUtilResolve, WritesPassOverPlantedTemporaryNames) {
    jextest::WriteFile(root() / "victim.txt", "precious");
    fs::create_directories(persistent() + "/a");
    // A hard link shares its contents with the victim, so truncating or writing this name would
    // change victim.txt. The symbolic link below would redirect a write to the same place.
    fs::create_hard_link(root() / "victim.txt", persistent() + "/a/planted-hard");
    fs::create_symlink(root() / "victim.txt", persistent() + "/a/planted-sym");
    // Makes the writer meet both occupied names before it is offered "fresh-2".
    ScriptTemporaryNames({"planted-hard", "planted-sym"});
    EXPECT_TRUE(FileUtil::WriteBytesFile("a/f.bin", Bytes("new")));
    EXPECT_EQ(FileUtil::ReadBytesFile("a/f.bin"), Bytes("new"));
    EXPECT_EQ(jextest::ReadFile(root() / "victim.txt"), "precious");
    // Both planted names are still there, and no "fresh-" file is left beside the result.
    EXPECT_EQ(Tree(persistent() + "/a"), (std::set<std::string>{"f.bin", "planted-hard", "planted-sym"}));
}

TEST_F(FileUtilTest, PackAndUnpackRoundTrip) {
    fs::path src = root() / "src";
    jextest::WriteFile(src / "a.txt", "alpha");
    jextest::WriteFile(src / "sub/b.txt", "beta");
    // The length is given because the data starts with a zero byte; without it the string would be
    // empty.
    jextest::WriteFile(src / "sub/deeper/c.bin", std::string("\0\1\2", 3));
    fs::create_directories(src / "empty");
    fs::create_directories(src / "sub/empty2");
    jextest::WriteFile(root() / "elsewhere.txt", "not to be packed");
    // Neither this link nor the folder link may show up in the archive, either as an entry or as
    // the contents it points to.
    fs::create_symlink(root() / "elsewhere.txt", src / "link.txt");
    fs::create_directory_symlink(root(), src / "linkdir");

    fs::path zip = root() / "out.zip";
    FileUtil::PackFiles(zip.string(), src.string());
    auto names = ZipNames(zip);
    // Sorted because the order in which a folder is walked is not specified.
    std::sort(names.begin(), names.end());
    // Folders get an entry of their own only when they are empty. "sub/" has none, so unpacking
    // must create it from the paths of the files inside.
    EXPECT_EQ(names,
              (std::vector<std::string>{"a.txt", "empty/", "sub/b.txt", "sub/deeper/c.bin", "sub/empty2/"}));

    fs::path dst = root() / "dst";
    EXPECT_TRUE(FileUtil::UnpackFiles(zip.string(), dst.string()));
    EXPECT_EQ(Tree(dst), (std::set<std::string>{"a.txt", "empty/", "sub/", "sub/b.txt", "sub/deeper/",
                                                "sub/deeper/c.bin", "sub/empty2/"}));
    EXPECT_EQ(jextest::ReadFile(dst / "sub/deeper/c.bin"), std::string("\0\1\2", 3));
    EXPECT_EQ(jextest::ReadFile(dst / "a.txt"), "alpha");
}

TEST_F(FileUtilTest, PackingAnEmptyFolderGivesAnEmptyArchive) {
    fs::create_directories(root() / "nothing");
    fs::path zip = root() / "empty.zip";
    FileUtil::PackFiles(zip.string(), (root() / "nothing").string());
    // ZipNames also expects the archive to open, so an empty list here means a valid archive
    // without entries, not a missing file.
    EXPECT_TRUE(ZipNames(zip).empty());
    EXPECT_TRUE(FileUtil::UnpackFiles(zip.string(), (root() / "dst").string()));
    EXPECT_THROW(FileUtil::PackFiles(zip.string(), (root() / "no-such").string()), std::invalid_argument);
}

TEST_F(FileUtilTest, UnpackFolderEntriesAndOverwrite) {
    fs::path zip = root() / "x.zip";
    MakeZip(zip, {{"x/", ""}, {"x/y.txt", "new"}});
    // Puts the folder x in place as well, so the "x/" entry meets an existing folder, which must
    // not count as a failure.
    jextest::WriteFile(root() / "out/x/y.txt", "old");
    EXPECT_TRUE(FileUtil::UnpackFiles(zip.string(), (root() / "out/").string()));
    EXPECT_TRUE(fs::is_directory(root() / "out/x"));
    EXPECT_EQ(jextest::ReadFile(root() / "out/x/y.txt"), "new");
}

TEST_F(FileUtilTest, EntriesThatWouldLandOutsideAreRefused) {
    const struct {
        Entry bad;
    } cases[] = {
        {{"../z.txt", "escaped"}},   {{"a/../../z.txt", "escaped"}}, {{"/abs.txt", "absolute"}},
        {{"a\\b.txt", "backslash"}}, {{"C:/x.txt", "drive"}},        {{"link", "../z.txt", true}},
    };
    for (auto& c : cases) {
        engine::Log::Clear();
        jextest::TempDir scratch;
        fs::path zip = scratch.path() / "bad.zip";
        // Two levels deep so that an escape stays visible: "../z.txt" and "a/../../z.txt" would
        // both land at out/z.txt, inside scratch, where Tree would list it.
        fs::path out = scratch.path() / "out/in";
        // The refused entry stands between two good ones, to show both that earlier work is kept
        // and that unpacking stops there.
        MakeZip(zip, {{"first.txt", "1"}, c.bad, {"after.txt", "2"}});
        EXPECT_FALSE(FileUtil::UnpackFiles(zip.string(), out.string())) << c.bad.name;
        // What came before stays; nothing of the refused entry or after it is written anywhere.
        EXPECT_EQ(Tree(scratch.path()),
                  (std::set<std::string>{"bad.zip", "out/", "out/in/", "out/in/first.txt"}))
            << c.bad.name;
        EXPECT_TRUE(Logged(engine::LogType::Error, c.bad.name)) << c.bad.name;
    }
}

TEST_F(FileUtilTest, UnpackDoesNotFollowALinkAlreadyInTheFolder) {
    fs::path out = root() / "out";
    fs::create_directories(out);
    fs::create_directories(root() / "victim");
    // The archive's own path "sub/planted.txt" is harmless; it is this link, already in the target
    // folder, that would carry the file into victim.
    fs::create_directory_symlink(root() / "victim", out / "sub");
    fs::path zip = root() / "x.zip";
    MakeZip(zip, {{"sub/planted.txt", "x"}});
    EXPECT_FALSE(FileUtil::UnpackFiles(zip.string(), out.string()));
    EXPECT_TRUE(fs::is_empty(root() / "victim"));
}

TEST_F(FileUtilTest, DamagedArchiveKeepsWhatWasUnpacked) {
    fs::path zip = root() / "damaged.zip";
    const std::string second(4000, 'S');
    MakeZip(zip, {{"1.txt", "first entry"}, {"2.txt", second}, {"3.txt", "third entry"}});
    // Flip a byte in the middle of the second entry's stored data.
    std::string bytes = jextest::ReadFile(zip);
    // Finding the contents in the raw file works only because MakeZip stores this entry
    // uncompressed.
    auto at = bytes.find(second);
    ASSERT_NE(at, std::string::npos);
    // The length stays right and the recorded checksum stays the old one, so the damage shows only
    // in comparing the data with its checksum.
    bytes[at + 2000] = 'X';
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;

    fs::path out = root() / "out";
    // An existing file shows whether the unpacker replaces it before the new data has been checked
    // in full.
    jextest::WriteFile(out / "2.txt", "previous version");
    EXPECT_FALSE(FileUtil::UnpackFiles(zip.string(), out.string()));
    EXPECT_EQ(jextest::ReadFile(out / "1.txt"), "first entry");
    EXPECT_EQ(jextest::ReadFile(out / "2.txt"), "previous version");  // not left half-written
    // 3.txt is intact in the archive but absent here, since unpacking ends at the first damaged
    // entry.
    EXPECT_EQ(Tree(out), (std::set<std::string>{"1.txt", "2.txt"}));
    EXPECT_TRUE(Logged(engine::LogType::Error, "2.txt"));
}

TEST_F(FileUtilTest, SymlinkEntriesAreRefusedWhateverSystemMadeThem) {
    // The link mode in the attributes is the same for all these hosts; only the recorded system
    // differs. Trusting the mode for Unix archives alone would let the others through.
    for (zip_uint8_t host : {ZIP_OPSYS_UNIX, ZIP_OPSYS_DOS, ZIP_OPSYS_WINDOWS_NTFS, ZIP_OPSYS_VFAT,
                             ZIP_OPSYS_MACINTOSH, ZIP_OPSYS_OS_X, ZIP_OPSYS_BEOS}) {
        engine::Log::Clear();
        jextest::TempDir scratch;
        fs::path zip = scratch.path() / "link.zip";
        MakeZip(zip, {{"first.txt", "1"}, {"link", "../../etc/passwd", true, host}, {"after.txt", "2"}});
        EXPECT_FALSE(FileUtil::UnpackFiles(zip.string(), (scratch.path() / "out").string())) << int{host};
        EXPECT_EQ(Tree(scratch.path() / "out"), std::set<std::string>{"first.txt"}) << int{host};
        EXPECT_TRUE(Logged(engine::LogType::Error, "entry 'link' is refused: it is a symlink")) << int{host};
    }
}

TEST_F(FileUtilTest, AnEntryLongerOrShorterThanItsRecordedSizeIsDamaged) {
    const std::string data(5000, 'd');
    // Values on both sides of the true 5000 bytes, off by one as well as far off, and 0, which
    // would pass for an empty file.
    for (std::uint32_t recorded : {4999u, 4000u, 5001u, 6000u, 0u}) {
        engine::Log::Clear();
        jextest::TempDir scratch;
        fs::path zip = scratch.path() / "sized.zip";
        // With deflate the compressed length is a separate field, so changing the uncompressed
        // size leaves the stream itself readable.
        MakeZip(
            zip,
            {{"1.txt", "first"}, {"2.txt", data, false, ZIP_OPSYS_UNIX, ZIP_CM_DEFLATE}, {"3.txt", "third"}});
        SetRecordedSize(zip, "2.txt", recorded);
        fs::path out = scratch.path() / "out";
        jextest::WriteFile(out / "2.txt", "previous version");
        EXPECT_FALSE(FileUtil::UnpackFiles(zip.string(), out.string())) << recorded;
        EXPECT_EQ(jextest::ReadFile(out / "2.txt"), "previous version") << recorded;
        EXPECT_EQ(Tree(out), (std::set<std::string>{"1.txt", "2.txt"})) << recorded;  // no temporaries
        // The message describes the data, not the record: a recorded 4999 makes the 5000 bytes
        // "longer", and a recorded 5001 makes them "shorter".
        EXPECT_TRUE(
            Logged(engine::LogType::Error, recorded < data.size()
                                               ? "entry '2.txt' is damaged: longer than its recorded size"
                                               : "entry '2.txt' is damaged: shorter than its recorded size"))
            << recorded;
    }
}

TEST_F(FileUtilTest, UnpackTemporaryFilesAreNoEntrysNames) {
    // An entry named as the unpacker's temporary file once was is an entry like any other, and a
    // link planted there is never written through.
    fs::path out = root() / "out";
    jextest::WriteFile(root() / "victim.txt", "precious");
    fs::create_directories(out / "sub");
    fs::create_hard_link(root() / "victim.txt", out / "sub/.y.txt.unpacking");
    fs::path zip = root() / "names.zip";
    // A file name on common Linux file systems may have 255 bytes. A temporary of the form
    // ".<name>.unpacking" adds 11, so 245 is the first length at which it no longer fits (256),
    // and 255 leaves no room for any addition.
    const std::string n245(245, 'm'), n255(255, 'n');
    // The dotted entry comes before x.txt, so a temporary of that name made for x.txt would
    // overwrite or remove it.
    MakeZip(zip, {{".x.txt.unpacking", "kept"},
                  {"x.txt", "x"},
                  {"sub/y.txt", "y"},
                  {"long/" + n245, "245 bytes"},
                  {"long/" + n255, "255 bytes"}});
    EXPECT_TRUE(FileUtil::UnpackFiles(zip.string(), out.string()));
    EXPECT_EQ(jextest::ReadFile(out / ".x.txt.unpacking"), "kept");
    EXPECT_EQ(jextest::ReadFile(out / "x.txt"), "x");
    EXPECT_EQ(jextest::ReadFile(out / "sub/y.txt"), "y");
    EXPECT_EQ(jextest::ReadFile(out / "long" / n245), "245 bytes");
    EXPECT_EQ(jextest::ReadFile(out / "long" / n255), "255 bytes");
    // Unchanged only if sub/y.txt was not written by way of the hard link beside it.
    EXPECT_EQ(jextest::ReadFile(root() / "victim.txt"), "precious");
    EXPECT_EQ(Tree(out),
              (std::set<std::string>{".x.txt.unpacking", "x.txt", "sub/", "sub/y.txt", "sub/.y.txt.unpacking",
                                     "long/", "long/" + n245, "long/" + n255}));
}

TEST_F(FileUtilTest, UnpackPassesOverPlantedTemporaryNames) {
    fs::path out = root() / "out";
    jextest::WriteFile(root() / "victim.txt", "precious");
    fs::create_directories(out);
    fs::create_hard_link(root() / "victim.txt", out / "planted-hard");
    fs::create_symlink(root() / "victim.txt", out / "planted-sym");
    ScriptTemporaryNames({"planted-hard", "planted-sym"});
    fs::path zip = root() / "x.zip";
    // Two entries, so that the writer goes on finding free names after the scripted ones are used
    // up.
    MakeZip(zip, {{"x.txt", "x"}, {"y.txt", "y"}});
    EXPECT_TRUE(FileUtil::UnpackFiles(zip.string(), out.string()));
    EXPECT_EQ(jextest::ReadFile(out / "x.txt"), "x");
    EXPECT_EQ(jextest::ReadFile(out / "y.txt"), "y");
    EXPECT_EQ(jextest::ReadFile(root() / "victim.txt"), "precious");
    // Tree lists names only and would not notice if the link had been replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink(out / "planted-sym"));
    EXPECT_EQ(Tree(out), (std::set<std::string>{"planted-hard", "planted-sym", "x.txt", "y.txt"}));
}

TEST_F(FileUtilTest, NotAnArchiveIsLoggedAndFalse) {
    jextest::WriteFile(root() / "junk.zip", "this is not a zip archive");
    EXPECT_FALSE(FileUtil::UnpackFiles((root() / "junk.zip").string(), (root() / "out").string()));
    EXPECT_FALSE(FileUtil::UnpackFiles((root() / "missing.zip").string(), (root() / "out").string()));
    // One error for each of the two calls. A missing archive is logged and answered with false,
    // whereas PackFiles throws for a missing source folder.
    EXPECT_EQ(Lines(engine::LogType::Error).size(), 2u);
}

}  // namespace
