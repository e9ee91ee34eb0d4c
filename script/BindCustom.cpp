/*
 * Gathers what each folder offers to scripts and to the component registry. GetBindList joins the
 * folders' registration functions into one list, and RegisterComponentTypes hands the component
 * types over. Both do their work inside the initialiser of a local static, so it happens on the
 * first call and is not repeated.
 */
#include "script/BindCustom.h"

#include "audio/AudioBindings.h"
#include "channel/ChannelBindings.h"
#include "dungeon/DungeonBindings.h"
#include "foundation/FoundationBindings.h"
#include "net/NetBindings.h"
#include "script/ScriptBindings.h"
#include "startup/StartupBindings.h"
#include "ui/UIBindings.h"

namespace jex {

namespace {
void Append(jexlua::RegistrationList& to, const jexlua::RegistrationList& from) {
    to.insert(to.end(), from.begin(), from.end());
}
}  // namespace

jexlua::RegistrationList BindCustom::GetBindList() {
    // Made once and kept, folder by folder; CurrentBundleVersion closes the list.
    static const jexlua::RegistrationList list = [] {
        jexlua::RegistrationList all;
        Append(all, FoundationBindList());
        Append(all, ScriptBindList());
        Append(all, StartupBindList());
        Append(all, NetBindList());
        Append(all, DungeonBindList());
        Append(all, UIBindList());
        Append(all, AudioBindList());
        Append(all, ChannelBindList());
        // This one is added by itself, after the folders' lists; a new folder's Append belongs
        // above it.
        all.push_back(&RegisterCurrentBundleVersion);
        return all;
    }();
    // The kept list is const, so the caller gets a copy.
    return list;
}

void BindCustom::RegisterComponentTypes() {
    // If a registration throws, the static stays uninitialised and the next call starts again from
    // the engine's types.
    static const bool done = [] {
        engine::RegisterComponentTypes(engine::EngineComponentTypes());
        engine::RegisterComponentTypes(FoundationComponentTypes());
        engine::RegisterComponentTypes(ScriptComponentTypes());
        engine::RegisterComponentTypes(StartupComponentTypes());
        engine::RegisterComponentTypes(NetComponentTypes());
        engine::RegisterComponentTypes(DungeonComponentTypes());
        engine::RegisterComponentTypes(UIComponentTypes());
        engine::RegisterComponentTypes(AudioComponentTypes());
        engine::RegisterComponentTypes(ChannelComponentTypes());
        return true;
    }();
    (void)done;
}

}  // namespace jex
