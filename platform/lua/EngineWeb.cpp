/*
 * Exposes web forms and web requests to scripts. Small wrappers fix the result types that the
 * binding sees and spell out one function per argument count, and RegisterEngineWeb attaches them
 * to the two type tables.
 */
#include <map>
#include <optional>
#include <string>

#include "platform/engine/WebRequest.h"
#include "platform/lua/Binding.h"
#include "platform/lua/EngineBindingsInternal.h"

namespace jexlua {

namespace {
using namespace engine;

// A finished request as the scripts read it: the error text or nil, the body as a string.
std::optional<std::string> Error(const WebRequest& r) {
    return r.error();
}
// Returned by value, so the bytes a script receives do not depend on the request staying alive.
std::vector<std::uint8_t> Bytes(const WebRequest& r) {
    return r.data();
}
std::map<std::string, std::string> Headers(const WebRequest& r) {
    return r.responseHeaders();
}
double Progress(const WebRequest& r) {
    return r.downloadProgress();
}
std::int64_t ResponseCode(const WebRequest& r) {
    return r.responseCode();
}

// The digit counts the arguments after the form. Each variant passes on exactly what it was given,
// so AddBinaryData's own defaults cover the rest: with two, both the file name and the MIME type.
void AddBinary2(WebForm& f, std::string name, std::vector<std::uint8_t> data) {
    f.AddBinaryData(std::move(name), std::move(data));
}
void AddBinary3(WebForm& f, std::string name, std::vector<std::uint8_t> data, std::string fileName) {
    f.AddBinaryData(std::move(name), std::move(data), std::move(fileName));
}
void AddBinary4(WebForm& f, std::string name, std::vector<std::uint8_t> data, std::string fileName,
                std::string mimeType) {
    f.AddBinaryData(std::move(name), std::move(data), std::move(fileName), std::move(mimeType));
}
}  // namespace

void RegisterEngineWeb(lua_State* L) {
    Class<WebForm>(L, "Engine.WebForm")
        .Constructor<>()
        .Method<&WebForm::AddField>("AddField")
        .Overloads<&AddBinary2, &AddBinary3, &AddBinary4>("AddBinaryData");
    // No constructor is registered, so scripts work with requests that native code gives them. The
    // properties have no setters; Abort and Dispose are the ways to act on a request.
    Class<WebRequest>(L, "Engine.WebRequest")
        .Property<&WebRequest::url>("url")
        .Property<&WebRequest::isDone>("isDone")
        .Property<&Error>("error")
        .Property<&WebRequest::text>("text")
        .Property<&Bytes>("bytes")
        .Property<&ResponseCode>("responseCode")
        .Property<&Headers>("responseHeaders")
        .Property<&Progress>("progress")
        .Method<&WebRequest::Abort>("Abort")
        .Method<&WebRequest::Dispose>("Dispose");
}

}  // namespace jexlua
