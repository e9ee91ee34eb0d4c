/*
 * Records the UC plug-in's calls, each with a copy of its parameters, in one process-wide record
 * behind R(). Log lines go to a list of their own, so their order relative to the calls is not
 * kept.
 */
#include "platform/sdk/UCGameSdk.h"

#include <algorithm>

#include "platform/engine/StaticReset.h"

namespace jexsdk {

namespace {

UCGameSdk::Record& R() {
    static UCGameSdk::Record r;
    static const bool registered = engine::RegisterStaticReset([] { r = {}; });
    (void)registered;
    return r;
}

void Note(const char* name, const SDKParams& params = {}) {
    R().calls.push_back({name, params});
}

}  // namespace

void SDKParams::Put(const std::string& key, Value value) {
    // Keys stay unique: putting a, b and a again leaves a first, with the new value.
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    if (it != entries_.end())
        it->second = std::move(value);
    else
        entries_.emplace_back(key, std::move(value));
}

// Null for an absent key. The pointer leads into entries_, so a Put that adds a key may invalidate
// it.
const SDKParams::Value* SDKParams::Get(const std::string& key) const {
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

void UCGameSdk::InitSdk(const SDKParams& params) {
    Note("initSdk", params);
}

void UCGameSdk::Login() {
    Note("login");
}

void UCGameSdk::Logout() {
    Note("logout");
}

void UCGameSdk::Exit() {
    Note("exit");
}

void UCGameSdk::Pay(const SDKParams& params) {
    Note("pay", params);
}

void UCGameSdk::Log(const std::string& line) {
    R().log.push_back(line);
}

const UCGameSdk::Record& UCGameSdk::record() {
    return R();
}

}  // namespace jexsdk
