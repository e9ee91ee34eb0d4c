// Stored preferences, atomic file replacement, packaged resources and folders.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Base64.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "tests/support/TestEngine.h"

using namespace engine;
namespace fs = std::filesystem;

// Adds nothing of its own: root(), package(), Step() and Logged() come from the base fixture, and
// the class only gives these tests their suite name.
class Storage : public jextest::EngineTest {};

// Setters change values in memory; the file appears when a frame ends or the engine shuts down.
// Each check of the disk therefore unloads first, so that the next read has to load the file.
TEST_F(Storage, PrefsWrittenAtEndOfFrameAndReadBack) {
    Prefs::SetInt("jexdebug_local", 1);
    Prefs::SetFloat("vol", 0.25f);
    Prefs::SetString("Language_Key", "zh");
    EXPECT_FALSE(fs::exists(Prefs::FilePath()));  // nothing on disk before the frame ends
    Step();
    ASSERT_TRUE(fs::exists(Prefs::FilePath()));
    Prefs::Unload();
    EXPECT_EQ(Prefs::GetInt("jexdebug_local"), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("vol"), 0.25f);
    EXPECT_EQ(Prefs::GetString("Language_Key"), "zh");
    // The default is handed in by the caller and differs from 0, so a plain zero for a missing key
    // would show up here.
    EXPECT_EQ(Prefs::GetInt("missing", -7), -7);
    EXPECT_EQ(Prefs::GetInt("Language_Key", 3), 3);  // another type reads as the default
    // No Step() follows the deletion, so only the write made by Shutdown() can carry it to the
    // file.
    Prefs::DeleteKey("vol");
    Engine::Shutdown();  // quit writes too
    Prefs::Unload();
    EXPECT_FALSE(Prefs::HasKey("vol"));
    EXPECT_TRUE(Prefs::HasKey("Language_Key"));
}

TEST_F(Storage, DamagedPrefsFileStartsEmptyWithError) {
    jextest::WriteFile(Prefs::FilePath(), "{not json");
    EXPECT_EQ(Prefs::GetInt("a", 5), 5);
    EXPECT_TRUE(Logged(LogType::Error, "Stored preferences unreadable"));
}

// One value that does not fit spoils the whole file. 1e10 and 2147483648 lie above INT_MAX
// (2147483647), 1.5 has a fraction, "x" is no number, and the last text is an array where an
// object is needed.
TEST_F(Storage, PrefsValuesThatDoNotFitAreADamagedFile) {
    for (const char* text :
         {R"({"a": {"t": "i", "v": 1e10}})", R"({"a": {"t": "i", "v": 2147483648}})",
          R"({"a": {"t": "i", "v": 1.5}})", R"({"a": {"t": "f", "v": "x"}})", R"([{"t": "i", "v": 1}])"}) {
        // Drops what the previous round loaded, so that HasKey below reads the text just written.
        Prefs::Unload();
        jextest::WriteFile(Prefs::FilePath(), text);
        EXPECT_FALSE(Prefs::HasKey("a")) << text;
        // Catches an array being read as an object whose first element has the key "0".
        EXPECT_FALSE(Prefs::HasKey("0")) << text;
        EXPECT_TRUE(Logged(LogType::Error, "Stored preferences unreadable")) << text;
    }
    Prefs::Unload();
    jextest::WriteFile(Prefs::FilePath(),
                       R"({"a": {"t": "i", "v": -2147483648}, "b": {"t": "f", "v": 1e300}})");
    // The lowest int still fits and must not count as damage. 1e300 is a valid double but beyond
    // float's range, so it reads as infinity and leaves the file usable.
    EXPECT_EQ(Prefs::GetInt("a"), INT_MIN);
    EXPECT_EQ(Prefs::GetFloat("b"), std::numeric_limits<float>::infinity());
}

// JSON has no number for infinity or NaN, and its strings must be Unicode text. Such values must
// neither stop the save nor cost the ordinary value "kept" stored beside them.
TEST_F(Storage, PrefsKeepNonFiniteFloatsAndNonUtf8Strings) {
    Prefs::SetInt("kept", 7);
    Prefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    Prefs::SetFloat("-inf", -std::numeric_limits<float>::infinity());
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // The literal is split because a hex escape takes in every hex digit after it: "\xfeb" would
    // be read as one escape.
    Prefs::SetString("bytes",
                     "a\xff\xfe"
                     "b");
    Prefs::Save();
    EXPECT_FALSE(Logged(LogType::Error, "Stored preferences not written"));
    Prefs::Unload();
    EXPECT_EQ(Prefs::GetInt("kept"), 7);
    EXPECT_EQ(Prefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Prefs::GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    // NaN compares unequal even to itself, so EXPECT_EQ could not be used.
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetString("bytes"),
              "a\xef\xbf\xbd\xef\xbf\xbd"
              "b");  // U+FFFD each
    EXPECT_FALSE(Logged(LogType::Error, "Stored preferences unreadable"));
}

TEST_F(Storage, AtomicReplaceLeavesNoTemporaries) {
    auto p = (root() / "f.bin").string();
    WriteFileAtomic(p, std::string("old"));
    WriteFileAtomic(p, std::string("new contents"));
    EXPECT_EQ(jextest::ReadFile(p), "new contents");
    int files = 0;
    // Each entry adds 1 if it is a regular file and 0 otherwise, so folders under the root do not
    // disturb the count.
    for (auto& e : fs::directory_iterator(root())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // Missing parent folders are not created; the write fails with an exception.
    EXPECT_THROW(WriteFileAtomic((root() / "no/such/dir/f").string(), std::string("x")), std::system_error);
}

namespace {
// A set, because the order in which a directory is listed is unspecified.
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}
// Only a view: the string must outlive it. A temporary made in the argument of Write lives until
// that call has returned.
std::span<const std::uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
}  // namespace

TEST_F(Storage, AtomicWriterStreamsAndPutsTheFileInPlaceOnlyAtCommit) {
    const fs::path dir = root() / "w";
    fs::create_directories(dir);
    auto p = (dir / "f.bin").string();
    WriteFileAtomic(p, std::string("old"));
    {
        // While the writer is open the target keeps its old contents and the new bytes gather in
        // the temporary file. Commit puts them in place and ends the writer: its temporary name
        // becomes empty and a further Write throws.
        AtomicFileWriter w(p);
        const std::string tmp = w.temporaryName();
        EXPECT_TRUE(tmp.starts_with(kTemporaryPrefix)) << tmp;
        EXPECT_EQ(tmp.size(), 19u) << tmp;
        w.Write(Span("new "));
        w.Write(Span("contents"));
        EXPECT_EQ(jextest::ReadFile(p), "old");
        EXPECT_EQ(Names(dir), (std::set<std::string>{"f.bin", tmp}));  // beside its target
        w.Commit();
        EXPECT_EQ(w.temporaryName(), "");
        EXPECT_THROW(w.Write(Span("late")), std::system_error);
    }
    EXPECT_EQ(jextest::ReadFile(p), "new contents");
    {
        // Left without Commit: the destructor has to remove the temporary file and leave the
        // target alone. The next block asks for the same through Abandon, after which Commit
        // throws.
        AtomicFileWriter w(p);
        w.Write(Span("abandoned"));
    }
    {
        AtomicFileWriter w(p);
        w.Write(Span("abandoned too"));
        w.Abandon();
        EXPECT_THROW(w.Commit(), std::system_error);
    }
    EXPECT_EQ(jextest::ReadFile(p), "new contents");
    EXPECT_EQ(Names(dir), std::set<std::string>{"f.bin"});
    // Two writers at once never share a temporary file.
    AtomicFileWriter a(p), b(p);
    EXPECT_NE(a.temporaryName(), b.temporaryName());
}

// Names of 255 bytes are the usual limit of a file system. A temporary name made by adding 11
// characters to the target's would already be too long at 245, so its length must not depend on
// the target's.
TEST_F(Storage, AtomicWriterTakesNamesUpToTheFileSystemLimit) {
    const fs::path dir = root() / "w";
    fs::create_directories(dir);
    for (std::size_t len : {245u, 250u, 255u}) {
        auto p = (dir / std::string(len, 'n')).string();
        WriteFileAtomic(p, std::string("first"));
        // The second write replaces an existing file, and the length as contents shows that each
        // name got its own file.
        WriteFileAtomic(p, std::to_string(len));
        EXPECT_EQ(jextest::ReadFile(p), std::to_string(len));
    }
    EXPECT_EQ(Names(dir).size(), 3u);
}

// Three of the four names offered are taken: a hard link and a symbolic link to a file elsewhere,
// and a link to nothing. Opening any of them for writing would change "victim" or create "none",
// so a temporary file must be newly created under a free name.
TEST_F(Storage, AtomicWriterNeverWritesThroughAPlantedName) {
    jextest::WriteFile(root() / "elsewhere/victim", "precious");
    fs::create_hard_link(root() / "elsewhere/victim", root() / "hard");
    fs::create_symlink(root() / "elsewhere/victim", root() / "sym");
    fs::create_symlink(root() / "elsewhere/none", root() / "dangling");
    std::vector<std::string> names{"hard", "sym", "dangling", "fresh"};
    std::size_t next = 0;
    // The counter is captured by reference and tells how many names were asked for; at() would
    // throw on a fifth request.
    AtomicFileWriter::SetTemporaryNamesForTests([&] { return names.at(next++); });
    auto p = (root() / "f.bin").string();
    WriteFileAtomic(p, std::string("written"));
    EXPECT_EQ(next, 4u);  // each planted name passed over
    EXPECT_EQ(jextest::ReadFile(p), "written");
    EXPECT_EQ(jextest::ReadFile(root() / "elsewhere/victim"), "precious");
    EXPECT_FALSE(fs::exists(root() / "elsewhere/none"));
    EXPECT_TRUE(fs::is_symlink(root() / "sym"));

    // A name that is always taken ends in a failure, and the old file stays.
    AtomicFileWriter::SetTemporaryNamesForTests([] { return std::string("hard"); });
    // The search for a free name has to end after some number of tries instead of looping for
    // ever.
    EXPECT_THROW(WriteFileAtomic(p, std::string("never")), std::system_error);
    EXPECT_EQ(jextest::ReadFile(p), "written");
    EXPECT_EQ(jextest::ReadFile(root() / "elsewhere/victim"), "precious");
}

TEST_F(Storage, PackagedResourcesByName) {
    jextest::WriteFile(fs::path(package()) / "resources/lua3rdmeta.txt", "lpeg\n");
    jextest::WriteFile(fs::path(package()) / "resources/des.json", R"({"KEY":"AAEC","IV":"","version":"1"})");
    // The name is given without folder or extension: LoadText finds the .txt file and LoadData the
    // .json file under resources.
    EXPECT_EQ(Resources::LoadText("lua3rdmeta").value(), "lpeg\n");
    auto des = Resources::LoadData("des");
    ASSERT_TRUE(des);
    EXPECT_EQ(Resources::BytesField(*des, "KEY"), (std::vector<std::uint8_t>{0, 1, 2}));
    // A resource that is not found is an empty result, not an exception.
    EXPECT_FALSE(Resources::LoadText("nothing"));
    EXPECT_FALSE(Resources::LoadText("../escape"));
}

// The reported path is written like an address inside an archive, but it resolves to a plain
// folder: "!/assets" and "!assets" both become "/assets" under the package. A path outside the
// package, or one that climbs out of assets with "..", gives an empty result.
TEST_F(Storage, PackagePathsResolveIntoAssets) {
    EXPECT_EQ(Application::streamingAssetsPath(), "jar:file://" + package() + "!/assets");
    EXPECT_EQ(ResolvePackagePath(Application::streamingAssetsPath() + "/android/lua.u3d").value(),
              package() + "/assets/android/lua.u3d");
    EXPECT_EQ(ResolvePackagePath(package() + "!assets/android/ui.u3d").value(),
              package() + "/assets/android/ui.u3d");
    EXPECT_FALSE(ResolvePackagePath("/elsewhere/x"));
    EXPECT_FALSE(ResolvePackagePath(package() + "!assets/../resources/des.json"));
}

// Three bytes become four characters, and "=" fills up a shorter last group. The bytes ff fe give
// the six-bit values 63, 63 and 56, which are "/", "/" and "4", then one "=".
TEST(Base64, RoundTripAndMalformed) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="}};
    for (auto& [plain, enc] : cases) {
        EXPECT_EQ(Base64Encode(plain), enc);
        auto d = Base64Decode(enc);
        EXPECT_EQ(std::string(d.begin(), d.end()), plain);
    }
    // In turn: a length that is no multiple of four, a single character that cannot make a byte, a
    // foreign character, padding at the front, and data after padding.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!", "=Zm9", "Zg==Zg=="})
        EXPECT_THROW(Base64Decode(bad), std::invalid_argument) << bad;
}
