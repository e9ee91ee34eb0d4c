/*
 * Turns the fetched JSON text into settings in two phases. Parse looks up and checks members and
 * collects the results in a RemoteConfigDocument; Apply then writes them to the shared state in
 * GameUtil and GameConfig and hands back the decision. Read joins the two for the running build
 * and turns a refusal into a log entry and an empty result. Because Parse throws before Apply can
 * run, a refused document leaves the shared state untouched.
 */
#include "startup/RemoteConfigDocument.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "foundation/CurrentBundleVersion.h"
#include "foundation/GameUtil.h"
#include "platform/engine/Log.h"
#include "startup/GameConfig.h"
#include "startup/JsonKind.h"

namespace jex {

namespace {
using Json = nlohmann::json;

// One object's members, as the reading looks them up; `where` names the object in reasons.
class Members {
  public:
    // Keeps a reference to the object, so the parsed document must outlive this reader.
    Members(const Json& object, std::string where) : object_(object), where_(std::move(where)) {}

    // An absent member gives nothing, but a present one of another type, JSON null included,
    // throws.
    std::optional<std::string> String(const std::string& name) const {
        const Json* v = Find(name);
        if (!v) return std::nullopt;
        if (!v->is_string()) Wrong(name, JsonKind(*v), "a string");
        return v->get<std::string>();
    }
    std::optional<std::int32_t> Integer(const std::string& name) const {
        const Json* v = Find(name);
        if (!v) return std::nullopt;
        // The parser stores non-negative whole numbers as unsigned. They are compared as unsigned,
        // since a value above the signed 64-bit range would turn negative if read as signed and
        // could slip past the upper limit.
        if (v->is_number_unsigned()) {
            if (v->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max()))
                return static_cast<std::int32_t>(v->get<std::uint64_t>());
        } else if (v->is_number_integer()) {
            std::int64_t i = v->get<std::int64_t>();
            if (i >= std::numeric_limits<std::int32_t>::min() &&
                i <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(i);
        }
        // Reached for whole numbers out of range, such as 2147483648, and for other kinds, such as
        // 1.5 or "5". Wrong does not return, so no value is needed after it.
        Wrong(name, v->is_number_integer() ? "a number outside the 32-bit range" : JsonKind(*v),
              "an integer");
    }
    const Json* Find(const std::string& name) const {
        auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }
    const std::string& where() const { return where_; }

  private:
    [[noreturn]] void Wrong(const std::string& name, const std::string& kind, const char* wanted) const {
        throw ConfigDocumentError(
            fmt::format("the member \"{0}\" of {1} is {2}, not {3}", name, where_, kind, wanted));
    }

    const Json& object_;
    std::string where_;
};

// Gives at least one piece and keeps empty ones: "3|12_20480" gives "3" and "12_20480", "3|" gives
// "3" and "", and an empty text gives one empty piece.
std::vector<std::string> SplitAtBars(const std::string& s) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = s.find('|', start);
        pieces.push_back(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return pieces;
        start = bar + 1;
    }
}
}  // namespace

RemoteConfigDocument RemoteConfigDocument::Parse(std::string_view body, const std::string& platformTag,
                                                 std::int32_t versionCode) {
    Json doc;
    try {
        doc = Json::parse(body.begin(), body.end());
    } catch (const Json::exception& e) {
        // Rethrown as ConfigDocumentError because that is the one type Read catches.
        throw ConfigDocumentError(std::string("it is not JSON: ") + e.what());
    }
    RemoteConfigDocument d;
    if (doc.is_null()) return d;  // the literal null: nothing is set, the defaults decide
    if (!doc.is_object()) throw ConfigDocumentError("it is " + JsonKind(doc) + ", not an object");

    Members top(doc, "the document");
    // These come first so that the section, and after it the version code's own keys, can
    // overwrite them.
    d.loginServer_ = top.String("domain");
    d.loginServerPort_ = top.Integer("port");

    // Presence alone chooses the section: a platform member that is not an object is refused
    // below, without a fallback to "android".
    const std::string sectionName = top.Find(platformTag) ? platformTag : std::string("android");
    const Json* section = top.Find(sectionName);
    if (!section)
        throw ConfigDocumentError(
            fmt::format("it has no section: neither a member \"{0}\" nor \"android\"", platformTag));
    if (!section->is_object())
        throw ConfigDocumentError(fmt::format("the member \"{0}\" of the document is {1}, not an object",
                                              sectionName, JsonKind(*section)));
    Members s(*section, "the section \"" + sectionName + "\"");

    ConfigDecision& out = d.decision_;
    // The two flags lean opposite ways on unexpected text: "2" leaves the patch check on, while
    // open needs exactly "1". An absent member keeps the default from ConfigDecision.
    if (auto update = s.String("update")) out.update = *update != "0";
    if (auto open = s.String("open")) out.open = *open == "1";
    if (auto alias = s.String("alias")) d.isAlias_ = *alias == "1";
    if (auto v = s.Integer("minVersion")) out.minVersion = *v;
    if (auto v = s.String("apkName")) out.apkName = *v;
    if (auto v = s.Integer("apkSize")) out.apkSize = *v;
    if (auto v = s.String("domain")) d.loginServer_ = *v;
    if (auto v = s.Integer("port")) d.loginServerPort_ = *v;
    // Assigned whole, so an absent link stays distinct from one given as an empty string.
    out.appUrl = s.String("appurl");

    // For version code 1705 the keys are "1705domain", "1705port", "1705alias" and plain "1705".
    const std::string vc = std::to_string(versionCode);
    if (auto v = s.String(vc + "domain")) d.loginServer_ = *v;
    if (auto v = s.Integer(vc + "port")) d.loginServerPort_ = *v;
    if (auto alias = s.String(vc + "alias")) d.isAlias_ = *alias == "1";
    if (auto versions = s.String(vc)) {
        // "3|12_20480" sets data version "3" and resource version "12_20480"; pieces after the
        // second are ignored. Without a bar the whole text is the resource version, and the data
        // version becomes "0", none announced.
        auto pieces = SplitAtBars(*versions);
        if (pieces.size() >= 2)
            d.versions_.emplace(pieces[0], pieces[1]);
        else
            d.versions_.emplace("0", *versions);
    }
    return d;
}

// Writes only what the document set. A setting it left out keeps its earlier value and is not
// reset to a default.
ConfigDecision RemoteConfigDocument::Apply() const {
    if (loginServer_) GameUtil::loginServer = *loginServer_;
    if (loginServerPort_) GameUtil::loginServerPort = *loginServerPort_;
    if (isAlias_) GameUtil::isAlias = *isAlias_;
    if (versions_) GameConfig::SetRemoteConfig(versions_->first, versions_->second);
    return decision_;
}

// The missing configuration is thrown inside the try so that it takes the same path as a faulty
// document: one logged error and an empty result.
std::optional<ConfigDecision> RemoteConfigDocument::Read(std::string_view body) {
    try {
        auto local = GameConfig::localConfig();
        if (!local)
            throw ConfigDocumentError(
                "there is no packaged configuration \"config\" to take the platform tag from");
        return Parse(body, local->platform(), CurrentBundleVersion::versionCode).Apply();
    } catch (const ConfigDocumentError& e) {
        engine::Log::Error(std::string("The configuration document is refused: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace jex
