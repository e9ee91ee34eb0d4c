#include "script/JexLuaManager.h"

#include <stdexcept>

#include "foundation/PathUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/WebRequest.h"
#include "platform/lua/Binding.h"
#include "platform/lua/EngineBindings.h"
#include "script/BindCustom.h"
#include "script/JexSingleton.h"
#include "script/KeyVData.h"

namespace jex {

JEX_DEFINE_COMPONENT(JexLuaManager, engine::Component, "JexLuaManager", nullptr)

namespace {
// States that were still running a call when the process ended (a script's os.exit): left open, as
// nothing returns to them, and listed here so that they count as reachable, not leaked.
std::vector<jexlua::LuaServer*>* g_leftOpen = nullptr;

void LeaveOpen(std::unique_ptr<jexlua::LuaServer>& server) {
    if (!g_leftOpen) g_leftOpen = new std::vector<jexlua::LuaServer*>;
    g_leftOpen->push_back(server.release());
}

struct LuaHost {
    ScriptCache cache;
    // Outlives the manager: a restart destroys the manager, and the state closes only when the next
    // one starts (then every native reference into it reads as null).
    std::unique_ptr<jexlua::LuaServer> server;
    // Earlier states that were running a call when the next one started (a script of the old game
    // calling Init): each closes in the first frame that finds it idle.
    std::vector<std::unique_ptr<jexlua::LuaServer>> closing;

    ~LuaHost() {
        if (server && server->busy()) LeaveOpen(server);
        for (auto& s : closing)
            if (s->busy()) LeaveOpen(s);
    }
};
LuaHost& Host() {
    static LuaHost h;
    return h;
}
engine::Event<> g_mainHasRun;

const bool g_reset = engine::RegisterStaticReset([] {
    g_mainHasRun.Clear();
    Host().server.reset();
    Host().closing.clear();
    Host().cache.clear();
});

void CloseIdleStates() {
    auto& closing = Host().closing;
    std::vector<std::unique_ptr<jexlua::LuaServer>> idle;
    for (auto& s : closing)
        if (!s->busy()) idle.push_back(std::move(s));
    std::erase(closing, nullptr);
    idle.clear();  // closes them
    if (!closing.empty()) engine::Engine::Post(&CloseIdleStates);
}

// Closes a state that is no longer the current one, at once when no call into it is under way,
// else once none is: closing it under a running call would free the stack that call returns to.
void Retire(std::unique_ptr<jexlua::LuaServer> server) {
    if (!server) return;
    if (!server->busy()) {
        server.reset();
        return;
    }
    Host().closing.push_back(std::move(server));
    engine::Engine::Post(&CloseIdleStates);
}

constexpr const char* kBundleName = "lua.u3d";

// The file a bundle address names, as the user finds it: the data folder's copy or the package's.
std::string FileOf(const std::string& url) {
    if (auto packaged = engine::ResolvePackagePath(url)) return *packaged;
    constexpr std::string_view kFile = "file://";
    return url.starts_with(kFile) ? url.substr(kFile.size()) : url;
}
}  // namespace

JexLuaManager* JexLuaManager::Instance() {
    return JexSingleton::GetSingleTon<JexLuaManager>();
}

bool JexLuaManager::HostReady() {
    JexLuaManager* m = JexSingleton::FindSingleTon<JexLuaManager>();
    return m && m->isReady();
}

engine::Event<>& JexLuaManager::MainHasRun() {
    return g_mainHasRun;
}

ScriptCache& JexLuaManager::luacache() {
    return Host().cache;
}
jexlua::LuaServer* JexLuaManager::lua() {
    return Host().server.get();
}

const std::vector<std::uint8_t>* JexLuaManager::Loader(const std::string& fn) {
    auto& cache = Host().cache;
    auto it = cache.find(ModuleKey(fn));
    return it == cache.end() ? nullptr : &it->second;
}

void JexLuaManager::Init(std::function<void(int)> tick) {
    m_tick = std::move(tick);
    if (m_isReady) {
        LoadBundle();
        return;
    }
    if (state_ == LoadState::Binding || state_ == LoadState::Loading) {
        engine::Log::Warning("JexLuaManager.Init: the Lua state is still starting; this call is ignored",
                             sceneObject());
        return;
    }
    StartState();
}

void JexLuaManager::StartState() {
    jexlua::SetModuleLoader(&JexLuaManager::Loader);
    auto& host = Host();
    host.cache.clear();
    Retire(std::move(host.server));  // the previous game's state closes here, or once it is idle
    host.server = std::make_unique<jexlua::LuaServer>();
    state_ = LoadState::Binding;
    failure_.clear();

    jexlua::BindOptions options;
    options.lists = {&BindCustom::GetBindList, &jexlua::EngineBindList, &jexlua::EngineUIBindList};
    engine::Ref<JexLuaManager> self(this);
    options.progress = [self](int p) {
        if (self && self->m_tick) self->m_tick(p);
    };
    options.completed = [self] {
        if (!self) return;
        self->LoadBundle();
        self->m_tick = nullptr;
    };
    host.server->Start(*this, std::move(options));
}

void JexLuaManager::LoadBundle() {
    if (loading_ && !loading_->done) StopRoutine(loading_);
    if (!m_isReady) state_ = LoadState::Loading;
    loading_ = StartRoutine(LoadRoutine(), "JexLuaManager.LoadBundle");
}

void JexLuaManager::Fail(const std::string& reason) {
    failure_ = reason;
    engine::Log::Error(reason, sceneObject());
    if (!m_isReady) state_ = LoadState::Failed;
}

engine::Routine JexLuaManager::LoadRoutine() {
    const std::string url = PathUtil::GetAssetFullPath(kBundleName);
    // A copy in the data folder is read instead of the package's; a stale one fails there.
    const std::string bundle =
        "The script bundle " + FileOf(url) +
        (engine::ResolvePackagePath(url) ? "" : " (the data folder's copy, read before the package's)");
    auto request = engine::WebRequest::Get(url);
    auto op = request->Send();
    co_await op;
    if (request->error()) {
        Fail(bundle + " could not be fetched: " + *request->error());
        co_return;
    }
    const std::string keyFile =
        engine::Application::dataPath() + "/resources/" + KeyVData::kResourceName + ".json";
    // Indexed aside and swapped in whole, so a bundle that fails to open leaves the scripts in place.
    ScriptCache fresh;
    try {
        const KeyVData* keys = nullptr;
        try {
            keys = KeyVData::Instance();
        } catch (const std::exception& e) {
            throw std::runtime_error("the key data " + keyFile + " is unusable: " + e.what());
        }
        if (!keys)
            throw std::runtime_error("the packaged key data \"des\" is missing: no " + keyFile +
                                     " (jexpack scripts --des-out writes it)");
        IndexScriptBundle(request->data(), *keys, fresh);
    } catch (const std::exception& e) {
        Fail(bundle + " could not be opened: " + e.what());
        co_return;
    }
    request->Dispose();
    Host().cache = std::move(fresh);
    m_isReady = true;
    state_ = LoadState::Ready;
    failure_.clear();
    jexlua::CallResult main = TryDoFile("main");  // "Can't find main" is logged there
    if (main.ok()) {
        main_ = MainState::Ran;
    } else if (main.status == jexlua::CallResult::Status::Missing) {
        main_ = MainState::Missing;
        failure_ = bundle + " has no module \"main\" (main.lua in the folder packed)";
    } else if (main.status == jexlua::CallResult::Status::Failed) {
        main_ = MainState::Failed;
        engine::Log::Error(main.error.Describe());
        failure_ = "The module \"main\" failed: " + main.error.message;
    }
    g_mainHasRun.Invoke();
}

jexlua::CallResult JexLuaManager::TryDoFile(const std::string& fn) {
    if (!Host().server) return {};
    return Host().server->TryDoFile(fn);
}

jexlua::LuaRef JexLuaManager::DoFile(const std::string& fn) {
    if (!Host().server) return nullptr;
    return Host().server->DoFile(fn);
}

jexlua::LuaRef JexLuaManager::DoString(const std::string& str) {
    if (str.empty() || !Host().server) return nullptr;
    return Host().server->DoString(str);
}

jexlua::LuaRef JexLuaManager::GetLuaFunction(const std::string& fn) {
    if (!Host().server)
        throw std::logic_error("JexLuaManager.GetLuaFunction: the Lua state has not been started");
    jexlua::LuaRef f = Host().server->Global(fn);
    return f.isFunction() ? f : jexlua::LuaRef();
}

void JexLuaManager::setUpdateFn(jexlua::LuaRef fn) {
    if (jexlua::IsNull(fn)) {  // a destroyed object counts as nil
        m_updateFn = nullptr;
        return;
    }
    if (!fn.isFunction())
        throw std::invalid_argument("JexLuaManager.updateFn takes a function or nil, got " + fn.TypeName());
    m_updateFn = std::move(fn);
}

void JexLuaManager::OnFrame() {
    if (m_updateFn.isNull()) return;
    jexlua::CallResult r = m_updateFn.TryCall();
    if (r.status == jexlua::CallResult::Status::Failed)
        engine::Log::Error("JexLuaManager.updateFn failed: " + r.error.Describe(), sceneObject());
}

void JexLuaManager::OnDestroy() {
    m_isReady = false;
    m_updateFn = nullptr;
}

}  // namespace jex
