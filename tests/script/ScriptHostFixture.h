#pragma once
// Script host tests: an engine with a package that holds an encrypted script bundle made the way
// jexpack makes it, and a started Lua manager.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/AssetBundleWriter.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/Binding.h"
#include "script/CryptographHelper.h"
#include "script/JexLuaManager.h"
#include "script/KeyVData.h"
#include "script/ScriptBehaviourBase.h"
#include "tests/support/TestEngine.h"

namespace jextest {

class ScriptHostTest : public EngineTest {
  protected:
    // module path ("game/LuaGameManager") -> Lua source; written as <package>/assets/android/lua.u3d
    // with the matching "des" resource.
    void InstallScripts(const std::vector<std::pair<std::string, std::string>>& scripts) {
        engine::AssetBundleWriter w("lua", engine::ZipWriter::Compression::Store);
        for (auto& [path, code] : scripts) w.AddText(jex::ModuleKey(path), code);
        auto plain = w.Finish();
        jex::KeyVData keys;
        keys.KEY.assign(32, 7);
        keys.IV.assign(16, 9);
        keys.version = "test";
        auto sealed = jex::CryptographHelper::Encrypt(plain, keys.KEY, keys.IV);
        WriteFile(std::filesystem::path(package()) / "assets/android/lua.u3d",
                  std::string(sealed.begin(), sealed.end()));
        WriteFile(std::filesystem::path(package()) / "resources/des.json", keys.ToJson().dump());
        WriteFile(std::filesystem::path(package()) / "resources/lua3rdmeta.txt", "lpeg\nprotobuf.c\n");
    }

    // Starts the state and waits until the manager is ready or has failed.
    jex::JexLuaManager* StartLua(std::function<void(int)> tick = nullptr) {
        auto* m = jex::JexLuaManager::Instance();
        m->Init(std::move(tick));
        StepUntil([&] {
            auto s = m->loadState();
            return s == jex::JexLuaManager::LoadState::Ready || s == jex::JexLuaManager::LoadState::Failed;
        });
        return m;
    }

    // A global of the running state, as a string ("" when missing).
    static std::string Global(const std::string& name) {
        auto* s = jex::JexLuaManager::lua();
        if (!s) return "";
        auto v = s->Global(name);
        return v.isNull() ? "" : v.ToString();
    }

    // The elements of the global sequence `name` as strings.
    static std::vector<std::string> GlobalList(const std::string& name) {
        std::vector<std::string> out;
        auto list = jex::JexLuaManager::lua()->Global(name);
        for (std::size_t i = 1; i <= list.Length(); ++i)
            out.push_back(list.RawGet(static_cast<lua_Integer>(i)).ToString());
        return out;
    }
    // What the scripts appended to the global list `events` so far; the list starts empty again.
    static std::vector<std::string> TakeEvents() {
        auto out = GlobalList("events");
        jex::JexLuaManager::lua()->DoString("events = {}");
        return out;
    }

    // A ScriptBehaviour running `module` on a new object, loaded as a template's would be: named
    // before its creation handler runs.
    static jex::ScriptBehaviour* MakeScripted(const char* module, const char* name = "obj") {
        auto* o = engine::SceneObject::Create(name);
        o->SetActive(false);
        auto* s = o->AddComponent<jex::ScriptBehaviour>();
        s->SetLuaClassName(module);
        o->SetActive(true);
        return s;
    }
};

}  // namespace jextest
