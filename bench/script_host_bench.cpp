// The script host's two hot paths against the bare work they wrap:
//  - one engine frame with 1,000 script-backed components whose table has on_frame, against a
//    plain loop making the same 1,000 Lua calls (cached function and table, lua_pcall) on the
//    same state;
//  - one engine frame with 1,000 script-backed components whose tables have on_enable and
//    on_disable, 100 of them (every tenth) on_frame as well, against the 100 plain calls;
//  - decrypting and indexing a 4 MB script bundle, against one OpenSSL decryption of the same
//    cipher bytes into a buffer made beforehand.
#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include "bench/BestTimes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/engine/Application.h"
#include "platform/engine/AssetBundleWriter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/lua/Binding.h"
#include "script/BindCustom.h"
#include "script/CryptographHelper.h"
#include "script/JexLuaManager.h"
#include "script/KeyVData.h"
#include "script/ScriptBehaviourBase.h"
#include "script/ScriptBundle.h"

namespace {

constexpr int kComponents = 1000;
constexpr double kFrame = 1.0 / 60;

// ---- a running script host ----------------------------------------------------------------------

void WriteFile(const std::filesystem::path& p, const std::string& content) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

jex::KeyVData BenchKeys() {
    jex::KeyVData keys;
    keys.KEY.resize(32);
    keys.IV.resize(16);
    for (std::size_t i = 0; i < keys.KEY.size(); ++i) keys.KEY[i] = static_cast<std::uint8_t>(31 * i + 7);
    for (std::size_t i = 0; i < keys.IV.size(); ++i) keys.IV[i] = static_cast<std::uint8_t>(17 * i + 3);
    keys.version = "bench";
    return keys;
}

// module path -> source, as the encrypted bundle the Lua manager loads.
std::vector<std::uint8_t> SealedBundle(const std::vector<std::pair<std::string, std::string>>& scripts,
                                       const jex::KeyVData& keys) {
    engine::AssetBundleWriter w("lua", engine::ZipWriter::Compression::Store);
    for (auto& [path, code] : scripts) w.AddText(jex::ModuleKey(path), code);
    return jex::CryptographHelper::Encrypt(w.Finish(), keys.KEY, keys.IV);
}

// Fresh engine statics on temporary folders, a package holding the scripts, and a started Lua
// manager; the folders go with the object.
class ScriptHost {
  public:
    explicit ScriptHost(const std::vector<std::pair<std::string, std::string>>& scripts) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "jexbench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
        root_ = tmpl;
        auto persistent = root_ / "data", package = root_ / "package";
        std::filesystem::create_directories(persistent);
        std::filesystem::create_directories(package);
        engine::ResetStatics();
        engine::Application::SetFolders(persistent.string(), package.string());

        jex::KeyVData keys = BenchKeys();
        auto sealed = SealedBundle(scripts, keys);
        WriteFile(package / "assets/android/lua.u3d", std::string(sealed.begin(), sealed.end()));
        WriteFile(package / "resources/des.json", keys.ToJson().dump());

        auto* m = jex::JexLuaManager::Instance();
        m->Init(nullptr);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        using S = jex::JexLuaManager::LoadState;
        while (m->loadState() != S::Ready && m->loadState() != S::Failed) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("Lua did not start");
            engine::Engine::Step(kFrame);
            engine::Engine::WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(1));
        }
        if (!m->isReady()) throw std::runtime_error("Lua failed to start: " + m->failure());
    }
    ~ScriptHost() {
        engine::ResetStatics();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScriptHost(const ScriptHost&) = delete;

    lua_State* L() const { return jex::JexLuaManager::lua()->state(); }

    // n objects (under parent, if given), each with a script-backed component running module(i),
    // started by one frame.
    template <class Module>
    std::vector<jex::ScriptBehaviour*> SpawnEach(int n, Module module, engine::Transform* parent = nullptr) {
        std::vector<jex::ScriptBehaviour*> out;
        out.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            auto* b = engine::SceneObject::Create("c" + std::to_string(i), parent)
                          ->AddComponent<jex::ScriptBehaviour>();
            std::string m = module(i);
            if (b->DoFile(m).isNull()) throw std::runtime_error("module " + m + " gave no table");
            out.push_back(b);
        }
        engine::Engine::Step(kFrame);
        return out;
    }
    std::vector<jex::ScriptBehaviour*> Spawn(int n, const std::string& module) {
        return SpawnEach(n, [&](int) { return module; });
    }

  private:
    std::filesystem::path root_;
};

const char* const kCounter = R"(
local M = {n = 0}
function M:on_frame()
    self.n = self.n + 1
end
return M
)";

// Shown and hidden, as a panel's parts are; with counting, it also counts frames as kCounter does.
std::string ShownModule(bool counting) {
    std::string s = R"(
local M = {n = 0, shown = false}
function M:on_enable()
    self.shown = true
end
function M:on_disable()
    self.shown = false
end
)";
    if (counting) s += "function M:on_frame()\n    self.n = self.n + 1\nend\n";
    return s + "return M\n";
}
constexpr int kEveryTenth = 10;

const char* const kIdle = R"(
local M = {n = 0}
function M:bump()
    self.n = self.n + 1
end
return M
)";

// ---- one frame of 1,000 components ---------------------------------------------------------------

// One host for both frames: each set of components sits under a parent object of its own, and a
// benchmark makes its set the active one before it measures, so that the other set (not live, and
// so in none of the engine's lists) costs its frames nothing.
struct FrameFixture {
    // The components of one frame and, for those with on_frame, the same functions and tables as
    // registry references.
    struct Set {
        engine::SceneObject* parent = nullptr;
        std::vector<jex::ScriptBehaviour*> components;
        std::vector<jex::ScriptBehaviour*> counting;
        std::vector<int> fnRefs, tableRefs;
    };
    std::unique_ptr<ScriptHost> host;
    Set all, tenth;  // every component with on_frame; every tenth with on_frame

    FrameFixture() {
        host = std::make_unique<ScriptHost>(
            std::vector<std::pair<std::string, std::string>>{{"main", ""},
                                                             {"bench.counter", kCounter},
                                                             {"bench.shown", ShownModule(false)},
                                                             {"bench.shown_counter", ShownModule(true)}});
        Fill(all, "all", [](int) { return std::string("bench.counter"); });
        Fill(tenth, "tenth",
             [](int i) { return std::string(i % kEveryTenth == 0 ? "bench.shown_counter" : "bench.shown"); });
    }

    template <class Module>
    void Fill(Set& s, const char* name, Module module) {
        s.parent = engine::SceneObject::Create(name);
        s.components = host->SpawnEach(kComponents, module, s.parent->transform());
        lua_State* L = host->L();
        for (auto* c : s.components) {
            const jexlua::LuaRef& t = c->GetLuaTable();
            jexlua::LuaRef fn = t.RawGet("on_frame");
            if (fn.isNull()) continue;
            s.counting.push_back(c);
            fn.Push(L);
            s.fnRefs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
            t.Push(L);
            s.tableRefs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
        }
        s.parent->SetActive(false);
    }

    // Makes s the live set; the frame after it brings the engine's lists up to date.
    Set& Use(Set& s) {
        for (Set* x : {&all, &tenth}) x->parent->SetActive(x == &s);
        engine::Engine::Step(kFrame);
        return s;
    }

    static long long Count(const Set& s, std::size_t i) {
        return s.counting[i]->GetLuaTable().RawGet("n").As<long long>();
    }
};

FrameFixture& Frame() {
    static FrameFixture f;
    return f;
}

// One engine frame over s, and the same frame's on_frame calls made bare.
void EngineFrame(benchmark::State& state, FrameFixture::Set& which) {
    auto& s = Frame().Use(which);
    long long before = FrameFixture::Count(s, 0);
    long long steps = 0;
    for (auto _ : state) {
        engine::Engine::Step(kFrame);
        ++steps;
    }
    if (FrameFixture::Count(s, 0) != before + steps ||
        FrameFixture::Count(s, s.counting.size() - 1) != FrameFixture::Count(s, 0))
        state.SkipWithError("on_frame did not run once per component and frame");
}

void BareCalls(benchmark::State& state, FrameFixture::Set& s) {
    lua_State* L = Frame().host->L();
    long long before = FrameFixture::Count(s, 0);
    long long rounds = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < s.fnRefs.size(); ++i) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, s.fnRefs[i]);
            lua_rawgeti(L, LUA_REGISTRYINDEX, s.tableRefs[i]);
            if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
                lua_pop(L, 1);
                state.SkipWithError("bare call failed");
                return;
            }
        }
        ++rounds;
    }
    if (FrameFixture::Count(s, 0) != before + rounds) state.SkipWithError("bare calls did not count");
}

void BM_lua_frame_1000_components_engine(benchmark::State& state) {
    EngineFrame(state, Frame().all);
}
void BM_lua_frame_1000_components_bare(benchmark::State& state) {
    BareCalls(state, Frame().all);
}
void BM_lua_frame_1000_components_100_on_frame_engine(benchmark::State& state) {
    EngineFrame(state, Frame().tenth);
}
void BM_lua_frame_1000_components_100_on_frame_bare(benchmark::State& state) {
    BareCalls(state, Frame().tenth);
}

// The components' own call path without the engine around it: where a frame's time goes between
// the Lua calls and the engine's walk over its components.
void BM_lua_frame_1000_components_callmethod(benchmark::State& state) {
    auto& s = Frame().all;
    long long before = FrameFixture::Count(s, 0);
    long long rounds = 0;
    for (auto _ : state) {
        for (auto* c : s.components) c->CallMethod(jex::ScriptBehaviourMethod::on_frame);
        ++rounds;
    }
    if (FrameFixture::Count(s, 0) != before + rounds) state.SkipWithError("CallMethod did not count");
}

// One frame of 1,000 components whose table has no on_frame: the Lua calls it makes (counted
// with a call hook) and its best time over a few batches of frames, the engine's own share of a
// frame.
int g_calls = 0;
void CountCall(lua_State*, lua_Debug*) {
    ++g_calls;
}

struct IdleFrame {
    int calls = 0;
    double seconds = 0;
};

IdleFrame MeasureIdleFrame() {
    ScriptHost host({{"main", ""}, {"bench.idle", kIdle}});
    host.Spawn(kComponents, "bench.idle");
    lua_State* L = host.L();
    IdleFrame r;
    g_calls = 0;
    lua_sethook(L, CountCall, LUA_MASKCALL, 0);
    engine::Engine::Step(kFrame);
    r.calls = g_calls;
    // The hook must see a call that does happen, or the count above proves nothing.
    g_calls = 0;
    jex::JexLuaManager::Instance()->DoString("return 1");
    if (g_calls == 0) r.calls = -1;
    lua_sethook(L, nullptr, 0, 0);
    constexpr int kBatch = 500;
    r.seconds = 1e9;
    for (int batch = 0; batch < 7; ++batch) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) engine::Engine::Step(kFrame);
        std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        r.seconds = std::min(r.seconds, d.count() / kBatch);
    }
    return r;
}

// ---- the script bundle -------------------------------------------------------------------------

constexpr std::size_t kBundleBytes = 4u << 20;
constexpr int kModules = 300;

// Lua-looking text: functions with locals, arithmetic, string keys and calls.
std::string ModuleSource(int index, std::size_t size, std::mt19937& rng) {
    static const char* const words[] = {"player", "enemy", "reward", "panel",  "button", "count",
                                        "level",  "score", "timer",  "config", "item",   "state"};
    std::string s = "-- game/module" + std::to_string(index) + "\nlocal M = {}\n\n";
    int fn = 0;
    while (s.size() < size) {
        const char* a = words[rng() % 12];
        const char* b = words[rng() % 12];
        s += "function M." + std::string(a) + "_" + std::to_string(fn++) + "(self, " + b + ")\n";
        s += "    local " + std::string(a) + " = self." + b + " or {}\n";
        s += "    for i = 1, " + std::to_string(rng() % 50 + 1) + " do\n";
        s += "        " + std::string(a) + "[i] = (" + b + "[i] or 0) + " + std::to_string(rng() % 1000) +
             "\n";
        s += "    end\n";
        s += "    if " + std::string(a) + ".visible then UI.Show(\"" + b + "\", " + a + ") end\n";
        s += "    return " + std::string(a) + "\nend\n\n";
    }
    s += "return M\n";
    return s;
}

struct BundleFixture {
    jex::KeyVData keys = BenchKeys();
    std::vector<std::uint8_t> cipher;
    std::size_t plainSize = 0;
    std::size_t scriptBytes = 0;

    BundleFixture() {
        std::mt19937 rng(42);
        std::vector<std::pair<std::string, std::string>> scripts;
        for (int i = 0; i < kModules; ++i) {
            // Sizes vary around the mean, as a game's modules do.
            std::size_t size = kBundleBytes / kModules / 2 + rng() % (kBundleBytes / kModules);
            scripts.emplace_back("game/module" + std::to_string(i), ModuleSource(i, size, rng));
            scriptBytes += scripts.back().second.size();
        }
        cipher = SealedBundle(scripts, keys);
        plainSize = jex::CryptographHelper::Decrypt(cipher, keys.KEY, keys.IV).size();
    }
};

BundleFixture& Bundle() {
    static BundleFixture f;
    return f;
}

void BM_script_bundle_decrypt_project(benchmark::State& state) {
    auto& f = Bundle();
    for (auto _ : state) {
        jex::ScriptCache cache;
        jex::IndexScriptBundle(f.cipher, f.keys, cache);
        if (cache.size() != kModules) {
            state.SkipWithError("wrong module count");
            return;
        }
        benchmark::DoNotOptimize(cache);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.cipher.size()));
}

void BM_script_bundle_decrypt_bare(benchmark::State& state) {
    auto& f = Bundle();
    std::vector<std::uint8_t> out(f.cipher.size() + 16);
    for (auto _ : state) {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int n = 0, last = 0;
        bool ok =
            ctx &&
            EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, f.keys.KEY.data(), f.keys.IV.data()) == 1 &&
            EVP_DecryptUpdate(ctx, out.data(), &n, f.cipher.data(), static_cast<int>(f.cipher.size())) == 1 &&
            EVP_DecryptFinal_ex(ctx, out.data() + n, &last) == 1;
        EVP_CIPHER_CTX_free(ctx);
        if (!ok || static_cast<std::size_t>(n + last) != f.plainSize) {
            state.SkipWithError("decryption failed");
            return;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.cipher.size()));
}

// Interleaving the two sides' repetitions (see main) and keeping each one's best time keeps another
// process's load from deciding the ratio.
#define JEX_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.1)
JEX_BENCH(BM_lua_frame_1000_components_bare);
JEX_BENCH(BM_lua_frame_1000_components_engine);
JEX_BENCH(BM_lua_frame_1000_components_callmethod);
JEX_BENCH(BM_lua_frame_1000_components_100_on_frame_bare);
JEX_BENCH(BM_lua_frame_1000_components_100_on_frame_engine);
JEX_BENCH(BM_script_bundle_decrypt_bare);
JEX_BENCH(BM_script_bundle_decrypt_project);

using jexbench::BestTimes;

}  // namespace

int main(int argc, char** argv) {
    engine::Application::SetUpProcess();  // as the player does
    jex::BindCustom::RegisterComponentTypes();
    jexbench::InitializeInterleaved(argc, argv);
    // Counted first, in a host of its own: the timed frames must not carry these components.
    IdleFrame idle = MeasureIdleFrame();
    BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("FIGURE lua_frame_1000_components_no_on_frame_calls %d calls\n", idle.calls);
    std::printf("FIGURE lua_frame_1000_components_no_on_frame %.2f us/frame\n", idle.seconds * 1e6);
    auto best = [&](const std::string& name) {
        auto it = reporter.best.find("BM_" + name);
        return it == reporter.best.end() ? 0.0 : it->second;
    };
    double frame = best("lua_frame_1000_components_engine");
    double calls = best("lua_frame_1000_components_bare");
    if (frame > 0 && calls > 0) {
        std::printf("FIGURE lua_frame_1000_components_engine %.2f us/frame\n", frame * 1e6);
        std::printf("FIGURE lua_frame_1000_components_bare %.2f us/frame\n", calls * 1e6);
        if (double direct = best("lua_frame_1000_components_callmethod"); direct > 0)
            std::printf("FIGURE lua_frame_1000_components_callmethod %.2f us/frame\n", direct * 1e6);
        std::printf("RATIO lua_frame_1000_components %.3f\n", frame / calls);
    }
    double tenthFrame = best("lua_frame_1000_components_100_on_frame_engine");
    double tenthCalls = best("lua_frame_1000_components_100_on_frame_bare");
    if (tenthFrame > 0 && tenthCalls > 0) {
        std::printf("FIGURE lua_frame_1000_components_100_on_frame_engine %.2f us/frame\n", tenthFrame * 1e6);
        std::printf("FIGURE lua_frame_1000_components_100_on_frame_bare %.2f us/frame\n", tenthCalls * 1e6);
        std::printf("RATIO lua_frame_1000_components_100_on_frame %.3f\n", tenthFrame / tenthCalls);
    }
    double project = best("script_bundle_decrypt_project");
    double bare = best("script_bundle_decrypt_bare");
    if (project > 0 && bare > 0) {
        std::printf("FIGURE script_bundle_decrypt_project %.1f us\n", project * 1e6);
        std::printf("FIGURE script_bundle_decrypt_bare %.1f us\n", bare * 1e6);
        std::printf("FIGURE script_bundle_decrypt_scripts %.2f MB in %d modules\n",
                    static_cast<double>(Bundle().scriptBytes) / (1 << 20), kModules);
        std::printf("RATIO script_bundle_decrypt %.3f\n", project / bare);
    }
    benchmark::Shutdown();
    // The frame fixture's host is a static; its statics are reset before the process ends.
    engine::ResetStatics();
    return 0;
}
