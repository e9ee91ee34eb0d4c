// Script file operations inside the persistent folder, and packing and unpacking zip archives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "foundation/FileUtil.h"
#include "platform/engine/Log.h"
#include "tests/support/TestEngine.h"

using jex::FileUtil;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

struct Entry {
    std::string name;
    std::string data;
    bool symlink = false;  // data is the link target
};

// Entries are stored uncompressed so a test can find and damage an entry's bytes in the file.
void MakeZip(const fs::path& path, const std::vector<Entry>& entries) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto& e : entries) {
        zip_int64_t i;
        if (!e.name.empty() && e.name.back() == '/') {
            i = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
            i = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_RAW);
            ASSERT_GE(i, 0) << e.name << ": " << zip_strerror(za);
            zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        }
        ASSERT_GE(i, 0) << e.name << ": " << zip_strerror(za);
        if (e.symlink)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(za), 0);
}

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
    std::set<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        std::string rel = e.path().lexically_relative(dir).generic_string();
        out.insert(e.is_directory() ? rel + "/" : rel);
    }
    return out;
}

class FileUtilTest : public jextest::EngineTest {};

TEST_F(FileUtilTest, WriteCreatesFoldersReadGivesItBackRewriteReplaces) {
    EXPECT_FALSE(FileUtil::CheckFileExist("a/b/c.bin"));
    EXPECT_TRUE(FileUtil::WriteBytesFile("a/b/c.bin", Bytes("first, longer contents")));
    EXPECT_TRUE(fs::is_directory(persistent() + "/a/b"));
    EXPECT_TRUE(FileUtil::CheckFileExist("a/b/c.bin"));
    EXPECT_EQ(FileUtil::ReadBytesFile("a/b/c.bin"), Bytes("first, longer contents"));

    EXPECT_TRUE(FileUtil::WriteBytesFile("a/b/c.bin", Bytes("second")));
    EXPECT_EQ(FileUtil::ReadBytesFile("a/b/c.bin"), Bytes("second"));
    EXPECT_EQ(Tree(persistent() + "/a/b"), std::set<std::string>{"c.bin"});  // no temporaries left
    EXPECT_EQ(FileUtil::GetFileSize(persistent() + "/a/b/c.bin"), 6);

    EXPECT_TRUE(FileUtil::WriteBytesFile("empty.bin", {}));
    EXPECT_TRUE(FileUtil::ReadBytesFile("empty.bin").empty());
    EXPECT_TRUE(FileUtil::WriteBytesFile("a/../inside.bin", Bytes("x")));  // stays inside
    EXPECT_TRUE(fs::exists(persistent() + "/inside.bin"));
    EXPECT_FALSE(FileUtil::CheckFileExist("a"));  // a folder is no file
}

TEST_F(FileUtilTest, MissingFilesAndUnmakeableFolders) {
    EXPECT_THROW(FileUtil::ReadBytesFile("missing.bin"), std::system_error);
    EXPECT_THROW(FileUtil::GetFileSize(persistent() + "/missing.bin"), std::filesystem::filesystem_error);
    jextest::WriteFile(persistent() + "/blocker", "a file where a folder should be");
    EXPECT_FALSE(FileUtil::WriteBytesFile("blocker/x.bin", Bytes("x")));
    EXPECT_EQ(jextest::ReadFile(persistent() + "/blocker"), "a file where a folder should be");
}

TEST_F(FileUtilTest, PathsOutsideThePersistentFolderAreRefused) {
    jextest::WriteFile(root() / "outside.txt", "secret");
    for (const std::string& bad :
         std::vector<std::string>{"../outside.txt", "a/../../outside.txt", "/etc/passwd",
                                  root().string() + "/outside.txt", "", ".", "a/.."}) {
        EXPECT_THROW(FileUtil::WriteBytesFile(bad, Bytes("overwritten")), std::invalid_argument) << bad;
        EXPECT_THROW(FileUtil::ReadBytesFile(bad), std::invalid_argument) << bad;
        EXPECT_THROW(FileUtil::CheckFileExist(bad), std::invalid_argument) << bad;
    }
    EXPECT_EQ(jextest::ReadFile(root() / "outside.txt"), "secret");
    EXPECT_TRUE(fs::is_empty(persistent()));
}

TEST_F(FileUtilTest, PackAndUnpackRoundTrip) {
    fs::path src = root() / "src";
    jextest::WriteFile(src / "a.txt", "alpha");
    jextest::WriteFile(src / "sub/b.txt", "beta");
    jextest::WriteFile(src / "sub/deeper/c.bin", std::string("\0\1\2", 3));
    fs::create_directories(src / "empty");
    fs::create_directories(src / "sub/empty2");
    jextest::WriteFile(root() / "elsewhere.txt", "not to be packed");
    fs::create_symlink(root() / "elsewhere.txt", src / "link.txt");
    fs::create_directory_symlink(root(), src / "linkdir");

    fs::path zip = root() / "out.zip";
    FileUtil::PackFiles(zip.string(), src.string());
    auto names = ZipNames(zip);
    std::sort(names.begin(), names.end());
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
    EXPECT_TRUE(ZipNames(zip).empty());
    EXPECT_TRUE(FileUtil::UnpackFiles(zip.string(), (root() / "dst").string()));
    EXPECT_THROW(FileUtil::PackFiles(zip.string(), (root() / "no-such").string()), std::invalid_argument);
}

TEST_F(FileUtilTest, UnpackFolderEntriesAndOverwrite) {
    fs::path zip = root() / "x.zip";
    MakeZip(zip, {{"x/", ""}, {"x/y.txt", "new"}});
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
        fs::path out = scratch.path() / "out/in";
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
    auto at = bytes.find(second);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 2000] = 'X';
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;

    fs::path out = root() / "out";
    jextest::WriteFile(out / "2.txt", "previous version");
    EXPECT_FALSE(FileUtil::UnpackFiles(zip.string(), out.string()));
    EXPECT_EQ(jextest::ReadFile(out / "1.txt"), "first entry");
    EXPECT_EQ(jextest::ReadFile(out / "2.txt"), "previous version");  // not left half-written
    EXPECT_EQ(Tree(out), (std::set<std::string>{"1.txt", "2.txt"}));
    EXPECT_TRUE(Logged(engine::LogType::Error, "2.txt"));
}

TEST_F(FileUtilTest, NotAnArchiveIsLoggedAndFalse) {
    jextest::WriteFile(root() / "junk.zip", "this is not a zip archive");
    EXPECT_FALSE(FileUtil::UnpackFiles((root() / "junk.zip").string(), (root() / "out").string()));
    EXPECT_FALSE(FileUtil::UnpackFiles((root() / "missing.zip").string(), (root() / "out").string()));
    EXPECT_EQ(Lines(engine::LogType::Error).size(), 2u);
}

}  // namespace
