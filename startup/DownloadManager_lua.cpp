/*
 * Exposes the download queue and its requests to Lua. A script takes the manager from the static
 * "instance", pushes request objects and starts the queue. The running flag and the current web
 * request are bound read-only, so a script can watch a run but not overwrite its state.
 */
#include "platform/lua/Binding.h"
#include "startup/DownloadManager.h"
#include "startup/StartupBindings.h"

namespace jex {

namespace {
using M = DownloadManager;
using R = DownloadManager::Request;
}  // namespace

void RegisterDownloadManager(lua_State* L) {
    // Reading "instance" is not passive: the first read creates the kept object.
    jexlua::Class<M, engine::Component>(L, "DownloadManager")
        .Constant("TIME_OUT", static_cast<double>(M::TIME_OUT))
        .StaticProperty<&M::instance>("instance")
        .Method<&M::Push>("Push")
        .Method<&M::Excute>("Excute")
        .Method<&M::Dispose>("Dispose")
        .Property<&M::CurrentProgress>("CurrentProgress")
        .Field<&M::OnError>("OnError")
        .Field<&M::OnFinish>("OnFinish")
        .ReadOnlyField<&M::isDownloading>("isDownloading")
        .ReadOnlyField<&M::_www>("_www");
}

void RegisterDownloadManagerRequest(lua_State* L) {
    // An empty byte list still counts as bytes, so MakeWWw posts an empty body instead of sending
    // a GET.
    jexlua::Class<R>(L, "DownloadManager.Request")
        .Constructors<jexlua::Ctor<std::string, M::DownloadDelegate>,
                      jexlua::Ctor<std::string, M::DownloadDelegate, std::shared_ptr<engine::WebForm>>,
                      jexlua::Ctor<std::string, M::DownloadDelegate, std::vector<std::uint8_t>>,
                      jexlua::Ctor<std::string, M::DownloadDelegate, std::vector<std::uint8_t>, M::Headers>>()
        .Field<&R::url>("url")
        .Field<&R::form>("form")
        .Field<&R::bytes>("bytes")
        .Field<&R::header>("header")
        .Field<&R::del>("del")
        .Method<&R::MakeWWw>("MakeWWw");
}

}  // namespace jex
