// The remote configuration document: every member the reading looks up, its type and precedence,
// "|" splitting, absent members, wrong types, documents that are not JSON or null, and the rule
// that a refused document changes nothing.
#include <gtest/gtest.h>

#include "foundation/GameUtil.h"
#include "platform/engine/Log.h"
#include "startup/GameConfig.h"
#include "startup/RemoteConfigDocument.h"
#include "tests/support/TestEngine.h"

using namespace jex;

namespace {

// What a reading leaves behind. The fixture sets the "before" state of each field first, so a
// field the document does not set keeps it.
struct After {
    // These defaults repeat the values Run seeds, so After{} means "nothing changed". If one side
    // changes without the other, the cases that leave that field at its default fail.
    std::string server = "before.example.com";
    std::int32_t port = 1;
    bool alias = false;
    std::string subVersion = "pre-sub";
    std::string resVersion = "pre-res";
    // Filled by Run with what Apply returned. In an expected After, none stands for
    // ConfigDecision{}, because the comparison replaces an empty optional with that value.
    std::optional<ConfigDecision> decision = std::nullopt;  // none: the defaults
};

// One row of the table. Rows are written by position, so one that sets platform or aliasBefore has
// to pass refused first, as "" when the document is to be accepted.
struct Case {
    const char* name;
    std::string body;
    After after;               // when it is read
    // Compared as a substring of the exception's text, so a row may give just the telling part.
    // Being empty is what marks a row as accepted.
    std::string refused = "";  // else: the reason, which then changes nothing
    // The section name handed to Parse. "fennick" in one row names a section its document lacks,
    // which leads the reading to "android".
    std::string platform = "taptap";
    // The flag's value before the reading. Rows that expect false from a present alias start from
    // true, since from false a written false could not be told from an untouched flag.
    bool aliasBefore = false;
};

// Spells out a full decision. The rows show what absent members give: update true, open false,
// minVersion 0, apkName "0", apkSize 0 and no URL. So a section with only minVersion -5 expects
// Decide(true, false, -5, "0", 0).
ConfigDecision Decide(bool update, bool open, std::int32_t minVersion, std::string apkName,
                      std::int32_t apkSize, std::optional<std::string> appUrl = std::nullopt) {
    // Filled by position: update and open are both bool, so swapping them would still compile. An
    // absent appUrl differs from an empty one; the row with "appurl": "" expects an optional that
    // holds "".
    return {update, open, minVersion, std::move(apkName), apkSize, std::move(appUrl)};
}

// A member nested deeper than any parser's stack would like, in a place the reading never looks.
std::string Deep(int levels) {
    // Deep(2) gives "[[]]". The brackets balance, so the body around them remains valid JSON and
    // the row tests depth alone.
    return std::string(levels, '[') + std::string(levels, ']');
}

// Runs a reading against process-wide state (GameUtil's statics and GameConfig's remote
// configuration), which outlives a single case. Run therefore seeds all of it again each time.
class RemoteConfig : public jextest::EngineTest {
  protected:
    // Reads the case's body the way the start-up does; what it left behind.
    After Run(const Case& c, std::optional<ConfigDecision>& decision, std::string& reason) {
        // These seeds must match the defaults of After. Without them a case would inherit the
        // server, flag or versions that the case before it applied.
        GameUtil::loginServer = "before.example.com";
        GameUtil::loginServerPort = 1;
        GameUtil::isAlias = c.aliasBefore;
        GameConfig::SetRemoteConfig("pre-sub", "pre-res");
        // The caller's outputs are cleared too, so a refusal leaves decision empty and a success
        // leaves reason empty. The loop checks both.
        decision.reset();
        reason.clear();
        try {
            // Parse and Apply form one expression, so a throw from either leaves decision unset.
            // The version code 1705 selects keys such as "1705", "1705port" and "1705alias";
            // "17050" and "1800port" must not match. Only ConfigDocumentError counts as a refusal:
            // another exception leaves Run and fails the test.
            decision = RemoteConfigDocument::Parse(c.body, c.platform, 1705).Apply();
        } catch (const ConfigDocumentError& e) {
            reason = e.what();
        }
        // Read after the try block, on success and refusal alike, so that a refused document can
        // be shown to have left the seeds in place.
        auto remote = GameConfig::remoteConfig();
        return {GameUtil::loginServer, GameUtil::loginServerPort, GameUtil::isAlias,
                remote->subVersion,    remote->resVersion,        decision};
    }
};

}  // namespace

TEST_F(RemoteConfig, ATableOfDocuments) {
    // Accepted rows come first, then refused ones. For the versions, the text before the first bar
    // is subVersion and the next piece resVersion, with "0" for an empty one: "7|" gives "7" and
    // "0", "a|b|c" gives "a" and "b". Text without a bar is the resource version, so "12" gives
    // "0" and "12". An absent "1705" leaves both seeds, unlike an empty one, which sets both to
    // "0".
    const Case cases[] = {
        {"the literal null: the defaults, nothing set", "null", After{}},
        {"an empty section: the defaults", R"({"taptap": {}})", After{}},
        {"every member of the section",
         R"({"taptap": {"update": "1", "open": "1", "alias": "1", "minVersion": 1800, "apkName": "game_1800",
             "apkSize": 85, "appurl": "https://store.example.com/game", "1705": "3|12_20480"}})",
         After{.alias = true,
               .subVersion = "3",
               .resVersion = "12_20480",
               .decision = Decide(true, true, 1800, "game_1800", 85, "https://store.example.com/game")}},
        {"the server address: top level, then section, then the version code's keys",
         R"({"domain": "a.example.com", "port": 9000,
             "taptap": {"domain": "b.example.com", "port": 9100, "1705domain": "c.example.com", "1705port": 9200}})",
         After{.server = "c.example.com", .port = 9200}},
        {"the section overrides the top level",
         R"({"domain": "a.example.com", "port": 9000, "taptap": {"port": 9100}})",
         After{.server = "a.example.com", .port = 9100}},
        {"the top level alone", R"({"domain": "a.example.com", "port": 0, "taptap": {}})",
         After{.server = "a.example.com", .port = 0}},
        {"keys of another version code are nobody's",
         R"({"taptap": {"1800domain": "x", "1800port": 1, "1800": "9|9", "17050": "8|8"}})", After{}},
        {"update \"false\" leaves the patch check on", R"({"taptap": {"update": "false"}})", After{}},
        {"only update \"0\" turns it off", R"({"taptap": {"update": "0"}})",
         After{.decision = Decide(false, false, 0, "0", 0)}},
        {"open \"true\" leaves the update road off", R"({"taptap": {"open": "true"}})", After{}},
        {"alias \"true\" is false", R"({"taptap": {"alias": "true"}})", After{}, "", "taptap", true},
        {"alias \"1\", then 1705alias \"0\"", R"({"taptap": {"alias": "1", "1705alias": "0"}})", After{}, "",
         "taptap", true},
        {"1705alias \"1\" alone", R"({"taptap": {"1705alias": "1"}})", After{.alias = true}},
        {"no alias leaves the flag as it was", R"({"taptap": {}})", After{.alias = true}, "", "taptap", true},
        {"data and resource version", R"({"taptap": {"1705": "3|12_20480"}})",
         After{.subVersion = "3", .resVersion = "12_20480"}},
        {"a resource version alone", R"({"taptap": {"1705": "12"}})",
         After{.subVersion = "0", .resVersion = "12"}},
        {"a bar alone", R"({"taptap": {"1705": "|"}})", After{.subVersion = "0", .resVersion = "0"}},
        {"further pieces are ignored", R"({"taptap": {"1705": "a|b|c"}})",
         After{.subVersion = "a", .resVersion = "b"}},
        {"an empty value", R"({"taptap": {"1705": ""}})", After{.subVersion = "0", .resVersion = "0"}},
        {"a data version alone", R"({"taptap": {"1705": "7|"}})",
         After{.subVersion = "7", .resVersion = "0"}},
        {"no member 1705 leaves the versions as they were", R"({"taptap": {"update": "1"}})", After{}},
        {"a tag with no section reads \"android\"",
         R"({"android": {"1705": "1|2", "minVersion": 3}, "other": {"1705": "8|9"}})",
         After{.subVersion = "1", .resVersion = "2", .decision = Decide(true, false, 3, "0", 0)}, "",
         "fennick"},
        {"the tag's section before \"android\"; a broken \"android\" is not looked at",
         R"({"taptap": {"1705": "1|2"}, "android": "broken"})", After{.subVersion = "1", .resVersion = "2"}},
        {"members nobody looks up are ignored, whatever they hold",
         R"({"extra": )" + Deep(100000) + R"(, "taptap": {"more": {"a": [1, 2.5, null]}, "minVersion": -5}})",
         After{.decision = Decide(true, false, -5, "0", 0)}},
        {"the integer bounds", R"({"port": 2147483647, "taptap": {"minVersion": -2147483648}})",
         After{.port = 2147483647, .decision = Decide(true, false, -2147483648, "0", 0)}},
        {"text in any script", R"({"taptap": {"apkName": "游戏_1800", "appurl": ""}})",
         After{.decision = Decide(true, false, 0, "游戏_1800", 0, "")}},

        // Refused whole, before anything of it is applied.
        {"not JSON", "{\"taptap\": {", After{}, "it is not JSON"},
        {"an empty body", "", After{}, "it is not JSON"},
        {"HTML from a proxy", "<html>502</html>", After{}, "it is not JSON"},
        {"text after the document", R"({"taptap": {}} x)", After{}, "it is not JSON"},
        {"not UTF-8", "{\"taptap\": {\"apkName\": \"\xff\"}}", After{}, "it is not JSON"},
        {"an array", R"([{"taptap": {}}])", After{}, "it is an array, not an object"},
        {"a string", R"("taptap")", After{}, "it is a string, not an object"},
        {"no section", R"({"domain": "new.example.com", "ios": {}})", After{},
         "it has no section: neither a member \"taptap\" nor \"android\""},
        {"a section that is no object", R"({"taptap": ["update"]})", After{},
         "the member \"taptap\" of the document is an array, not an object"},
        {"a port as text", R"({"port": "11101", "taptap": {}})", After{},
         "the member \"port\" of the document is a string, not an integer"},
        {"a domain as a number", R"({"domain": 5, "taptap": {}})", After{},
         "the member \"domain\" of the document is a number, not a string"},
        {"a port past 32 bits", R"({"port": 2147483648, "taptap": {}})", After{},
         "is a number outside the 32-bit range, not an integer"},
        {"a fraction", R"({"taptap": {"apkSize": 85.5}})", After{},
         "the member \"apkSize\" of the section \"taptap\" is a number written with a fraction or an "
         "exponent"},
        {"an exponent", R"({"taptap": {"minVersion": 1e3}})", After{}, "with a fraction or an exponent"},
        {"a flag as a number", R"({"taptap": {"update": 0}})", After{},
         "the member \"update\" of the section \"taptap\" is a number"},
        {"a flag as a boolean", R"({"taptap": {"open": true}})", After{}, "is a boolean, not a string"},
        {"a null link", R"({"taptap": {"appurl": null}})", After{},
         "the member \"appurl\" of the section \"taptap\" is null"},
        {"versions as a number", R"({"taptap": {"1705": 3}})", After{}, "the member \"1705\" of the section"},
        {"the version code's port as text", R"({"taptap": {"1705port": "9200"}})", After{}, "\"1705port\""},
        // The Part would have applied the server address before it found the fault.
        {"a good server address before a later fault",
         R"({"domain": "new.example.com", "port": 9000, "taptap": {"alias": "1", "1705": "5|6", "1705port": "x"}})",
         After{}, "\"1705port\"", "taptap", false},
    };
    for (const Case& c : cases) {
        // All rows share one test body, so this puts the row's name into the failure messages.
        SCOPED_TRACE(c.name);
        std::optional<ConfigDecision> decision;
        std::string reason;
        After after = Run(c, decision, reason);
        // A refused row needs both signs: no decision, and a reason that contains the expected
        // text. The full reason is printed when the text is not found.
        if (!c.refused.empty()) {
            EXPECT_FALSE(decision.has_value());
            EXPECT_NE(reason.find(c.refused), std::string::npos) << reason;
        } else {
            EXPECT_EQ(reason, "");
            // Needed before the comparison below: value_or would turn a missing decision into the
            // defaults, and a row that expects the defaults would pass without any decision. Being
            // an ASSERT, it ends the whole test, so later rows do not run.
            ASSERT_TRUE(decision.has_value());
            EXPECT_EQ(after.decision.value_or(ConfigDecision{}), c.after.decision.value_or(ConfigDecision{}));
        }
        // Checked for refused rows as well. Their After{} equals the seeds, so a server, port,
        // flag or version applied before the fault was found shows up here.
        EXPECT_EQ(after.server, c.after.server);
        EXPECT_EQ(after.port, c.after.port);
        EXPECT_EQ(after.alias, c.after.alias);
        EXPECT_EQ(after.subVersion, c.after.subVersion);
        EXPECT_EQ(after.resVersion, c.after.resVersion);
    }
}

// Read gets only the text: the platform comes from the packaged configuration, and a refusal comes
// back as an empty result plus an error in the log, not as an exception. The same document with an
// "android" section would be readable if a platform were known.
TEST_F(RemoteConfig, TheStartUpsReadingTakesThePackagedTagAndLogsARefusal) {
    // Without a packaged configuration there is no section to choose.
    EXPECT_FALSE(RemoteConfigDocument::Read(R"({"android": {}})"));
    EXPECT_TRUE(Logged(engine::LogType::Error,
                       "The configuration document is refused: there is no packaged "
                       "configuration \"config\""));

    // Gives the package a platform, "fennick", which the next document has as a section of its
    // own.
    jextest::WriteFile(std::filesystem::path(package()) / "resources/config.json",
                       R"({"m_platform": "fennick", "m_assetDomain": "http://cdn.example.com"})");
    // Has to follow the write: the Read above already looked for the configuration when there was
    // no file, and the next one must find the new file.
    GameConfig::ResetConfig();
    auto d =
        RemoteConfigDocument::Read(R"({"fennick": {"1705": "4|5", "open": "1"}, "android": {"1705": "x"}})");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->open);
    // "4|5" comes from the "fennick" section. Had "android" been chosen, its "x" has no bar and
    // would give "0" and "x". The match also relies on the fixture's version code being 1705.
    EXPECT_EQ(GameConfig::remoteConfig()->subVersion, "4");
    EXPECT_EQ(GameConfig::remoteConfig()->resVersion, "5");

    // Drops the first refusal's line, so the check below sees only what the next reading logs.
    engine::Log::Clear();
    EXPECT_FALSE(RemoteConfigDocument::Read(R"({"fennick": {"1705": 4}})"));
    EXPECT_TRUE(
        Logged(engine::LogType::Error,
               "The configuration document is refused: the member \"1705\" of the section \"fennick\" is "
               "a number, not a string"));
    // Still "4" from the accepted document: the refused one left the earlier result alone.
    EXPECT_EQ(GameConfig::remoteConfig()->subVersion, "4");
}
