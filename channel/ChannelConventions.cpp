#include "channel/ChannelConventions.h"

#include <fmt/format.h>
#include <jex/build_settings.h>

#include <charconv>

#include "channel/JexSDKManager.h"
#include "foundation/JexDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "ui/Dialog.h"

namespace jex {

std::string ChannelClassName(std::string_view simpleName) {
    return fmt::format("{}.{}", build::kJavaChannelPackage, simpleName);
}

jexjava::JavaObject MakeJavaObject(const std::function<jexjava::JavaObject()>& make) {
    jexjava::JavaObject made;
    RunJavaSteps([&] { made = make(); });
    return made;
}

bool RunJavaSteps(const std::function<void()>& steps) {
    try {
        steps();
        return true;
    } catch (const std::exception& e) {
        std::string text = fmt::format("{0} Exception caught.", e.what());
        JexDebug::Log(text);
        engine::Log::Info(text);
        return false;
    }
}

void ReportLoginFailure(const std::string& msg) {
    UI::Dialog::Alert(msg);
    UI::Dialog::CloseWaiting();
    if (JexSDKManager* bridge = JexSDKManager::Instance()) bridge->LoginFailed(msg);
}

void ShowExitBox(const std::shared_ptr<bool>& isShowExit) {
    if (*isShowExit) return;
    *isShowExit = true;
    std::weak_ptr<bool> flag = isShowExit;
    UI::Dialog::ShowMessage("确定要退出游戏？", [flag](UIDialogView*, DialogState state) {
        if (auto f = flag.lock()) *f = false;
        if (state == DialogState::OK) engine::Application::Quit();
    });
}

std::optional<nlohmann::json> ParseJsonText(const std::string& text) {
    nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
    if (v.is_discarded() || v.is_null()) return std::nullopt;
    return v;
}

const nlohmann::json& RequireObject(const nlohmann::json& v, std::string_view what) {
    if (!v.is_object())
        throw ChannelError(fmt::format("{} is a JSON {}, not an object", what, v.type_name()));
    return v;
}

nlohmann::json RequireMessageObject(const std::string& text, std::string_view what) {
    auto v = ParseJsonText(text);
    if (!v) throw ChannelError(fmt::format("{} is not a JSON object", what));
    RequireObject(*v, what);
    return std::move(*v);
}

std::string TextAt(const nlohmann::json& obj, const std::string& key, std::string_view what) {
    auto it = obj.find(key);
    if (it == obj.end()) throw ChannelError(fmt::format("{} has no \"{}\"", what, key));
    return it->is_string() ? it->get<std::string>() : it->dump();
}

std::int32_t ParseInt32(std::string_view text, std::string_view what) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::string_view s = text;
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    // from_chars takes a minus but no plus.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw ChannelError(fmt::format("{} is not a 32-bit whole number: \"{}\"", what, text));
    return value;
}

}  // namespace jex
