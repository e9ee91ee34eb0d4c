#include "startup/AssetBundleManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "foundation/JexDebug.h"
#include "foundation/PathUtil.h"
#include "platform/engine/AssetBundleRequest.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "script/JexSingleton.h"
#include "script/Providers.h"
#include "startup/AssetBundleLoadAssetOperationFull.h"
#include "startup/AssetBundleLoadFromFileAsyncOperation.h"
#include "startup/AssetBundleLoadLevelOperation.h"
#include "startup/AssetBundleLoadManifestOperation.h"
#include "startup/AssetBundleReference.h"

namespace jex {

JEX_DEFINE_COMPONENT(AssetBundleManager, engine::Component, "AssetBundleManager", nullptr)

struct AssetBundleManagerReset {
    static void Run() {
        using M = AssetBundleManager;
        M::m_AssetBundleManifest_.reset();
        M::m_LoadedAssetBundles_.clear();
        M::m_InProgressOperations_.clear();
        M::m_DownloadingBundles_.clear();
        M::m_DownloadingErrors_.clear();
        M::m_Dependencies_.clear();
        M::m_ActiveVariants_.clear();
        M::m_instance_.reset();
        M::failureCount_ = 0;
        M::failedAt_.clear();
        M::tableGeneration_ = 0;
    }
};

namespace {
const bool g_reset = engine::RegisterStaticReset(&AssetBundleManagerReset::Run);

// What the packet helpers load schema bundles through: the bundle as its assets are loaded (the
// variant remapped, a reference taken, released by the game's unload-all).
const bool g_provider =
    providers::FillLoadAssetBundle([](const std::string& name) -> const engine::AssetBundle* {
        auto record =
            AssetBundleManager::LoadAssetBundle(AssetBundleManager::RemapVariantName(name), true, true);
        return record ? record->assetBundle() : nullptr;
    });

constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kNoActiveVariant = kMaxCount - 1;

// Why a bundle name from outside (a script, the manifest, a template) cannot name a file below the
// platform folder; empty when it can.
std::string RefuseBundleName(const std::string& name) {
    if (name.empty()) return "it has no name";
    if (name.front() == '/') return "it is an absolute path";
    if (name.find('\\') != std::string::npos) return "it holds a backslash";
    if (name.find('\0') != std::string::npos) return "it holds a NUL";
    for (std::size_t pos = 0; pos <= name.size();) {
        std::size_t slash = std::min(name.find('/', pos), name.size());
        if (slash - pos == 2 && name.compare(pos, 2, "..") == 0) return "it climbs out with '..'";
        pos = slash + 1;
    }
    return {};
}

// what: "bundle", or "asset" (asset names are looked up, never made into paths, but those that would
// climb out are refused all the same).
bool Refused(const std::string& name, const char* what = "bundle") {
    std::string why = RefuseBundleName(name);
    if (why.empty()) return false;
    engine::Log::Error(
        fmt::format("AssetBundleManager: the {0} name '{1}' is refused: {2}", what, name, why));
    return true;
}

std::string BaseOf(const std::string& name) {
    return name.substr(0, name.find('.'));
}

std::string InvalidBundle(const std::string& name) {
    return fmt::format("{0} is not a valid asset bundle.", name);
}
}  // namespace

// ---- start ------------------------------------------------------------------------------------

std::shared_ptr<AssetBundleLoadManifestOperation> AssetBundleManager::Initialize() {
    UnloadAllAssetBundle();
    return Initialize(kManifestBundle);
}

std::shared_ptr<AssetBundleLoadManifestOperation> AssetBundleManager::Initialize(
    const std::string& manifestAssetBundleName) {
    MakeInstance();
    Record record = LoadManifest(manifestAssetBundleName);
    auto op = std::make_shared<AssetBundleLoadManifestOperation>(
        manifestAssetBundleName, kManifestAsset, engine::AssetType::Of<engine::AssetBundleManifest>());
    // Its bundle would never be open: the start-up that waits on it learns so instead of waiting for ever.
    if (!record) op->Fail("LoadManifest fail.");
    m_InProgressOperations_.push_back(op);
    return op;
}

// ---- records ------------------------------------------------------------------------------------

void AssetBundleManager::AddReferences(LoadedAssetBundle& record, std::uint64_t n) {
    if (n == 0) return;
    const std::int64_t room = static_cast<std::int64_t>(kMaxCount) - record.m_ReferencedCount;
    if (n <= static_cast<std::uint64_t>(room)) {
        record.m_ReferencedCount += static_cast<std::int32_t>(n);
        return;
    }
    if (record.m_ReferencedCount != kMaxCount)
        engine::Log::Error(fmt::format("AssetBundleManager: the reference count of {0} stops at {1}",
                                       record.m_AssetBundleName, kMaxCount));
    record.m_ReferencedCount = kMaxCount;
}

std::shared_ptr<AssetBundleLoadFromFileAsyncOperation> AssetBundleManager::PendingLoadOf(
    const std::string& name) {
    if (std::find(m_DownloadingBundles_.begin(), m_DownloadingBundles_.end(), name) ==
        m_DownloadingBundles_.end())
        return nullptr;
    for (auto& op : m_InProgressOperations_)
        if (auto load = std::dynamic_pointer_cast<AssetBundleLoadFromFileAsyncOperation>(op);
            load && load->assetBundleName == name && !load->done && !load->served())
            return load;
    return nullptr;
}

// Opens the bundle's file and enters its record (one reference). A pending asynchronous load of the
// same bundle is completed and served instead of opening the file twice; its record then carries
// that load's pin, and tookPending tells the caller that its own reference is still to be taken.
AssetBundleManager::Record AssetBundleManager::Open(const std::string& name, bool needUnload,
                                                    bool& tookPending) {
    tookPending = false;
    if (auto pending = PendingLoadOf(name)) {
        std::unique_ptr<engine::AssetBundle> bundle = pending->TakeOver();
        // A file that gives no bundle fails that load at its next update, as it would have.
        if (!bundle) return nullptr;
        auto record = std::make_shared<LoadedAssetBundle>(std::move(bundle), name, pending->m_needUnload);
        m_LoadedAssetBundles_[name] = record;
        pending->Served(record);
        std::erase(m_DownloadingBundles_, name);
        tookPending = true;
        return record;
    }
    std::unique_ptr<engine::AssetBundle> bundle;
    try {
        bundle = engine::AssetBundle::LoadFromFile(PathUtil::GetAssetBundleFilePath(name));
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("AssetBundleManager: {0} did not open: {1}", name, e.what()));
        return nullptr;
    }
    auto record = std::make_shared<LoadedAssetBundle>(std::move(bundle), name, needUnload);
    m_LoadedAssetBundles_[name] = record;
    return record;
}

AssetBundleManager::Record AssetBundleManager::Load(const std::string& name, bool reference, bool isManifest,
                                                    bool needUnload) {
    if (Refused(name)) return nullptr;
    Record record;
    bool counted = false;  // whether this load's reference is in the count already
    if (auto it = m_LoadedAssetBundles_.find(name); it != m_LoadedAssetBundles_.end()) {
        record = it->second;
    } else {
        bool tookPending = false;
        record = Open(name, needUnload, tookPending);
        if (!record) return nullptr;
        counted = !tookPending;
    }
    if (reference && !counted) AddReferences(*record, 1);
    if (!isManifest) LoadDependencies(name, reference);
    return record;
}

// The dependency step. Loading a bundle loads every bundle of its complete (direct and indirect)
// dependency list, each of which loads its own list in turn, so an indirect dependency is counted once
// for every road that reaches it: loading A of A->B->C->D gives B 1, C 2 and D 4 references. Those
// counts are kept, but computed rather than walked: every road would be walked once per road, so a
// plain chain of 30 would take a billion steps. The bundles below the one loaded form a graph whose
// edges are the (variant-remapped) complete lists; each bundle is visited once, in an order that puts
// every bundle after all that lead to it, and the number of roads to it is the sum of those of the
// bundles whose lists name it. A bundle that does not open passes no roads on, as its own step would
// never have run. Remapping can turn a list back onto the road being loaded (ui.hd -> common -> ui.sd,
// which remaps to ui.hd); such an entry is skipped with a log line instead of being followed for ever.
void AssetBundleManager::LoadDependencies(const std::string& rootName, bool reference) {
    if (!m_AssetBundleManifest_) return;
    struct Node {
        std::string name;
        std::vector<std::string> deps;   // the remapped complete list; empty: none recorded
        std::vector<std::size_t> edges;  // one per entry of deps that is followed
        std::uint64_t roads = 0;
        char state = 0;  // 0 unseen, 1 on the road, 2 finished
    };
    std::vector<Node> nodes;
    std::unordered_map<std::string, std::size_t> index;
    auto nodeOf = [&](const std::string& name) {
        auto [it, fresh] = index.try_emplace(name, nodes.size());
        if (fresh) nodes.push_back({name, {}, {}, 0, 0});
        return it->second;
    };
    auto expand = [&](std::size_t i) {
        nodes[i].state = 1;
        std::vector<std::string> all = m_AssetBundleManifest_->GetAllDependencies(nodes[i].name);
        for (auto& d : all) d = RemapVariantName(d);
        nodes[i].deps = std::move(all);
    };

    // Depth first with a stack of our own (a long chain from outside must not exhaust the thread's),
    // finishing order in `order`.
    std::vector<std::size_t> order;
    std::vector<std::pair<std::size_t, std::size_t>> stack;  // node, next entry of its list
    expand(nodeOf(rootName));
    stack.emplace_back(0, 0);
    while (!stack.empty()) {
        auto [i, next] = stack.back();
        if (next == nodes[i].deps.size()) {
            nodes[i].state = 2;
            order.push_back(i);
            stack.pop_back();
            continue;
        }
        ++stack.back().second;
        std::size_t t = nodeOf(nodes[i].deps[next]);
        if (nodes[t].state == 1) {
            engine::Log::Warning(
                fmt::format("AssetBundleManager: the dependency {1} of {0} leads back onto the bundles being "
                            "loaded; skipped",
                            nodes[i].name, nodes[t].name));
            continue;
        }
        nodes[i].edges.push_back(t);
        if (nodes[t].state == 0) {
            expand(t);
            stack.emplace_back(t, 0);
        }
    }

    // Far above any count, so that one that would pass the largest int is still seen doing so.
    static constexpr std::uint64_t kManyRoads = std::uint64_t{1} << 62;
    auto addRoads = [](std::uint64_t a, std::uint64_t b) { return std::min(a + b, kManyRoads); };
    nodes[0].roads = 1;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Node& n = nodes[*it];
        if (n.roads == 0) continue;  // every road to it passes a bundle that did not open
        if (*it != 0) {
            std::uint64_t touches = n.roads;
            Record record;
            if (auto found = m_LoadedAssetBundles_.find(n.name); found != m_LoadedAssetBundles_.end()) {
                record = found->second;
            } else {
                bool tookPending = false;
                record = Refused(n.name) ? nullptr : Open(n.name, true, tookPending);
                if (!record) continue;
                if (!tookPending) --touches;  // the first touch made the record with its one reference
            }
            if (reference) AddReferences(*record, touches);
        }
        if (!n.deps.empty()) m_Dependencies_[n.name] = n.deps;
        for (std::size_t t : n.edges) nodes[t].roads = addRoads(nodes[t].roads, n.roads);
    }
}

AssetBundleManager::Record AssetBundleManager::GetLoadedAssetBundle(const std::string& assetBundleName) {
    auto it = m_LoadedAssetBundles_.find(assetBundleName);
    if (it == m_LoadedAssetBundles_.end()) return nullptr;
    if (auto deps = m_Dependencies_.find(assetBundleName); deps != m_Dependencies_.end())
        for (auto& d : deps->second)
            if (!m_LoadedAssetBundles_.count(d)) return nullptr;
    return it->second;
}

AssetBundleManager::Record AssetBundleManager::LoadAssetBundle(const std::string& assetBundleName,
                                                               bool reference, bool needUnload) {
    return Load(assetBundleName, reference, false, needUnload);
}

AssetBundleManager::Record AssetBundleManager::LoadManifest(const std::string& manifestAssetBundleName) {
    Record record = Load(manifestAssetBundleName, true, true, false);
    if (!record) JexDebug::Log("LoadManifest fail.");
    return record;
}

void AssetBundleManager::LoadAtlas(const std::string& assetBundleName) {
    LoadAssetBundle(assetBundleName, true, false);
}

void AssetBundleManager::LoadAssetBundleAsync(const std::string& assetBundleName, bool reference,
                                              bool needUnload) {
    if (auto it = m_LoadedAssetBundles_.find(assetBundleName); it != m_LoadedAssetBundles_.end()) {
        AddReferences(*it->second, 1);
        return;
    }
    if (std::find(m_DownloadingBundles_.begin(), m_DownloadingBundles_.end(), assetBundleName) !=
        m_DownloadingBundles_.end())
        return;
    std::shared_ptr<engine::AssetBundleCreateRequest> request;
    if (!Refused(assetBundleName))
        request = engine::AssetBundle::LoadFromFileAsync(PathUtil::GetAssetBundleFilePath(assetBundleName));
    // Without a request the load fails at its first update as a file that gives no bundle does.
    m_InProgressOperations_.push_back(
        std::make_shared<AssetBundleLoadFromFileAsyncOperation>(assetBundleName, request, needUnload));
    m_DownloadingBundles_.push_back(assetBundleName);
    if (request) LoadDependencies(assetBundleName, reference);
}

std::optional<std::string> AssetBundleManager::WhyNeverOpen(const std::string& assetBundleName,
                                                            std::uint64_t since) {
    auto loading = [](const std::string& name) {
        return std::find(m_DownloadingBundles_.begin(), m_DownloadingBundles_.end(), name) !=
               m_DownloadingBundles_.end();
    };
    if (loading(assetBundleName)) return std::nullopt;
    if (auto at = failedAt_.find(assetBundleName); at != failedAt_.end() && at->second > since)
        return m_DownloadingErrors_.at(assetBundleName);
    if (!m_LoadedAssetBundles_.count(assetBundleName)) return std::nullopt;
    if (auto deps = m_Dependencies_.find(assetBundleName); deps != m_Dependencies_.end())
        for (auto& d : deps->second)
            if (!m_LoadedAssetBundles_.count(d) && !loading(d)) return InvalidBundle(d);
    return std::nullopt;
}

// ---- release ------------------------------------------------------------------------------------

bool AssetBundleManager::UnloadAssetBundle(const std::string& assetBundleName, bool unloadAllLoadedObjects) {
    Record record = GetLoadedAssetBundle(assetBundleName);
    if (!record) return false;
    std::int32_t before = record->m_ReferencedCount;
    record->m_ReferencedCount = before == std::numeric_limits<std::int32_t>::min() ? before : before - 1;
    if (!record->needUnload) {
        record->m_ReferencedCount = 1;
    } else if (before <= 1) {
        // A count a script wrote down to 0 or below has no holder left either: unloading at exactly 1
        // only would keep such a bundle open for ever.
        m_LoadedAssetBundles_.erase(assetBundleName);
        record->Dispose(unloadAllLoadedObjects);
    }
    return true;
}

bool AssetBundleManager::UnloadAssetBundle(const std::string& assetBundleName, bool unloadAllLoadedObjects,
                                           const std::string& /*origin*/) {
    return UnloadAssetBundle(assetBundleName, unloadAllLoadedObjects);
}

void AssetBundleManager::UnloadAllAssetBundle() {
    ++tableGeneration_;
    // Taken out first: disposing a bundle may destroy objects whose handlers release bundles.
    auto records = std::move(m_LoadedAssetBundles_);
    auto operations = std::move(m_InProgressOperations_);
    m_LoadedAssetBundles_.clear();
    m_InProgressOperations_.clear();
    m_DownloadingBundles_.clear();
    m_DownloadingErrors_.clear();
    m_Dependencies_.clear();
    failedAt_.clear();
    m_AssetBundleManifest_.reset();

    Record bootstrap;
    for (auto& [name, record] : records) {
        if (name == kBootstrapBundle)
            bootstrap = record;
        else
            record->Dispose(true);
    }
    if (bootstrap) m_LoadedAssetBundles_[kBootstrapBundle] = bootstrap;
    for (auto& op : operations) op->Fail("unloaded");
}

// ---- variants -----------------------------------------------------------------------------------

void AssetBundleManager::SetAssetBundleManifestObject(engine::AssetBundleManifest* manifest) {
    m_AssetBundleManifest_ = manifest;
}

std::string AssetBundleManager::RemapVariantName(const std::string& assetBundleName) {
    if (assetBundleName.empty()) return {};
    if (!m_AssetBundleManifest_) return assetBundleName;
    const std::string base = BaseOf(assetBundleName);
    std::int32_t best = kMaxCount;
    const std::string* chosen = nullptr;
    for (auto& b : m_AssetBundleManifest_->bundles()) {
        if (b.variant.empty() || BaseOf(b.name) != base) continue;
        auto at =
            std::find(m_ActiveVariants_.begin(), m_ActiveVariants_.end(), engine::BundleVariant(b.name));
        std::int32_t rank = at == m_ActiveVariants_.end()
                                ? kNoActiveVariant
                                : static_cast<std::int32_t>(at - m_ActiveVariants_.begin());
        if (rank < best) {
            best = rank;
            chosen = &b.name;
        }
    }
    if (!chosen) return assetBundleName;
    if (best == kNoActiveVariant)
        engine::Log::Warning(
            "Ambigious asset bundle variant chosen because there was no matching active variant: " + *chosen);
    return *chosen;
}

// ---- assets -------------------------------------------------------------------------------------

engine::Object* AssetBundleManager::LoadAsset(const std::string& assetBundleName,
                                              const std::string& assetName, const engine::AssetType& type,
                                              bool reference) {
    if (Refused(assetName, "asset")) return nullptr;
    Record record = LoadAssetBundle(RemapVariantName(assetBundleName), reference, true);
    if (!record || !record->assetBundle()) return nullptr;
    return record->assetBundle()->LoadAsset(assetName, type);
}

std::optional<std::vector<engine::Object*>> AssetBundleManager::LoadAllAssets(
    const std::string& assetBundleName, const engine::AssetType& type) {
    Record record = LoadAssetBundle(RemapVariantName(assetBundleName), true, true);
    if (!record || !record->assetBundle()) return std::nullopt;
    return record->assetBundle()->LoadAllAssets(type);
}

std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::LoadAssetAsync(
    const std::string& assetBundleName, const std::string& assetName, const engine::AssetType& type) {
    std::string name = RemapVariantName(assetBundleName);
    auto op = std::make_shared<AssetBundleLoadAssetOperationFull>(name, assetName, type);
    if (Refused(assetName, "asset")) {
        op->Fail(fmt::format("{0} is not a valid asset name.", assetName));
        return op;
    }
    // A refused bundle name makes a load that fails at its first update, and this operation with it.
    LoadAssetBundleAsync(name, true, true);
    m_InProgressOperations_.push_back(op);
    return op;
}

engine::SceneObject* AssetBundleManager::InstantiateSceneObject(const std::string& assetBundleName,
                                                                const std::string& assetName) {
    auto* prototype = dynamic_cast<engine::SceneObject*>(
        LoadAsset(assetBundleName, assetName, engine::AssetType::Of<engine::SceneObject>()));
    return prototype ? AssetBundleReference::CopyOf(*prototype, assetBundleName) : nullptr;
}

// ---- levels -------------------------------------------------------------------------------------

void AssetBundleManager::LoadLevel(const std::string& levelName) {
    LoadLevel(levelName + ".u3d", levelName);
}

void AssetBundleManager::LoadLevel(const std::string& assetBundleName, const std::string& levelName) {
    LoadLevel(assetBundleName, levelName, nullptr);
}

void AssetBundleManager::LoadLevel(const std::string& assetBundleName, const std::string& levelName,
                                   std::function<void()> completeHandler) {
    AssetBundleManager* self = m_instance_.get();
    if (!self) return;
    self->mLoadLevelCallback = std::move(completeHandler);
    self->StartRoutine(self->StartLoadLevel(assetBundleName, levelName), "AssetBundleManager.StartLoadLevel");
}

std::shared_ptr<AssetBundleLoadOperation> AssetBundleManager::LoadLevelAsync(
    const std::string& assetBundleName, const std::string& levelName) {
    std::string name = RemapVariantName(assetBundleName);
    auto op = std::make_shared<AssetBundleLoadLevelOperation>(name, levelName);
    if (!LoadAssetBundle(name, true, true)) {
        // Its bundle would never become open: the operation fails rather than waiting for ever.
        op->Fail(InvalidBundle(name.empty() ? assetBundleName : name));
        return op;
    }
    m_InProgressOperations_.push_back(op);
    return op;
}

engine::Routine AssetBundleManager::StartLoadLevel(std::string assetBundleName, std::string levelName) {
    if (!m_currentLevel.empty()) UnloadAssetBundle(m_currentLevel, true);
    co_await engine::WaitForEndOfFrame();
    engine::SceneManager::LoadScene("empty");
    co_await engine::WaitForEndOfFrame();
    std::shared_ptr<AssetBundleLoadOperation> op = LoadLevelAsync(assetBundleName, levelName);
    co_await engine::EnumeratorPtr(op);
    if (op->failed())
        engine::Log::Error(fmt::format("AssetBundleManager: the level {0} of {1} did not load: {2}",
                                       levelName, assetBundleName, op->error));
    else
        m_currentLevel = assetBundleName;
    // Taken out before the call: a handler that starts the next level load sets its own.
    if (auto handler = std::exchange(mLoadLevelCallback, nullptr)) handler();
}

// ---- the component ------------------------------------------------------------------------------

AssetBundleManager* AssetBundleManager::MakeInstance() {
    if (m_instance_) return m_instance_.get();
    engine::SceneObject* go = nullptr;
    for (engine::SceneObject* kept : engine::SceneManager::KeptRoots())
        if (kept->name() == kObjectName) go = kept;
    if (!go) go = engine::SceneObject::Find(std::string("/") + kObjectName);
    if (!go) go = engine::SceneObject::Create(kObjectName);
    go->DontDestroyOnLoad();
    AssetBundleManager* c = go->GetComponent<AssetBundleManager>();
    if (!c) c = go->AddComponent<AssetBundleManager>();
    m_instance_ = c;
    return c;
}

void AssetBundleManager::OnFrame() {
    if (m_instance_.get() != this) return;  // a second component added by name drives nothing
    UpdateOperations();
}

void AssetBundleManager::UpdateOperations() {
    const std::uint64_t generation = tableGeneration_;
    for (std::size_t i = 0; i < m_InProgressOperations_.size();) {
        OperationPtr op = m_InProgressOperations_[i];
        bool keep = false;
        try {
            keep = op->Update();
        } catch (const std::exception& e) {
            // One failing operation must not stop the others, nor fail again every frame.
            op->Fail(e.what());
        }
        if (tableGeneration_ != generation) return;  // an unload-all dropped the list under way
        if (i >= m_InProgressOperations_.size() || m_InProgressOperations_[i] != op) continue;
        if (keep) {
            ++i;
            continue;
        }
        m_InProgressOperations_.erase(m_InProgressOperations_.begin() + static_cast<std::ptrdiff_t>(i));
        Finish(*op);
    }
}

void AssetBundleManager::Finish(AssetBundleLoadOperation& op) {
    auto* load = dynamic_cast<AssetBundleDownloadOperation*>(&op);
    if (!load) return;
    // A load that a synchronous load served has its record entered already.
    if (auto* file = dynamic_cast<AssetBundleLoadFromFileAsyncOperation*>(load); file && file->served())
        return;
    const std::string& name = load->assetBundleName;
    if (load->failed()) {
        m_DownloadingErrors_[name] = fmt::format("Failed downloading bundle {0} from {1}", name, load->error);
        failedAt_[name] = ++failureCount_;
    } else if (load->assetBundle) {
        auto [it, fresh] = m_LoadedAssetBundles_.try_emplace(name, load->assetBundle);
        // Another record has the name (nothing of the manager's makes one meanwhile): it stays, and
        // this bundle is closed rather than left open without a record.
        if (!fresh && it->second != load->assetBundle) load->assetBundle->Dispose(true);
    }
    std::erase(m_DownloadingBundles_, name);
}

// ---- the restart --------------------------------------------------------------------------------

void AssetBundleManager::ReleaseAllAssets() {
    for (engine::SceneObject* root : engine::SceneManager::Roots()) engine::Destroy(root);
    // The restart runs on the manager's component; a game that restarts before Initialize gets one.
    AssetBundleManager* self = MakeInstance();
    engine::SceneObject* abm = self->sceneObject();
    for (engine::SceneObject* kept : engine::SceneManager::KeptRoots())
        if (kept != abm) engine::Destroy(kept);
    UnloadAllAssetBundle();
    self->StartRoutine(self->ReStart(abm), "AssetBundleManager.ReStart");
}

engine::Routine AssetBundleManager::ReStart(engine::Ref<engine::SceneObject> abm) {
    co_await engine::WaitForEndOfFrame();
    JexSingleton::SetIsDestroy(false);
    engine::SceneManager::LoadScene("start");
    // Last: this routine runs on a component of abm.
    if (abm) engine::DestroyImmediate(abm.get());
}

}  // namespace jex
