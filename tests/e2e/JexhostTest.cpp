// The headless player as a process: arguments, limits, signals, what it prints and how it exits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/CurrentBundleVersion.h"
#include "tests/support/GameServerProcess.h"
#include "tests/support/TestEngine.h"

// Runs the headless player and its packing tools as child processes and judges them by exit code
// and by stdout and stderr merged into one text. Spawn starts a program, gathers that text through
// a pipe and can send one signal on a cue; RunHost puts the player's path in front of the
// arguments. The fixture keeps a package, a data folder and an asset domain under one temporary
// folder. A test packs first, then damages or adds files, then runs the player, because a later
// packing writes into the same folders. The content server is started by the first packing and
// serves the rest of that test.
extern char** environ;

namespace {
namespace fs = std::filesystem;
using Args = std::vector<std::string>;

struct Result {
    int code = -1;       // the exit code; -1 when a signal killed it
    std::string output;  // stdout and stderr
    std::string last;    // the last line

    bool Has(const std::string& s) const { return output.find(s) != std::string::npos; }
};

// For "a\nb\n" the end newline goes first and the text after the remaining one is "b". Without the
// trim, rfind would stop at the final newline and give an empty string. Empty output gives an
// empty string too.
std::string LastLine(std::string out) {
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out.substr(out.rfind('\n') + 1);  // npos + 1 is 0
}

// Runs a program with its output in a pipe. When `cue` appears in the output, `sig` is sent. The run
// ends when the process does; a process still there after the watchdog is killed and fails the test.
Result Spawn(const Args& argv, const std::string& cue = {}, int sig = 0) {
    // out[0] is the end read here, out[1] the end the child writes to.
    int out[2];
    // Close-on-exec keeps the two pipe descriptors themselves out of the new program. A write end
    // left open there under another number could hold back the end of file that finishes the read
    // loop.
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The duplicates at 1 and 2 do not carry the close-on-exec flag, so they survive into the
    // program. Both lead to the same pipe, which puts errors and normal output in one text.
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, out[1], 2);
    std::vector<char*> cargv;
    // posix_spawn wants pointers to non-const char but leaves the strings alone, hence the cast.
    // The pointers borrow from argv, which outlives the call.
    for (auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    // The argument array has no length of its own; the null pointer ends it.
    cargv.push_back(nullptr);
    pid_t pid = 0;
    // argv[0] is used as a path as it stands, with no search through PATH, so callers must give
    // one. Failure comes back as the returned error number.
    int rc = posix_spawn(&pid, argv[0].c_str(), &fa, nullptr, cargv.data(), environ);
    // After the spawn the parent must also let go of its own write end, or read would never report
    // end of file, even with the child gone.
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]);
    // No child exists in this case, so there is nothing to wait for; only the read end is left to
    // close.
    if (rc != 0) {
        ::close(out[0]);
        throw std::runtime_error("spawn failed");
    }

    Result r;
    // One deadline for the whole run, not for each read: a program that keeps printing is still
    // stopped after 60 s. The steady clock is not moved by changes to the system time.
    const auto watchdog = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool signalled = false;
    for (;;) {
        // Worked out anew on each turn, so that each wait gets only what is left of the 60 s.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(watchdog -
                                                                          std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        // The test for zero or less has to come first, since poll takes a negative time-out as a
        // wait without end. A result of 0 from poll means the time ran out with nothing to read.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) == 0) {
            ADD_FAILURE() << "still running after 60 s, killed:\n" << r.output;
            ::kill(pid, SIGKILL);
            // The killed child is still collected by waitpid below, and its code becomes -1, so a
            // test that expects an exit code fails on that as well.
            break;
        }
        char buf[4096];
        // A read returns whatever is there, up to 4096 bytes, and may end in the middle of a line.
        ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // 0 means that no write end is open any more, which is the normal way out of the loop.
        if (n <= 0) break;
        r.output.append(buf, static_cast<std::size_t>(n));
        // The whole output is searched, not just the new piece, because the cue may be split
        // between two reads. The flag keeps later output from sending the signal again, and with
        // sig 0 nothing is sent.
        if (sig && !signalled && r.output.find(cue) != std::string::npos) {
            ::kill(pid, sig);
            signalled = true;
        }
    }
    ::close(out[0]);
    // Waits for the child to end and releases its process entry; the status is valid only after
    // this.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit status holds 0 to 255, so -1 cannot be mistaken for a code the program returned.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.last = LastLine(r.output);
    return r;
}

// args is a copy, so the caller's list stays as it was. The path put in front becomes argv[0],
// which is also what Spawn executes.
Result RunHost(Args args, const std::string& cue = {}, int sig = 0) {
    args.insert(args.begin(), JEXHOST_PATH);
    return Spawn(args, cue, sig);
}

// Public, so that the case tables can build packages through it.
class Jexhost : public ::testing::Test {
  public:
    std::string pkg() const { return (dir.path() / "package").string(); }
    std::string data() const { return (dir.path() / "data").string(); }
    fs::path domain() const { return dir.path() / "domain"; }
    // The two options the player refuses to run without. Neither folder is created here, so a test
    // that needs the package has to make it.
    Args Folders() const { return {"--package", pkg(), "--data", data()}; }
    // The script bundle as packed. The failure tests overwrite or remove it after MakePackage,
    // since packing again would put a good one back.
    fs::path PackagedBundle() const { return dir.path() / "package/assets/android/lua.u3d"; }
    fs::path DesJson() const { return dir.path() / "package/resources/des.json"; }
    // The copy in the data folder, under a folder named by the version code. The player reads it
    // before the packaged one, so a file here decides which bundle is opened.
    fs::path DataBundle() const {
        return dir.path() / "data" / std::to_string(jex::CurrentBundleVersion::versionCode) /
               "android/lua.u3d";
    }

    // The sample package and its asset domain, packed by pack-sample with the scripts of src (the
    // sample's by default), served by jexserve on a free port that the packaged configuration names;
    // with a game server, the remote document names it.
    void MakePackage(const std::string& src = {}, const jextest::GameServerProcess* game = nullptr) {
        // The domain folder is made before the server is started on it and before pack-sample
        // fills it.
        fs::create_directories(domain());
        // Later calls in the same test keep the running server, and with it the port that earlier
        // packages were given.
        if (!content)
            content.emplace(JEXSERVE_PATH, std::vector<std::string>{"--root", domain().string(), "--quiet"});
        // Spawn does not search PATH, so the shell is named in full and the script is its first
        // argument. The port is known only once the server is up, which is why the server comes
        // first.
        Args pack = {"/bin/bash",      JEX_SOURCE_DIR "/scripts/pack-sample",
                     "--jexpack",      JEXPACK_PATH,
                     "--out",          dir.str(),
                     "--asset-domain", "http://127.0.0.1:" + std::to_string(content->port())};
        if (!src.empty()) pack.insert(pack.end(), {"--scripts", src});
        if (game) pack.insert(pack.end(), {"--server", "127.0.0.1:" + std::to_string(game->port())});
        auto r = Spawn(pack);
        // A failed ASSERT leaves only this function; the calling test goes on and will then fail
        // on its own checks.
        ASSERT_EQ(r.code, 0) << r.output;
    }
    // Packs scripts alone, with the bundle and its key document going to separate places. Tests
    // use that to put one of the two into the package and leave the other aside, so that bundle
    // and key no longer belong together.
    static void Pack(const std::string& src, const fs::path& out, const fs::path& des) {
        auto r =
            Spawn({JEXPACK_PATH, "scripts", "--src", src, "--out", out.string(), "--des-out", des.string()});
        ASSERT_EQ(r.code, 0) << r.output;
    }
    // A scripts folder of its own.
    std::string Scripts(const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& files) const {
        // File names may hold a subfolder, as in "game/boot.lua", which becomes the module
        // game.boot.
        fs::path d = dir.path() / name;
        for (auto& [file, text] : files) jextest::WriteFile(d / file, text);
        return d.string();
    }

    // Members are destroyed in reverse order, so the server below goes before the folder it
    // serves.
    jextest::TempDir dir;
    // Empty until the first MakePackage; reading the port before that is not allowed.
    std::optional<jextest::GameServerProcess> content;
};

// Frames enough for the start-up road to reach "main" (the fetch on loopback, the manifest, the
// binding), a few milliseconds of real time each.
const Args kToMain = {"--frames", "300", "--dt", "0.005"};
// With(Folders(), kToMain) gives the two folders followed by 300 steps of 0.005 s, which is 1.5 s
// of game time. Neither list passed in is changed.
Args With(Args a, const Args& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}
}  // namespace

TEST_F(Jexhost, BadArgumentsGetUsageAndCode2) {
    // A plain file to stand where a folder is expected, both directly and as the parent of one.
    jextest::WriteFile(dir.path() / "file.txt", "not a folder");
    const std::string file = (dir.path() / "file.txt").string();
    const Args pkg = Folders();
    // Puts one bad option behind otherwise complete arguments. The package folder named there is
    // never made in this test, so a bad option has to be reported even without it.
    auto with = [&](Args extra) {
        Args a = pkg;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    const struct {
        Args args;
        std::string message;
    } cases[] = {
        {{}, "--package and --data are required"},
        {{"--package", dir.str()}, "--package and --data are required"},
        {with({"--frames", "-1"}), "--frames takes a whole number"},
        {with({"--dt", "0"}), "--dt takes a step of seconds above 0 and at most 3600, not '0'"},
        {with({"--seconds", "abc"}), "--seconds takes a number of seconds"},
        {with({"--bogus"}), "unknown argument '--bogus'"},
        {with({"--network", "lte"}), "--network takes none, carrier or wifi, not 'lte'"},
        {with({"--network"}), "--network needs a value"},
        {with({"--bogus=1"}), "unknown argument '--bogus=1'"},
        {with({"--frames="}), "--frames needs a value"},
        {with({"--frames"}), "--frames needs a value"},
        // Steps so long that the clocks' sums stop being exact are refused, not run for ever.
        {with({"--dt", "1e12", "--frames", "1"}), "at most 3600, not '1e12'"},
        {with({"--dt=1e308", "--seconds", "1"}), "at most 3600, not '1e308'"},
        {with({"--dt", "3600.5"}), "at most 3600"},
        {{"--package", "/no/such/folder", "--data", dir.str()},
         "the package folder '/no/such/folder' does not exist"},
        {{"--package", file, "--data", dir.str() + "/data"},
         "--package names a folder, but '" + file + "' is a file"},
        {{"--package", dir.str(), "--data", file}, "--data names a folder, but '" + file + "' is a file"},
        {{"--package", dir.str(), "--data", file + "/sub"},
         "--data names a folder, but '" + file + "' is a file"},
    };
    for (const auto& c : cases) {
        std::string shown;
        // The joined arguments identify the failing case in the message.
        for (auto& a : c.args) shown += a + " ";
        auto r = RunHost(c.args);
        EXPECT_EQ(r.code, 2) << shown;
        EXPECT_TRUE(r.Has("usage: jexhost --package DIR --data DIR")) << shown;
        EXPECT_TRUE(r.Has(c.message)) << shown << "\n" << r.output;
    }
}

TEST_F(Jexhost, HelpPrintsTheUsageAndExits0) {
    // The last list shows that help wins over a package folder that does not exist, which alone
    // would give code 2.
    for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"--package", "/no/such/folder", "--help"}}) {
        auto r = RunHost(args);
        EXPECT_EQ(r.code, 0) << args.back();
        EXPECT_TRUE(r.Has("usage: jexhost --package DIR --data DIR")) << r.output;
        EXPECT_TRUE(r.Has("--dt S")) << r.output;
        EXPECT_TRUE(r.Has("[--network none|carrier|wifi]")) << r.output;
        EXPECT_FALSE(r.Has("loading scene")) << r.output;
    }
}

TEST_F(Jexhost, StopsAtFramesOrSimulatedSeconds) {
    MakePackage();
    auto frames = RunHost({"--package", pkg(), "--data", data(), "--frames", "3", "--dt", "0.001"});
    EXPECT_EQ(frames.code, 0) << frames.output;
    EXPECT_TRUE(frames.Has("ran 3 frames")) << frames.output;
    EXPECT_TRUE(frames.Has("loading scene 'start'")) << frames.output;

    // 0.05 s in steps of 0.01 s makes 5 frames. This run also writes its options in the one-word
    // form with an equals sign, where the run above uses separate words.
    auto seconds = RunHost({"--package=" + pkg(), "--data=" + data(), "--seconds=0.05", "--dt=0.01"});
    EXPECT_EQ(seconds.code, 0) << seconds.output;
    EXPECT_TRUE(seconds.Has("ran 5 frames, 0.050 s of game time")) << seconds.output;
}

// The demo's road: the sample packed, jexserve and jexgameserver on free ports, the player through
// the start-up road until the sample's "main" quits by itself.
TEST_F(Jexhost, RunsTheSampleThroughTheStartupRoadUntilItQuits) {
    // The game server is started before packing, because the package's remote document has to name
    // its port.
    jextest::GameServerProcess game(JEXGAMESERVER_PATH, {});
    MakePackage({}, &game);
    // The 60 s are only a ceiling: the check of the last line below tells a quit by the scripts
    // from a run that reached its limit.
    auto r = RunHost({"--package", pkg(), "--data", data(), "--seconds", "60"});
    EXPECT_EQ(r.code, 0) << r.output;
    const std::string domain = "http://127.0.0.1:" + std::to_string(content->port());
    // Each text is looked for by itself, so their order is not checked here. The address stops at
    // "?t=", which leaves the value after it open.
    for (const std::string& want : std::vector<std::string>{
             "GameBootstrap: the start screen is up", "[config url]:" + domain + "/config.json?t=",
             "start-up road: direct hand-over", "[screen] main: the script host is running, 1.7.5",
             "[screen] main: platform, taptap, content from, " + domain,
             "[screen] LuaGameManager: started on, _Singleton_",
             "[screen] main: a message box is shown, true",
             "[screen] main: server says, 1002, welcome sample",
             "[screen] main: the message box closed with state, 0", "[screen] LuaGameManager: quit"})
        EXPECT_TRUE(r.Has(want)) << want << "\n" << r.output;
    EXPECT_TRUE(r.last.ends_with(", the application quit")) << r.last;
    EXPECT_FALSE(r.Has("[error]")) << r.output;
    EXPECT_FALSE(r.Has("did not start")) << r.output;
}

TEST_F(Jexhost, ABundleThatCannotBeOpenedIsReported) {
    MakePackage();
    // Overwrites what MakePackage has just written, so it has to come after it.
    jextest::WriteFile(PackagedBundle(), "not encrypted at all, not a bundle");
    jextest::WriteFile(
        DesJson(),
        R"({"KEY":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=","IV":"AAAAAAAAAAAAAAAAAAAAAA==","version":"x"})");
    auto r = RunHost(With(Folders(), kToMain));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.Has("[error] The script bundle " + PackagedBundle().string() + " could not be opened"))
        << r.output;
}

// The last line says why; 1 for every way the game can fail to start.
TEST_F(Jexhost, ExitsWith1WhenTheGameDidNotStart) {
    // make prepares the package, and lastLine is asked only after the run, because the texts hold
    // paths of the fixture.
    const struct {
        const char* name;
        std::function<void(Jexhost&)> make;
        std::function<std::string(const Jexhost&)> lastLine;  // what the last line holds
        // A case can ask for a longer run. The one without a configuration document takes 90 steps
        // of 0.05 s, 4.5 s in all, to get past the 3 s of pauses between its four fetches; the
        // default would end at 1.5 s.
        Args run = kToMain;
    } cases[] = {
        // A package without a start-up bundle no longer boots its scripts.
        {"no start-up bundle",
         [](Jexhost& t) {
             t.MakePackage();
             fs::remove(fs::path(t.pkg()) / "assets/android/bootstrap/bootstrap.u3d");
         },
         [](const Jexhost&) {
             return "The start-up bundle bootstrap/bootstrap.u3d is missing or damaged: ";
         }},
        {"no script bundle",
         [](Jexhost& t) {
             t.MakePackage();
             fs::remove(t.PackagedBundle());
         },
         [](const Jexhost& t) {
             return "The package has no script bundle " + t.PackagedBundle().string() + " (jexpack scripts";
         }},
        {"no configuration document",
         [](Jexhost& t) {
             t.MakePackage();
             fs::remove(t.domain() / "config.json");
         },
         [](const Jexhost&) {
             return "The start-up ended on its error dialog: 获取配置失败，请稍候重试或退出游戏后重试！";
         },
         // Four fetches fail, with pauses of 1 s between them, before the error dialog is up.
         {"--frames", "90", "--dt", "0.05"}},
        {"a bundle made with another key",
         [](Jexhost& t) {
             t.MakePackage();
             // Only the key document in the package is replaced. The new bundle goes aside, so the
             // packaged bundle meets a key it was not made with.
             Pack(JEX_SAMPLE_DIR "/scripts", t.dir.path() / "other.u3d", t.DesJson());
         },
         [](const Jexhost& t) {
             return "The script bundle " + t.PackagedBundle().string() +
                    " could not be opened: cannot decrypt";
         }},
        {"a stale copy in the data folder shadows the package's",
         [](Jexhost& t) {
             t.MakePackage();
             // The reverse of the case above: the new bundle lands where the player looks first,
             // while its key document goes aside and the package keeps the old key.
             Pack(JEX_SAMPLE_DIR "/scripts", t.DataBundle(), t.dir.path() / "other.des.json");
         },
         [](const Jexhost& t) {
             return "The script bundle " + t.DataBundle().string() +
                    " (the data folder's copy, read before the package's) could not be opened: cannot "
                    "decrypt";
         }},
        {"no key data",
         [](Jexhost& t) {
             t.MakePackage();
             fs::remove(t.DesJson());
         },
         [](const Jexhost& t) {
             return "the packaged key data \"des\" is missing: no " + t.DesJson().string();
         }},
        {"broken key data",
         [](Jexhost& t) {
             t.MakePackage();
             jextest::WriteFile(t.DesJson(), R"({"KEY": "AAAA", "IV": "AAAAAAAAAAAAAAAAAAAAAA=="})");
         },
         [](const Jexhost& t) {
             return "the key data " + t.DesJson().string() + " is unusable: key data: KEY has 3";
         }},
        {"no main",
         [](Jexhost& t) {
             // The bundle is sound and opens, but holds just this one module, so the start fails
             // at looking up "main" and not earlier.
             t.MakePackage(t.Scripts("src", {{"game/LuaGameManager.lua", "return {}"}}));
         },
         [](const Jexhost& t) {
             return "The script bundle " + t.PackagedBundle().string() + " has no module \"main\"";
         }},
        {"main does not compile",
         [](Jexhost& t) {
             t.MakePackage(t.Scripts("src", {{"main.lua", "local x = = 1\n"}}));
         },
         [](const Jexhost&) { return "The module \"main\" failed: main.lua:1:"; }},
        {"main raises deep in a helper",
         [](Jexhost& t) {
             t.MakePackage(
                 t.Scripts("src", {{"main.lua", "require('game.boot').run()\n"},
                                   {"game/boot.lua",
                                    "local M = {}\n"
                                    "local function check(v) if not v then error('no config') end end\n"
                                    "function M.run() check(nil) end\n"
                                    "return M\n"}}));
         },
         [](const Jexhost&) { return "The module \"main\" failed: game/boot.lua:2: no config"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture. A bundle left in the data folder would shadow the next
        // package, and old scripts in src would be packed along with the new ones. The domain
        // stays, with the server still running on it.
        fs::remove_all(dir.path() / "package");
        fs::remove_all(dir.path() / "data");
        fs::remove_all(dir.path() / "src");
        c.make(*this);
        auto r = RunHost(With(Folders(), c.run));
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_TRUE(r.last.starts_with("jexhost: the game did not start. ")) << r.last;
        EXPECT_NE(r.last.find(c.lastLine(*this)), std::string::npos) << r.last << "\n" << r.output;
    }
}

TEST_F(Jexhost, ARunThatEndsBeforeMainWasDueExits0) {
    // An empty folder is enough for a run of 0 frames, but it has to exist: a missing one is
    // refused with code 2.
    fs::create_directories(pkg());
    auto none = RunHost({"--package", pkg(), "--data", data(), "--frames", "0"});
    EXPECT_EQ(none.code, 0) << none.output;
    EXPECT_TRUE(none.last.starts_with("jexhost: ran 0 frames")) << none.output;

    // A bundle that would fail: the first frame only puts the start screen up.
    MakePackage();
    jextest::WriteFile(PackagedBundle(), "not a bundle");
    auto early = RunHost({"--package", pkg(), "--data", data(), "--frames", "1"});
    EXPECT_EQ(early.code, 0) << early.output;
    EXPECT_TRUE(early.Has("GameBootstrap: the start screen is up")) << early.output;
    EXPECT_TRUE(early.last.starts_with("jexhost: ran 1 frames")) << early.output;
}

TEST_F(Jexhost, AnHourLongStepEndsAndASignalEndsItsWait) {
    MakePackage();
    // Each physics step of the hour would run; one frame catches up a few and drops the rest.
    auto one = RunHost({"--package", pkg(), "--data", data(), "--dt", "3600", "--frames", "1"});
    // The frame stands for an hour but has to finish in real time well inside the 60 s watchdog.
    EXPECT_EQ(one.code, 0) << one.output;
    EXPECT_TRUE(one.Has("ran 1 frames, 3600.000 s of game time")) << one.output;

    // After the first frame the player waits an hour for the second; the signal ends that wait and the
    // run the orderly way (quit handlers, summary).
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        // The cue is printed in the first frame. With a limit of 3 frames, a summary of 1 frame
        // can come only from the signal, and a wait that ignored it would run into the watchdog.
        auto r = RunHost({"--package", pkg(), "--data", data(), "--dt", "3600", "--frames", "3"},
                         "GameBootstrap: the start screen is up", sig);
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_TRUE(r.Has(std::string("ran 1 frames, 3600.000 s of game time in "))) << r.output;
        EXPECT_TRUE(r.last.ends_with(sig == SIGTERM ? ", ended by SIGTERM" : ", ended by SIGINT")) << r.last;
    }
}

TEST_F(Jexhost, OsExitQuitsTheWayTheEngineQuitsWithTheCodeGiven) {
    // A state that is closed runs this table's finaliser: it must not be, under the call of os.exit.
    MakePackage(Scripts("src", {{"main.lua", R"(
        closed_marker = setmetatable({}, {__gc = function() io.stderr:write("main: the state was closed\n") end})
        local frames = 0
        JexLuaManager.Instance.updateFn = function()
            frames = frames + 1
            if frames == 5 then
                Engine.Prefs.SetInt("exit.frame", frames)
                JexLib.Log.LoggerHelper.Info("leaving at frame " .. frames)
                os.exit(3)
                JexDebug.Log("main: os.exit returned")
            end
        end
        local _ = JexGameManager.Instance
    )"},
                                {"game/LuaGameManager.lua", R"(
        local GameManager = {}
        function GameManager.on_app_quit(self)
            Engine.Prefs.SetString("quit.handler", "ran")
            JexDebug.Log("LuaGameManager: quit handler ran")
        end
        return GameManager
    )"}}));
    // 300 frames leave ample room after the fifth frame that the script counts, so the limit is
    // reached only if os.exit fails to end the run.
    auto r = RunHost({"--package", pkg(), "--data", data(), "--frames", "300", "--dt", "0.02"});
    // 3 comes from the script and differs from the 0, 1 and 2 that the player gives in the other
    // tests.
    EXPECT_EQ(r.code, 3) << r.output;
    EXPECT_TRUE(r.Has("[screen] LuaGameManager: quit handler ran")) << r.output;
    for (const char* never : {"os.exit returned", "the state was closed", "ran 300 frames", "[error]"})
        EXPECT_FALSE(r.Has(never)) << never << "\n" << r.output;
    // The preferences of that frame and of the quit handler were saved; the log writer drained.
    const std::string prefs = jextest::ReadFile(fs::path(data()) / ".engine/prefs.json");
    // The first key is set just before os.exit and the second inside the quit handler; finding
    // both in the file shows that saving came after the handler.
    EXPECT_NE(prefs.find("exit.frame"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("quit.handler"), std::string::npos) << prefs;
    std::string log;
    // All files in the folder are joined, so the test does not depend on how the log file is
    // named.
    for (auto& e : fs::directory_iterator(fs::path(data()) / "log")) log += jextest::ReadFile(e.path());
    EXPECT_NE(log.find(" [INFO]: "), std::string::npos) << log;
    EXPECT_NE(log.find("leaving at frame 5"), std::string::npos) << log;
}

// The scripts restart the game once: every object goes, every bundle but the start screen's is
// unloaded, and the start runs again with a new Lua state and a fresh persistent root, whose lines
// reach the on-screen log again.
TEST_F(Jexhost, TheScriptsRestartTheGameOnceAndItStartsAfresh) {
    // The file restarted.txt carries state across the restart. The first run does not find it,
    // writes the root's instance id into it and releases all assets; the second finds it, compares
    // the ids and quits. The global marker is set in the first run and has to read nil in the
    // second, which shows that the Lua state is new.
    MakePackage(Scripts("src", {{"main.lua", R"(
        local second = FileUtil.CheckFileExist("restarted.txt")
        local root = JexSingleton.SingletonObject:GetInstanceID()
        JexDebug.Log("main: run", second and 2 or 1, "marker", tostring(marker), "IsDestroy",
                     JexSingleton.IsDestroy)
        marker = "set by this state"
        local init = AssetBundleManager.Initialize()
        local frames = 0
        JexLuaManager.Instance.updateFn = function()
            frames = frames + 1
            if frames ~= 5 then return end
            JexDebug.Log("main: manifest", tostring(init:IsDone()), init.error)
            local boot = AssetBundleManager.GetLoadedAssetBundle("bootstrap/bootstrap.u3d")
            if not second then
                AssetBundleManager.LoadAtlas("bootstrap/bootstrap.u3d")
                AssetBundleManager.LoadAtlas("ui.u3d")
                JexDebug.Log("main: common", AssetBundleManager.GetLoadedAssetBundle("common.u3d").m_ReferencedCount)
                FileUtil.WriteBytesFile("restarted.txt", tostring(root))
                AssetBundleManager.ReleaseAllAssets()
            else
                local before = FileUtil.ReadBytesFile("restarted.txt")
                JexDebug.Log("main: same root", tostring(before == tostring(root)), "bootstrap open",
                             tostring(boot ~= nil), "ui open",
                             tostring(AssetBundleManager.GetLoadedAssetBundle("ui.u3d") ~= nil))
                Engine.Application.Quit()
            end
        end
    )"}}));
    // Two bundles of the game's own beside the sample's, one depending on the other, in one manifest.
    fs::path bundles = dir.path() / "bundles";
    jextest::WriteFile(bundles / "hello.txt", "hello");
    const std::string asset = R"([{"name": "hello", "kind": "text", "file": "hello.txt"}])";
    const fs::path platform = fs::path(pkg()) / "assets/android";
    // This manifest replaces the package's own, so it must list the sample's bundles as well as
    // the two added here.
    Args manifest = {JEXPACK_PATH, "manifest", "--out", (platform / "android").string()};
    for (auto& e : fs::directory_iterator(JEX_SAMPLE_DIR "/bundles"))
        manifest.insert(manifest.end(), {"--desc", (e.path() / "bundle.json").string()});
    // ui.u3d depends on common.u3d, so loading ui alone has to leave one reference on common, the
    // 1 expected below.
    for (auto [name, deps] : {std::pair{"ui.u3d", R"(["common.u3d"])"}, std::pair{"common.u3d", "[]"}}) {
        std::string file = (bundles / (std::string(name) + ".json")).string();
        jextest::WriteFile(file, std::string(R"({"name": ")") + name + R"(", "dependencies": )" + deps +
                                     R"(, "assets": )" + asset + "}");
        auto r = Spawn({JEXPACK_PATH, "bundle", "--desc", file, "--out", (platform / name).string()});
        ASSERT_EQ(r.code, 0) << r.output;
        manifest.insert(manifest.end(), {"--desc", file});
    }
    // Runs last, once the loop has added both descriptions to the arguments.
    auto m = Spawn(manifest);
    ASSERT_EQ(m.code, 0) << m.output;

    // 400 steps of 0.02 s give 8 s of game time, to hold two complete starts and five script
    // frames after each.
    auto r = RunHost({"--package", pkg(), "--data", data(), "--frames", "400", "--dt", "0.02"});
    EXPECT_EQ(r.code, 0) << r.output;
    for (const char* want :
         {"[screen] main: run, 1, marker, nil, IsDestroy, False", "[screen] main: common, 1",
          "mSingletonObj OnDestroy", "[screen] main: run, 2, marker, nil, IsDestroy, False",
          "[screen] main: manifest, true, ",
          "[screen] main: same root, false, bootstrap open, true, ui open, false"})
        EXPECT_TRUE(r.Has(want)) << want << "\n" << r.output;
    // Each start took the whole road again, fetch and hand-over, and bound a new state.
    std::size_t roads = 0;
    // The search resumes one character after each hit, so every hand-over is counted once.
    for (std::size_t at = r.output.find("start-up road: direct hand-over"); at != std::string::npos;
         at = r.output.find("start-up road: direct hand-over", at + 1))
        ++roads;
    EXPECT_EQ(roads, 2u) << r.output;
    // find gives its largest value for a text that is absent, which could let a comparison pass;
    // the presence checks above rule that out.
    EXPECT_LT(r.output.find("[screen] main: run, 1"), r.output.find("mSingletonObj OnDestroy"));
    EXPECT_LT(r.output.find("mSingletonObj OnDestroy"), r.output.find("[screen] main: run, 2"));
    EXPECT_FALSE(r.Has("[error]")) << r.output;
}

// --network sets the engine's reachability and the simulated phone's Wi-Fi together; the phone
// downloads a package over simulated time.
TEST_F(Jexhost, TheNetworkAndTheSimulatedPhoneTellOneStory) {
    // The script prints Wi-Fi as seen by the engine and by the phone side by side, starts a
    // download and then reports only the first progress value and 100, at which it quits.
    MakePackage(Scripts("src", {{"main.lua", R"LUA(
local native = NativeManager.Instance
JexDebug.Log("net", tostring(GameUtil.isWifi), tostring(native:isWifi()))
native:DownloadAPK("http://cdn.example.com/game_1800.apk", "85.0M")
local last = -1
JexLuaManager.Instance.updateFn = function()
    local p = native:GetDownloadApkProgress()
    if p ~= last then
        if last < 0 or p == 100 then JexDebug.Log("progress", p) end
        last = p
    end
    if p == 100 then Engine.Application.Quit() end
end
)LUA"}}));
    // 120 steps of 0.01 s are 1.2 s, shorter than the 2.5 s the download takes, so these runs end
    // at the frame limit and check only the reported network.
    for (auto [network, wifi] : {std::pair{"carrier", "false"}, {"none", "false"}, {"wifi", "true"}}) {
        SCOPED_TRACE(network);
        auto r = RunHost(
            {"--package", pkg(), "--data", data(), "--network", network, "--dt", "0.01", "--frames", "120"});
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_TRUE(r.Has(std::string("[screen] net, ") + wifi + ", " + wifi)) << r.output;
    }
    // The whole download: half a second of preparing, then two seconds to 100 %.
    auto r = RunHost({"--package", pkg(), "--data", data(), "--dt", "0.1", "--seconds", "20"});
    // The 20 s are a ceiling of 200 steps; the quit line checked at the end shows that the
    // download reached 100 before it.
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(r.Has("[screen] net, true, true")) << r.output;  // wifi by default
    EXPECT_TRUE(
        r.Has("phone: downloading the application package http://cdn.example.com/game_1800.apk (85.0M)"))
        << r.output;
    // The newline pins the whole value, so that a first report such as 0.5 would not pass for 0.
    EXPECT_TRUE(r.Has("[screen] progress, 0\n")) << r.output;
    EXPECT_TRUE(r.Has("[screen] progress, 100")) << r.output;
    EXPECT_TRUE(r.Has("the application quit")) << r.output;
}
