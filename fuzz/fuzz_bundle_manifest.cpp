// The bundle manifest from outside (the JSON of the manifest bundle's asset): a malformed manifest
// a dependency cycle or a name that is no safe relative bundle name is an AssetBundleError; an
// accepted one lists only safe names and answers every dependency query in the order loading needs.
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unordered_map>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/AssetBundleManifest.h"

namespace {

using engine::AssetBundleManifest;
using jexfuzz::Check;

// Every bundle reachable from name, found the plain way, for comparison.
std::set<std::string> Reachable(const AssetBundleManifest& m, const std::string& name) {
    // name itself is not put in at the start, so it appears in the result only if a cycle leads
    // back to it.
    std::set<std::string> seen;
    std::vector<std::string> todo = m.GetDirectDependencies(name);
    while (!todo.empty()) {
        std::string d = std::move(todo.back());
        todo.pop_back();
        // Expanding a bundle only on its first visit ends the walk even on a cycle. With a on b
        // and c, and both of those on d, d is queued twice but expanded once.
        if (!seen.insert(d).second) continue;
        for (auto& next : m.GetDirectDependencies(d)) todo.push_back(next);
    }
    return seen;
}

void CheckDependencies(const AssetBundleManifest& m, const std::string& name) {
    auto all = m.GetAllDependencies(name);
    std::unordered_map<std::string, std::size_t> position;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Check(all[i] != name, "GetAllDependencies(" + name + ") lists the bundle itself");
        Check(position.emplace(all[i], i).second,
              "GetAllDependencies(" + name + ") lists " + all[i] + " twice");
    }
    // Each direct dependency must stand earlier in the list. If x needs y, the list y, x passes (0
    // < 1), while x, y is a finding, since y's position 1 is not below 0.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (auto& d : m.GetDirectDependencies(all[i])) {
            auto it = position.find(d);
            Check(it != position.end() && it->second < i,
                  "GetAllDependencies(" + name + "): " + all[i] + " comes before its dependency " + d);
        }
    // The order check passes trivially on an empty list; comparing the sets catches bundles left
    // out as well as ones that do not belong.
    auto reachable = Reachable(m, name);
    Check(reachable == std::set<std::string>(all.begin(), all.end()),
          "GetAllDependencies(" + name + ") is not the set of bundles it depends on");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The last argument turns parse exceptions off: text that is not JSON comes back as a
    // discarded value and never reaches FromJson.
    nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    // Declared outside the try so that the queries below run outside it: an exception from them is
    // not taken for a refusal but escapes and stops the fuzzer.
    std::unique_ptr<AssetBundleManifest> made;
    try {
        made = AssetBundleManifest::FromJson(j);
    } catch (const engine::AssetBundleError& e) {
        Check(*e.what() != '\0', "an AssetBundleError without a message");
        return 0;
    } catch (const std::exception& e) {
        jexfuzz::Finding(std::string("FromJson: not an AssetBundleError: ") + e.what());
    }
    const AssetBundleManifest& m = *made;
    auto names = m.GetAllAssetBundles();
    Check(names.size() == m.bundles().size(), "GetAllAssetBundles misses bundles");
    Check(m.GetAllAssetBundlesWithVariant().size() <= names.size(),
          "more bundles with variants than bundles");
    for (auto& name : names) {
        Check(m.Find(name) != nullptr, "a listed bundle is not found: " + name);
        Check(engine::BundleNameProblem(name).empty() && engine::IsSafeBundlePath(name),
              "an accepted manifest lists a name that is refused: " + name);
        // Find can be dereferenced here because the null check above aborts on failure.
        Check(m.Find(name)->variant == engine::BundleVariant(name),
              "a variant that is not the name's: " + name);
        CheckDependencies(m, name);
    }
    Check(m.GetAllDependencies("\x01 not listed").empty(), "an unlisted bundle has dependencies");
    return 0;
}
