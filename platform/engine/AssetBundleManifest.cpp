/*
 * Turns manifest JSON into a checked dependency graph and answers queries about it. FromJson reads
 * the rows first, then checks the list as a whole: no name twice, no dependency outside the list,
 * no cycle. The order matters, since Walk looks each dependency up with at() and relies on it
 * being listed. GetAllDependencies runs the same Walk over the stored rows, this time collecting
 * what it finishes, while the other queries scan the rows directly.
 */
#include "platform/engine/AssetBundleManifest.h"

#include <unordered_map>

namespace engine {

namespace {
[[noreturn]] void Bad(const std::string& why) {
    throw AssetBundleError("bundle manifest: " + why);
}

using Index = std::unordered_map<std::string_view, std::size_t>;

// Depth-first walk of the dependency graph with its own stack, so that a long chain from outside
// cannot exhaust the thread's. Calls done(i) when every dependency of i is done; reaching a bundle
// that is still on the path closes a cycle, which is reported with the path that makes it.
template <class Done>
void Walk(const std::vector<BundleManifestEntry>& bundles, const Index& index, std::size_t start,
          std::vector<char>& state, Done done) {
    // A state of 0 means not reached yet; callers pass a vector of zeros with one element per
    // bundle.
    constexpr char kOnPath = 1, kDone = 2;
    std::vector<std::pair<std::size_t, std::size_t>> stack;  // bundle, next dependency
    state[start] = kOnPath;
    stack.emplace_back(start, 0);
    while (!stack.empty()) {
        auto& [i, next] = stack.back();
        if (next == bundles[i].dependencies.size()) {
            state[i] = kDone;
            done(i);
            stack.pop_back();
            continue;
        }
        // The references i and next point into the stack, so next is advanced here, before the
        // emplace_back below can move the elements.
        std::size_t d = index.at(bundles[i].dependencies[next++]);
        if (state[d] == kOnPath) {
            std::string cycle;
            // The path may lead into the cycle from outside, so the report starts where d sits.
            // With a, b, c on the stack and c depending on b, from is 1 and the text reads "b -> c
            // -> b".
            std::size_t from = 0;
            while (stack[from].first != d) ++from;
            for (std::size_t k = from; k < stack.size(); ++k) cycle += bundles[stack[k].first].name + " -> ";
            Bad("dependency cycle " + cycle + bundles[d].name);
        }
        // A finished dependency is skipped, so a bundle that several others share is walked and
        // reported once.
        if (state[d] == 0) {
            state[d] = kOnPath;
            stack.emplace_back(d, 0);
        }
    }
}

// The keys are views of the names in bundles, so the index is valid only while that vector is
// neither changed nor destroyed.
Index MakeIndex(const std::vector<BundleManifestEntry>& bundles) {
    Index index;
    for (std::size_t i = 0; i < bundles.size(); ++i) index.emplace(bundles[i].name, i);
    return index;
}
}  // namespace

std::unique_ptr<AssetBundleManifest> AssetBundleManifest::FromJson(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("bundles") || !j["bundles"].is_array()) Bad("no array \"bundles\"");
    auto made = std::make_unique<AssetBundleManifest>();
    made->setName(kManifestAssetName);
    AssetBundleManifest& m = *made;
    for (auto& row : j["bundles"]) {
        // Accepted rows are all pushed, so the size is the position of the current row, counted
        // from 0. It identifies the row until its name is known.
        std::string where = "bundle " + std::to_string(m.bundles_.size());
        if (!row.is_object() || !row.contains("name") || !row["name"].is_string() ||
            row["name"].get<std::string>().empty())
            Bad(where + " has no name");
        BundleManifestEntry e;
        e.name = row["name"].get<std::string>();
        if (std::string why = BundleNameProblem(e.name); !why.empty()) Bad(where + ": " + why);
        where = "bundle " + e.name;
        if (row.contains("dependencies")) {
            if (!row["dependencies"].is_array()) Bad(where + ": \"dependencies\" is not an array");
            for (auto& d : row["dependencies"]) {
                if (!d.is_string()) Bad(where + ": a dependency is not a string");
                e.dependencies.push_back(d.get<std::string>());
            }
        }
        // The variant comes from the name even when the row leaves it out; a given one is only
        // compared with it.
        e.variant = BundleVariant(e.name);
        if (row.contains("variant")) {
            if (!row["variant"].is_string()) Bad(where + ": \"variant\" is not a string");
            if (row["variant"].get<std::string>() != e.variant)
                Bad(where + ": \"variant\" is \"" + row["variant"].get<std::string>() +
                    "\" but the name's is \"" + e.variant + "\"");
        }
        m.bundles_.push_back(std::move(e));
    }
    // Filled only now that bundles_ has stopped growing: a reallocation would move the names and
    // leave the views dangling.
    Index index;
    for (std::size_t i = 0; i < m.bundles_.size(); ++i)
        if (!index.emplace(m.bundles_[i].name, i).second)
            Bad("bundle " + m.bundles_[i].name + " is listed twice");
    for (auto& b : m.bundles_)
        for (auto& d : b.dependencies)
            if (!index.count(d)) Bad("bundle " + b.name + " depends on " + d + ", which is not listed");
    // All walks share the states, so each bundle is walked once however many others lead to it.
    std::vector<char> state(m.bundles_.size(), 0);
    for (std::size_t i = 0; i < m.bundles_.size(); ++i)
        if (state[i] == 0) Walk(m.bundles_, index, i, state, [](std::size_t) {});
    return made;
}

std::unique_ptr<AssetBundleManifest> AssetBundleManifest::FromBundle(const AssetBundle& bundle) {
    for (std::size_t i : bundle.AllOfKind(AssetKind::Manifest))
        if (bundle.assets()[i].name == kManifestAssetName) return FromJson(bundle.LoadData(i));
    return nullptr;
}

const BundleManifestEntry* AssetBundleManifest::Find(std::string_view name) const {
    for (auto& b : bundles_)
        if (b.name == name) return &b;
    return nullptr;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (auto& b : bundles_) out.push_back(b.name);
    return out;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundlesWithVariant() const {
    std::vector<std::string> out;
    for (auto& b : bundles_)
        if (!b.variant.empty()) out.push_back(b.name);
    return out;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view name) const {
    const BundleManifestEntry* b = Find(name);
    return b ? b->dependencies : std::vector<std::string>{};
}

// Walk finishes a bundle after its dependencies, which gives the load order. If a depends on b and
// c, and b on c, the result for a is c, b. The bundle asked for is left out, and an unlisted name
// gives an empty list.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const {
    std::vector<std::string> out;
    const BundleManifestEntry* root = Find(name);
    if (!root) return out;
    Index index = MakeIndex(bundles_);
    std::size_t r = index.at(root->name);
    std::vector<char> state(bundles_.size(), 0);
    Walk(bundles_, index, r, state, [&](std::size_t i) {
        if (i != r) out.push_back(bundles_[i].name);
    });
    return out;
}

}  // namespace engine
