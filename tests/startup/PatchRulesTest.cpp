// The start-up's rules for patches and updates, as tables: when a patch is needed, when a resource
// patch asks first, how sizes are written, and which update links may be opened.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Prefs.h"
#include "startup/GameConfig.h"
#include "startup/GameStartController.h"
#include "startup/PatchArchive.h"
#include "tests/support/TestEngine.h"

namespace {
namespace fs = std::filesystem;
using jex::GameStartController;
using jex::PatchKind;

class PatchRules : public jextest::EngineTest {};

TEST_F(PatchRules, APatchIsNeededWhenTheDeviceLacksTheAnnouncedVersion) {
    const struct {
        const char* remote;
        const char* packaged;
        std::optional<std::string> stored;
        bool folder;  // the local platform folder exists
        bool needed;
    } cases[] = {
        {"0", "", std::nullopt, false, false},  // nothing announced
        {"0", "0", "5", true, false},
        {"12", "12", std::nullopt, false, false},  // the package holds it, whatever is stored
        {"12", "12", "11", true, false},
        {"12", "", std::nullopt, true, true},
        {"12", "", "", true, true},
        {"12", "11", "11", true, true},
        {"12", "", "12", true, false},
        {"12", "", "12", false, true},  // unpacked once, the files cleared since
        {"12_20480", "", "12", true, true},
        {"12", "", "12 ", true, true},  // ordinal comparisons
        {"a", "A", std::nullopt, true, true},
    };
    for (PatchKind kind : {PatchKind::Resource, PatchKind::Data}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind == PatchKind::Resource ? "res " : "data ") + c.remote +
                         " packaged " + c.packaged + " stored " + c.stored.value_or("<none>") +
                         (c.folder ? " folder" : ""));
            TearDown();
            SetUp();
            const char* field = kind == PatchKind::Resource ? "m_resVersion" : "m_subVersion";
            jextest::WriteFile(
                fs::path(package()) / "resources/config.json",
                std::string(R"({"m_assetDomain": "http://h", ")") + field + R"(": ")" + c.packaged + R"("})");
            // The other kind announces a version of its own, which must not count.
            if (kind == PatchKind::Resource)
                jex::GameConfig::SetRemoteConfig("77", c.remote);
            else
                jex::GameConfig::SetRemoteConfig(c.remote, "77");
            const std::string key = kind == PatchKind::Resource ? jex::GameConfig::LocalResVersionKey()
                                                                : jex::GameConfig::LocalSubVersionKey();
            if (c.stored) engine::Prefs::SetString(key, *c.stored);
            fs::remove_all(fs::path(persistent()) / "1705");  // the test's own folder, left by the last case
            if (c.folder) fs::create_directories(GameStartController::PatchFolder());
            EXPECT_EQ(GameStartController::PatchNeeded(kind), c.needed);
        }
    }
    EXPECT_EQ(GameStartController::PatchFolder(), persistent() + "/1705/android/");
}

TEST_F(PatchRules, ALargeResourcePatchAsksFirstOffWifi) {
    using engine::NetworkReachability;
    const struct {
        const char* version;
        NetworkReachability network;
        std::optional<std::string> size;  // in the prompt; none: no prompt
    } cases[] = {
        {"12", NetworkReachability::ReachableViaCarrierDataNetwork, std::nullopt},
        {"12_15360", NetworkReachability::ReachableViaCarrierDataNetwork, std::nullopt},
        {"12_15361", NetworkReachability::ReachableViaCarrierDataNetwork, "15.0M"},
        {"12_20480", NetworkReachability::ReachableViaCarrierDataNetwork, "20.0M"},
        {"12_1048576", NetworkReachability::ReachableViaCarrierDataNetwork, "1,024.0M"},
        {"12_2147483647", NetworkReachability::NotReachable, "2,097,151.0M"},
        {"12_1048576", NetworkReachability::ReachableViaLocalAreaNetwork, std::nullopt},
        // A size piece that is no 32-bit decimal integer, or not above 0, counts as no size.
        {"12_20480k", NetworkReachability::ReachableViaCarrierDataNetwork, std::nullopt},
        {"12_-20480", NetworkReachability::ReachableViaCarrierDataNetwork, std::nullopt},
        {"12_99999999999", NetworkReachability::ReachableViaCarrierDataNetwork, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        engine::Application::SetInternetReachability(c.network);
        auto prompt =
            GameStartController::SizePrompt(jex::PatchArchive::ResourceSizeKb(c.version).value_or(0));
        if (!c.size) {
            EXPECT_EQ(prompt, std::nullopt);
        } else {
            EXPECT_EQ(prompt, "为了更好的游戏体验，需要更新下载" + *c.size + "的增量包。");
        }
    }
}

TEST_F(PatchRules, SizesAreWrittenWithGroupsOfThreeAndOneDecimalWhateverTheLocale) {
    // A locale that groups with "." and writes "," for the decimal point must not change them.
    const char* saved = std::setlocale(LC_ALL, nullptr);
    const std::string before = saved ? saved : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {85, "85.0M"},
        {0, "0.0M"},
        {999, "999.0M"},
        {1000, "1,000.0M"},
        {1024, "1,024.0M"},
        {123456, "123,456.0M"},
        {1234567, "1,234,567.0M"},
        {2.5, "2.5M"},
        {-1500, "-1,500.0M"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameStartController::SizeText(c.value), c.text) << c.value;
    std::setlocale(LC_ALL, before.c_str());
}

TEST_F(PatchRules, OnlyLinksOfTheBuildsSchemesMayBeOpened) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://example.com/get", true},
        {"HTTPS://example.com/get", true},
        {"Market://details?id=com.example", true},
        {"file:///sdcard/game.apk", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;end", false},
        {"httpsx://example.com", false},
        {"://example.com", false},
        {"example.com/get", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(GameStartController::AppUrlAllowed(c.url), c.allowed) << c.url;
}

}  // namespace
