// What scripts reach: the registered types under their names, with their members.
#include <gtest/gtest.h>

#include "foundation/FPS.h"
#include "foundation/GameUtil.h"
#include "foundation/JexDebug.h"
#include "foundation/LogWriter.h"
#include "foundation/LoggerHelper.h"
#include "platform/engine/Engine.h"
#include "platform/lua/Binding.h"
#include "script/JexSingleton.h"
#include "tests/script/ScriptHostFixture.h"

using namespace jex;

namespace {
// Runs short Lua chunks in a started script state and compares the text they return with what
// native code registered under each name should give. Each test installs a script bundle holding
// at least a "main" module, starts Lua, and only then takes the state from JexLuaManager. Chunks
// of one test share that state, so a global set by one is still there for the next. Failures are
// read from the TryDoString result, and the log tests look at what the native side recorded.
class ScriptTypes : public jextest::ScriptHostTest {};
}  // namespace

TEST_F(ScriptTypes, MembersAreReachableByName) {
    // "main" has no code; "game.mod" supplies the table that the GetLuaSingleton, Loader and
    // DoFile rows look for. It is reached both as game.mod and as game/mod.
    InstallScripts({{"main", ""}, {"game.mod", "return {hello = 'world'}"}});
    StartLua();
    auto* L = JexLuaManager::lua();
    // Each chunk returns a string; the table says what it must be.
    const std::pair<const char*, std::string> cases[] = {
        {"return GameUtil.md5('')", "d41d8cd98f00b204e9800998ecf8427e"},
        {"return GameUtil.Base64Decode(GameUtil.Base64Encode('\xe4\xb8\xad\xe6\x96\x87'))",
         "\xe4\xb8\xad\xe6\x96\x87"},
        {"return tostring(GameUtil.HideLayer + GameUtil.UILayer)", "13"},
        {"GameUtil.loginServerPort = 9000; return tostring(GameUtil.loginServerPort)", "9000"},
        {"GameUtil.isBattleDebug = true; return tostring(GameUtil.isBattleDebug)", "false"},
        {"return tostring(GameUtil.IsMobileInput) .. GameUtil.CurrentPlatform", "trueAndroid"},
        {"return PathUtil.GetRemoteAssetPath('res_2.zip')", "android1705/res_2.zip"},
        {"local p, s = PathUtil.GetAssetBundleFilePathEx('ui.u3d'); return tostring(s)", "true"},
        {"local ok, e = pcall(PathUtil.GetURLFileSuffix, 'nodot'); return tostring(ok)", "false"},
        {"return CurrentBundleVersion.version .. '/' .. CurrentBundleVersion.versionCode", "1.7.5/1705"},
        {"FileUtil.WriteBytesFile('a/b.bin', 'x\\0y'); return FileUtil.ReadBytesFile('a/b.bin')",
         std::string("x\0y", 3)},
        {"local ok = pcall(FileUtil.WriteBytesFile, '../out.bin', 'x'); return tostring(ok)", "false"},
        {"FileUtil.WriteBytesFile('/voice/1.spx', 'v'); return FileUtil.ReadBytesFile('voice/1.spx')", "v"},
        {"return tostring(FileUtil.CheckFileExist('../out.bin'))", "false"},
        {"return JexSingleton.SingletonObject.name", "_Singleton_"},
        {"return tostring(JexSingleton.IsDestroy)", "false"},
        {"return JexSingleton.GetLuaSingleton('game.mod').hello", "world"},
        {"return tostring(JexLuaManager.Instance.isReady)", "true"},
        {"return tostring(JexLuaManager.Loader('game/mod') ~= nil)", "true"},
        {"return JexLuaManager.Instance:DoFile('game.mod').hello", "world"},
        {"return tostring(JexLuaManager.Instance:DoString(nil))", "nil"},
        {"local o = Engine.SceneObject('made'); return JexSingleton.SingletonObject.transform.parent == nil "
         "and o.name",
         "made"},
        {"local c = GameUtil.AddComponent(Engine.SceneObject('x'), 'JexLuaCoroutine'); return tostring(c ~= "
         "nil)",
         "true"},
        {"local ok, e = pcall(GameUtil.AddComponent, Engine.SceneObject('x'), 'NoSuchType'); return "
         "tostring(ok)",
         "false"},
        {"return tostring(GameUtil.GetType('ScriptBehaviour') == ScriptBehaviour)", "true"},
        {"return tostring(IsNull(GameUtil.Instantiate(nil)))", "true"},
        {"local v = Engine.Vector3(1, 2, 3) + Engine.Vector3(1, 1, 1); return tostring(v.z)", "4.0"},
        {"return ScriptBehaviourBase.FormatException('m', 'src.lua:3: ')", "m\nLua (at src.lua:3)"},
        {"return tostring(ScriptBehaviourMethod.on_image_post_process)", "21"},
        {"return tostring(JexLib.Log.LoggerHelper.CurrentLogLevels)", "63"},
        {"return tostring(JexGameManager.Instance ~= nil)", "true"},
        {"return tostring(FPS.Instance ~= nil) .. FPS.gameFPS", "true"},
        {"JexDebug.Log(1, 'a', nil, true); return 'logged'", "logged"},
        {"return tostring(Engine.Time.frameCount > 0)", "true"},
    };
    // Rows run from top to bottom in one state. A chunk that raises an error ends the test at the
    // ASSERT, while a wrong value is only recorded and the remaining rows still run.
    for (auto& [code, want] : cases) {
        auto r = L->TryDoString(code);
        ASSERT_TRUE(r.ok()) << code << ": " << r.error.Describe();
        // The comparison is on std::string so that a zero byte counts: the a/b.bin row must give
        // back all three bytes of "x\0y", where a C string would end after "x".
        EXPECT_EQ(r.value.As<std::string>(), want) << code;
    }
    // Calling back() on an empty vector is undefined, so this has to be a fatal check.
    ASSERT_FALSE(JexDebug::mLines().empty());
    // This is the line of the JexDebug.Log row: its arguments 1, 'a', nil, true are joined with ",
    // ", nil as null and true as True. A row placed after it that also writes to mLines would
    // break this check.
    EXPECT_EQ(JexDebug::mLines().back(), "1, a, null, True");
}

TEST_F(ScriptTypes, NativeErrorsReachTheScriptAndDestroyedObjectsReadNil) {
    InstallScripts({{"main", ""}});
    StartLua();
    auto* L = JexLuaManager::lua();
    // '###' is not Base-64, so the native function fails. The failure must arrive as an
    // unsuccessful result carrying the native message, not escape into the test.
    auto r = L->TryDoString("return GameUtil.Base64Decode('###')");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.message.find("Base-64"), std::string::npos) << r.error.message;

    // held is a global, so the script keeps its reference after the chunk ends and after the
    // native object is gone.
    L->DoString("held = Engine.SceneObject('doomed')");
    // Destroys at once, without a frame step, so the next chunk already sees the dead object.
    engine::DestroyImmediate(engine::SceneObject::Find("/doomed"));
    EXPECT_EQ(L->DoString("return tostring(IsNull(held))").As<std::string>(), "true");
    // The message must speak of a destroyed object, which tells this case apart from Lua's own
    // error for indexing a plain nil.
    auto use = L->TryDoString("return held.name");
    ASSERT_FALSE(use.ok());
    EXPECT_NE(use.error.message.find("destroyed"), std::string::npos) << use.error.message;
    // A lookup that finds no object reaches Lua as nil.
    EXPECT_EQ(L->DoString("return tostring(Engine.SceneObject.Find('/doomed'))").As<std::string>(), "nil");
}

TEST_F(ScriptTypes, LoggerNamesTheScriptCaller) {
    InstallScripts({{"main", ""},
                    {"game.talker",
                     "local t = {}\nfunction t.speak() JexLib.Log.LoggerHelper.Info('hi') end\nreturn t"}});
    StartLua();
    auto* L = JexLuaManager::lua();
    // The module is required with a dot, but the log line below names it with a slash, followed by
    // the function that called the logger.
    L->DoString("require('game.talker').speak()");
    // Flushed first so that the line is in the file before the directory is read.
    JexLib::Log::LoggerHelper::mLogWriter().Flush();
    std::string text;
    // The log file's name is not assumed: the text of every file in the folder is joined and
    // searched.
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(persistent()) / "log"))
        text += jextest::ReadFile(e.path());
    EXPECT_NE(text.find(" [INFO]: game/talker.speak(): hi"), std::string::npos) << text;
}

TEST_F(ScriptTypes, ANilArgumentGetsWhatTheMemberGivesForNull) {
    InstallScripts({{"main", ""}});
    StartLua();
    auto* L = JexLuaManager::lua();
    // o is a global used by the rows below. Its coroutine component gives GetComponent something
    // to find and RemoveComponent something it must leave alone.
    L->DoString("o = Engine.SceneObject('holder'); o:AddComponent('JexLuaCoroutine')");
    const std::pair<const char*, const char*> cases[] = {
        {"return tostring(GameUtil.GetType(nil))", "nil"},
        {"return tostring(GameUtil.GetType(''))", "nil"},
        {"return tostring(GameUtil.GetComponent(o, nil))", "nil"},
        {"return tostring(GameUtil.GetComponent(o, GameUtil.GetType('NoSuchType')))", "nil"},
        {"return tostring(GameUtil.GetComponent(o, GameUtil.GetType('JexLuaCoroutine')) ~= nil)", "true"},
        {"return tostring(GameUtil.GetComponent(nil, nil))", "nil"},
        {"return tostring(GameUtil.FindInParents(o, nil))", "nil"},
        {"return tostring(GameUtil.FindInParents(o, GameUtil.GetType('NoSuchType')))", "nil"},
        {"GameUtil.RemoveComponent(o, nil); return 'nothing removed'", "nothing removed"},
        {"return tostring(GameUtil.AddComponent(nil, nil))", "nil"},
        {"return '[' .. PathUtil.GetKeyURLFileName(nil) .. ']'", "[]"},
        {"return '[' .. PathUtil.GetURLFileSuffix(nil) .. ']'", "[]"},
        {"return ScriptBehaviourBase.FormatException('m', nil)", "m\nLua (at <no source>)"},
    };
    for (auto& [code, want] : cases) {
        auto r = L->TryDoString(code);
        // A nil argument must not raise an error in these rows; each member has a quiet answer,
        // such as nil or an empty text.
        ASSERT_TRUE(r.ok()) << code << ": " << r.error.Describe();
        EXPECT_EQ(r.value.As<std::string>(), want) << code;
    }
    // An object with a type that is none is still an error, as an unknown type name is.
    auto r = L->TryDoString("GameUtil.AddComponent(o, nil)");
    // The row AddComponent(nil, nil) gives nil, but with a real object the missing type is an
    // error, and the message names the member.
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.message.find("GameUtil.AddComponent"), std::string::npos) << r.error.message;
    // Neither RemoveComponent(o, nil) nor the failed AddComponent may have taken the existing
    // component away.
    EXPECT_EQ(L->DoString("return tostring(o:GetComponent('JexLuaCoroutine') ~= nil)").As<std::string>(),
              "true");
}
