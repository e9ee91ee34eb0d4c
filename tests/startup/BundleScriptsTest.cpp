// The manager, its records and operations and the pool as scripts use them: class-style modules that
// require each other, operations the scripts drive themselves, routines that wait on operations, and
// errors that reach the calling script.
#include <gtest/gtest.h>

#include "platform/engine/SceneManager.h"
#include "platform/engine/StaticReset.h"
#include "script/JexGameManager.h"
#include "script/Providers.h"
#include "tests/script/ScriptHostFixture.h"
#include "tests/startup/BundleFixture.h"

using engine::LogType;
using jex::JexLuaManager;
using Manager = jex::AssetBundleManager;

namespace {
// A helper module of waits, and a class-style level loader that uses it.
const char* kWaits = R"(
local waits = {}
function waits.after(op, f)
    local co = GameUtil.GetComponent(Engine.SceneObject.Find("/co"), "JexLuaCoroutine")
    co:ExecuteWhen(op, f, op)
end
return waits
)";

// `Update()` returns true while an operation still wants updates, so `step` acts on the first
// false: it notes the start, hands the operation to the coroutine wait and drops its own
// reference. The closure keeps the operation alive until "done" is noted. `events` is the global
// table that the main script creates.
const char* kLevels = R"(
local waits = require "game.util.waits"
local Levels = {}
Levels.__index = Levels
function Levels.new(bundle) return setmetatable({bundle = bundle}, Levels) end
function Levels:note(text) events[#events + 1] = text end
-- An operation of the script's own, driven by hand each frame: it never enters the manager's list.
function Levels:drive(level)
    self.op = AssetBundleLoadLevelOperation(self.bundle, level)
    self:note("made: " .. tostring(self.op:Update()) .. " " .. tostring(self.op.Current) .. " " .. self.op.progress)
end
function Levels:step()
    if self.op and not self.op:Update() then
        self:note("started " .. self.op.m_LevelName)
        waits.after(self.op, function(op) self:note("done " .. tostring(op:IsDone()) .. " " .. op.progress) end)
        self.op = nil
    end
end
return Levels
)";
}  // namespace

// Puts the bundle helpers on top of the script host's fixture, so one test can write bundles to
// disk and run Lua against the manager that opens them.
class BundleScripts : public jextest::BundleTestOf<jextest::ScriptHostTest> {
  protected:
    // The scripts are installed before Lua starts, and `main` must be among them: `Levels:note`
    // appends to the `events` table it defines.
    void SetUp() override {
        BundleTestOf::SetUp();
        InstallScripts({{"main", "events = {}"}, {"game/util/waits", kWaits}, {"game/levels", kLevels}});
        StartLua();
        // Kept, as the game keeps its coroutine runner: level loads replace the scene.
        engine::SceneObject* co = engine::SceneObject::Create("co");
        // `waits.after` looks this component up by the path "/co" and its class name, so the
        // object's name and place at the root matter.
        co->AddComponent<jex::JexLuaCoroutine>();
        co->DontDestroyOnLoad();
        // The scene "town" comes from this builder, since the test that loads it writes its bundle
        // without naming a scene asset.
        engine::SceneManager::RegisterBuilder("town", [] { engine::SceneObject::Create("townhall"); });
    }
    // Gives a chunk's result or its failure as one string, so both can be compared the same way.
    // The chunk name "=test" is why expected error texts begin with "error: test:1:".
    static std::string Run(const std::string& code) {
        auto r = JexLuaManager::lua()->TryDoString(code, "=test");
        return r.ok() ? r.value.ToString() : "error: " + r.error.message;
    }
};

// The operation only waits for its bundle and never opens it: it stays idle until the script loads
// town.u3d, then starts the level and is waited on by the coroutine.
TEST_F(BundleScripts, ScriptsDriveTheirOwnOperationsAndWaitOnThem) {
    Bundle("town.u3d");
    JexLuaManager::lua()->DoString(R"(
        local Levels = require "game.levels"
        levels = Levels.new("town.u3d")
        levels:drive("town")
        JexLuaManager.Instance.updateFn = function() levels:step() end
    )");
    // The first update asks for more updates (true), has no `Current`, and progress is a float,
    // hence "0.0".
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"made: true nil 0.0"}));
    EXPECT_TRUE(Manager::inProgressOperations().empty());
    // `levels:step()` runs in these frames too, but `Update()` keeps returning true, so no event
    // is written.
    Step(2);
    EXPECT_TRUE(TakeEvents().empty()) << "the bundle is not open";
    // The script opens the bundle; its operation starts the level's load at its next update.
    EXPECT_EQ(Run("return AssetBundleManager.GetLoadedAssetBundle('town.u3d')"), "nil");
    // This load is synchronous: the bundle is open on return, so the next single step is enough
    // for the operation to start.
    Run("AssetBundleManager.LoadAtlas('town.u3d')");
    Step();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"started town"}));
    Step(2);
    // One "done" and no second "started": `step` cleared `self.op` when it handed the operation
    // over.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"done true 1.0"}));
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "town");
}

// Fields written from Lua must land in the manager's own state, so several steps write in a script
// and check through the C++ side.
TEST_F(BundleScripts, ManagerRecordsAndOperationsReadAndWriteFromScripts) {
    Bundles({"ui.hd.u3d", "ui.sd.u3d"});
    ManifestBundle({{"ui.hd.u3d"}, {"ui.sd.u3d"}});
    // The variants are set straight after `Initialize`, without waiting for its operation. The
    // checks below show that finishing the manifest load leaves them in place.
    JexLuaManager::lua()->DoString(R"(
        init = AssetBundleManager.Initialize()
        AssetBundleManager.ActiveVariants = {"sd", "hd"}
    )");
    // Remapping needs the manifest, so the asset load below has to wait for this operation.
    StepUntil([] { return Run("return init:IsDone()") == "true"; });
    EXPECT_EQ(Run("return init.error"), "");
    EXPECT_EQ(Manager::ActiveVariants(), (std::vector<std::string>{"sd", "hd"}));
    EXPECT_EQ(Run("return #AssetBundleManager.ActiveVariants"), "2");

    // The synchronous road with a remapped name, its record, and a release.
    EXPECT_EQ(Run("return AssetBundleManager.LoadAsset('ui.x.u3d', 'readme', Engine.TextAsset).text"),
              "ui.sd.u3d");
    // "ui.x.u3d" became "ui.sd.u3d" because sd comes first in the active list. The script passed
    // no reference flag, and the load counted one.
    EXPECT_EQ(Count("ui.sd.u3d"), 1);
    // The script raises the count from 1 to 2 and pins the bundle by clearing `needUnload`. Both
    // writes go to the manager's record, not to a copy, as the pin check that follows confirms.
    EXPECT_EQ(Run(R"(
        local r = AssetBundleManager.GetLoadedAssetBundle('ui.sd.u3d')
        r.m_ReferencedCount = r.m_ReferencedCount + 1
        r.needUnload = false
        return r.m_AssetBundleName .. " " .. r.m_ReferencedCount .. " " .. tostring(r.m_AssetBundle ~= nil))"),
              "ui.sd.u3d 2 true");
    EXPECT_TRUE(Pinned("ui.sd.u3d"));
    EXPECT_EQ(Run("return AssetBundleManager.UnloadAssetBundle('ui.sd.u3d', true, 'test')"), "true");
    // The release took the count from 2 back to 1, and the pinned bundle stays open.
    EXPECT_EQ(Count("ui.sd.u3d"), 1);

    // Operations made by scripts, with their fields.
    EXPECT_EQ(Run(R"(
        local op = AssetBundleLoadAssetOperationFull('ui.hd.u3d', 'readme', Engine.Object)
        return op.m_AssetBundleName .. " " .. op.m_AssetName .. " " .. op.m_Type .. " " .. tostring(op:Update()))"),
              "ui.hd.u3d readme Engine.Object true");
    // `MoveNext` answers true while there is more to wait for. Nothing has driven this operation
    // yet, so it cannot be done.
    EXPECT_EQ(Run("return AssetBundleLoadManifestOperation('android', 'AssetBundleManifest', "
                  "'Engine.AssetBundleManifest'):MoveNext()"),
              "true");
    // A record can be built without a bundle. `Dispose` then has nothing to unload, and the name
    // is still readable afterwards.
    EXPECT_EQ(Run("local r = LoadedAssetBundle(nil, 'mine.u3d', true); r:Dispose(true); return "
                  "r.m_AssetBundleName"),
              "mine.u3d");

    // A failed asynchronous load as scripts see it.
    JexLuaManager::lua()->DoString(
        "bad = AssetBundleManager.LoadAssetAsync('../up.u3d', 'a', Engine.Object)");
    // The refused name raises no Lua error at the call. The script gets an operation, and the
    // failure shows on it after a step.
    Step();
    EXPECT_EQ(Run("return tostring(bad:IsDone()) .. ' ' .. bad.error"),
              "true Failed downloading bundle ../up.u3d from ../up.u3d is not a valid asset bundle.");
}

// Wrong arguments raise an error in the calling script, whereas asking for something that is not
// there returns nil.
TEST_F(BundleScripts, BadArgumentsAndThePoolFromScripts) {
    // Overloads are matched by the Lua types of the arguments, so the message lists
    // `Engine.Object` as a table.
    EXPECT_EQ(Run("return AssetBundleManager.LoadAsset(nil, 'a', Engine.Object)"),
              "error: test:1: no overload of 'AssetBundleManager.LoadAsset' takes (nil, string, table)");
    EXPECT_EQ(Run("local r = AssetBundleManager.GetLoadedAssetBundle('x.u3d'); return tostring(r)"), "nil");
    // Only the beginning of the message is compared, so its remaining words may change without
    // breaking this check.
    EXPECT_NE(
        Run("return LoadedAssetBundle(Engine.SceneObject('x'), 'a', true)")
            .find("bad argument 'assetBundle' to 'LoadedAssetBundle' (nil (a bundle belongs to the record"),
        std::string::npos);
    // Layer 5 becomes 8 while the object is parked and is 5 again after the second spawn, which
    // returns the same object. The limit of -1 is ignored, so `MaxCount` stays 16, and a spawn
    // from a missing bundle gives nil.
    EXPECT_EQ(Run(R"(
        local o = ObjectPool.Spawn()
        o.layer = 5
        ObjectPool.Recycle(o)
        local parked = o.layer
        local again = ObjectPool.Spawn()
        ObjectPool.SetPoolMaxCount(-1)
        return tostring(again == o) .. " " .. parked .. " " .. again.layer .. " " .. ObjectPool.MaxCount ..
            " " .. tostring(ObjectPool.IsValid()) .. " " .. tostring(ObjectPool.Spawn('none.u3d', 'x')))"),
              "true 8 5 16 true nil");
}

// The shader sits between the two texts on purpose. `ipairs` stops at the first nil, so its entry
// has to be false; with nil the loop would end after "login" and the result would be "1 0" instead
// of "2 1".
TEST_F(BundleScripts, SchemaBundlesLoadThroughTheManagerForThePacketHelpers) {
    // A schema bundle as the game ships it: protocol texts with a shader asset between them.
    BundleOf("proto.sd.u3d", {{"login", engine::AssetKind::Text, "message Login {}"},
                              {"ui", engine::AssetKind::Shader, "{}"},
                              {"chat", engine::AssetKind::Text, "message Chat {}"}});
    // The hd variant exists and is listed first in the manifest, so it would win if the active
    // list were ignored. Reading the Login and Chat texts therefore proves that sd was chosen.
    Bundle("proto.hd.u3d");
    ManifestBundle({{"proto.hd.u3d"}, {"proto.sd.u3d"}});
    JexLuaManager::lua()->DoString(R"(
        Schemas = {}
        Schemas.__index = Schemas
        function Schemas.load(bundle)
            local self = setmetatable({texts = {}, others = 0}, Schemas)
            local all = PacketUtil.GetAllProtoBytes(bundle)
            if all == nil then return nil end
            for _, bytes in ipairs(all) do
                if bytes then self.texts[#self.texts + 1] = bytes else self.others = self.others + 1 end
            end
            return self
        end
        function Schemas:describe() return #self.texts .. " " .. self.others .. " " .. table.concat(self.texts, ";") end
        init = AssetBundleManager.Initialize()
        AssetBundleManager.ActiveVariants = {"sd"}
    )");
    StepUntil([] { return Run("return init:IsDone()") == "true"; });

    // The variant is remapped, every asset has its entry, and the load holds a reference.
    EXPECT_EQ(Run("return Schemas.load('proto.x.u3d'):describe()"), "2 1 message Login {};message Chat {}");
    EXPECT_EQ(Count("proto.sd.u3d"), 1);
    // A missing bundle gives nil for the whole list, which differs from a list whose entries are
    // false.
    EXPECT_EQ(Run("return Schemas.load('missing.u3d')"), "nil");

    // A test's own loader is put back to the manager's by a static reset.
    jex::providers::LoadAssetBundle() = nullptr;
    // The provider function hands out the slot itself, so the null assigned above stays in effect
    // until something refills it.
    engine::ResetStatics();
    EXPECT_TRUE(static_cast<bool>(jex::providers::LoadAssetBundle()));
}
