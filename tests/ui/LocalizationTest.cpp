// Localised texts: keys looked up through the function that the scripts register (a class-style
// language module that requires its tables, as games write them), formatting, the text
// components beside UI texts, custom texts and 3D text meshes as the language changes, the
// packaged settings, and the game manager's clearing of the lookup.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Text.h"
#include "platform/engine/TextMesh.h"
#include "platform/lua/EngineBindings.h"
#include "script/Providers.h"
#include "tests/platform/LuaTestFixture.h"
#include "ui/CompositeFormat.h"
#include "ui/CustomText.h"
#include "ui/Localization.h"
#include "ui/LocalizationImporter.h"
#include "ui/LocalizedCustomText.h"
#include "ui/LocalizedTextMesh.h"
#include "ui/LocalizedUIText.h"
#include "ui/UIBindings.h"

using engine::SceneObject;
using jex::Localization;
using jex::LocalizationImporter;

namespace {

TEST(CompositeFormat, PlaceholdersBracesAndErrors) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* want;  // null: a format error
    };
    const Case cases[] = {
        {"{0} has {1} gold", {"Ann", "12"}, "Ann has 12 gold"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{{0}} is {0}", {"x"}, "{0} is x"},
        {"}}{{", {}, "}{"},
        {"[{0,4}|{0,-4}]", {"ab"}, "[  ab|ab  ]"},
        {"{0:N2}", {"7"}, "7"},
        {"{0 }", {"z"}, "z"},
        {"no placeholders", {"unused"}, "no placeholders"},
        {"{1}", {"only one"}, nullptr},
        {"{0", {"a"}, nullptr},
        {"{a}", {"a"}, nullptr},
        {"{}", {"a"}, nullptr},
        {"a } b", {"a"}, nullptr},
        {"{-1}", {"a"}, nullptr},
    };
    for (const Case& c : cases) {
        if (c.want) {
            EXPECT_EQ(jex::CompositeFormat(c.format, c.args), c.want) << c.format;
        } else {
            EXPECT_THROW(jex::CompositeFormat(c.format, c.args), jex::FormatError) << c.format;
        }
    }
    EXPECT_EQ(jex::NumberText(5.0), "5");
    EXPECT_EQ(jex::NumberText(0.1f), "0.1");
    EXPECT_EQ(jex::NumberText(-2.5), "-2.5");
    EXPECT_EQ(jex::NumberText(1e20), "1E+20");
}

class LocalizationTest : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        for (auto r : jexlua::EngineBindList()) r(lua->state());
        for (auto r : jexlua::EngineUIBindList()) r(lua->state());
        for (auto r : jex::UIBindList()) r(lua->state());
        UseModules();
        // The game's texts: a language object over tables by language, with a helper that
        // fails deep down for one key.
        AddModule("game.lang.tables", R"(
            return {
                [0] = { [1001] = "Start", [1002] = "Hello {0}, level {1}", [1003] = "\n", [1004] = 5,
                        [1006] = "Bad {", [1007] = "{0} of {1}" },
                [1] = { [1001] = "Anfang", [1002] = "Hallo {0}, Stufe {1}" },
            }
        )");
        AddModule("game.lang.Language", R"(
            local tables = require "game.lang.tables"
            local Language = {}
            Language.__index = Language
            function Language.new() return setmetatable({ asked = {} }, Language) end
            local function check(key)
                if key == 1005 then error("no text for " .. key) end
                return key
            end
            function Language:lookup(key)
                self.asked[#self.asked + 1] = key
                local current = tables[Localization.Instance.SelectedLanguage] or tables[0]
                return current[check(key)]
            end
            function Language:install()
                LocalizationImporter.RegisterLuaFunction(function(key) return self:lookup(key) end)
            end
            return Language
        )");
    }
    void Install() {
        ASSERT_EQ(
            Eval("(function() lang = require('game.lang.Language').new(); lang:install(); return 1 end)()"),
            "1");
    }
    // A UI text authored as text, with a localised text whose CNText is "placeholder", given key.
    static engine::Text* UIText(const std::string& name, const std::string& text, const std::string& key) {
        SceneObject* o = Labelled(name);
        auto* t = o->AddComponent<engine::Text>();
        t->setText(text);
        auto* localized = o->AddComponent<jex::LocalizedUIText>();
        localized->m_text = t;
        localized->SetCNText("placeholder");
        localized->SetKey(key);
        return t;
    }
    static SceneObject* Labelled(const std::string& name) {
        return SceneObject::Create(name, nullptr, engine::RectTransform::StaticType());
    }
};

TEST_F(LocalizationTest, KeysGoThroughTheScriptsLookup) {
    // Before the scripts register their function every key shows as missing.
    EXPECT_EQ(Localization::Get("1001"), "[1001]");
    EXPECT_FALSE(Localization::KeyExist("1001"));
    EXPECT_EQ(Localization::Get(""), "[]");
    Install();
    struct Case {
        const char* key;
        const char* text;
        bool exists;
    };
    const Case cases[] = {
        {"1001", "Start", true},
        {" +1001 ", "Start", true},  // white space and a sign are taken
        {"abc", "[abc]", false},
        {"", "[]", false},
        {"1003", "[1003]", false},  // a lone line feed is no text
        {"1004", "5", true},        // a number is given as its text
        {"1005", "[1005]", false},  // the lookup fails deep in a helper
        {"9999", "[9999]", false},  // nil
        {"2147483648", "[2147483648]", false},
        {"10.5", "[10.5]", false},
        {"1001x", "[1001x]", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Localization::Get(c.key), c.text) << c.key;
        EXPECT_EQ(Localization::KeyExist(c.key), c.exists) << c.key;
    }
    EXPECT_EQ(LocalizationImporter::GetLanguages("1003"), "\n");
    EXPECT_EQ(LocalizationImporter::GetLanguages("1005"), "");
    EXPECT_EQ(Eval("lang.asked[1], lang.asked[2]"), "1001,1001") << "the key reaches the script as a number";

    // Formatting: no arguments leave the text as it is, braces and all.
    EXPECT_EQ(Localization::GetFormat("1002", {}), "Hello {0}, level {1}");
    EXPECT_EQ(Localization::GetFormat("1002", {"Ann", "3"}), "Hello Ann, level 3");
    EXPECT_EQ(Localization::GetFormat("", {"Ann"}), "[]");
    EXPECT_THROW(Localization::GetFormat("1006", {"x"}), jex::FormatError);
    EXPECT_THROW(Localization::GetFormat("1002", {"only"}), jex::FormatError);

    // Scripts ask the same way, arguments as a list or one by one; a bad text is their error.
    EXPECT_EQ(Eval("Localization.Get('1001'), Localization.Get(1001), Localization.KeyExist('1003')"),
              "Start,Start,false");
    EXPECT_EQ(Eval("Localization.GetFormat('1002', {'Bo', 7}), Localization.GetFormat('1007', 1.5, true)"),
              "Hello Bo, level 7,1.5 of True");
    EXPECT_EQ(Eval("Localization.GetFormat('1002', nil), Localization.GetFormat('1002')"),
              "Hello {0}, level {1},Hello {0}, level {1}");
    EXPECT_NE(ErrorOf("Localization.GetFormat('1006', {'x'})").find("not in a correct format"),
              std::string::npos);
    EXPECT_EQ(Eval("LocalizationImporter.IsLineBreak('\\r'), LocalizationImporter.IsLineBreak('\\r\\n'), "
                   "LocalizationImporter.EmptyList == '', Localization.KeyNotFound"),
              "true,false,true,[{0}]");

    // Cleared, the lookup is gone again, and the fallback table stays empty.
    EXPECT_EQ(Eval("(function() LocalizationImporter.OnDestroy(); LocalizationImporter.Refresh(); "
                   "return Localization.Get('1001') end)()"),
              "[1001]");
    EXPECT_TRUE(LocalizationImporter::languageStrings().empty());
}

TEST_F(LocalizationTest, TextComponentsFollowTheLanguageByTheirKinds) {
    Install();
    // A UI text whose authored text is the placeholder takes the first text, then keeps it.
    engine::Text* uiText = UIText("Title", "placeholder", "1001");
    EXPECT_EQ(uiText->text(), "Start");
    // One whose text differs from CNText is never changed.
    engine::Text* otherText = UIText("Other", "typed by hand", "1001");

    // A custom text takes a text only while code has never set one.
    SceneObject* custom = Labelled("Custom");
    auto* customText = custom->AddComponent<jex::CustomText>();
    auto* localizedCustom = custom->AddComponent<jex::LocalizedCustomText>();
    localizedCustom->m_text = customText;
    localizedCustom->SetKey("9999");  // a key without text shows the key, and that is a text
    EXPECT_EQ(customText->text(), "[9999]");
    EXPECT_TRUE(customText->hasSetText());
    localizedCustom->SetKey("1001");
    EXPECT_EQ(customText->text(), "[9999]");
    SceneObject* custom2 = Labelled("Custom2");
    auto* customText2 = custom2->AddComponent<jex::CustomText>();
    auto* localizedCustom2 = custom2->AddComponent<jex::LocalizedCustomText>();
    localizedCustom2->m_text = customText2;
    customText2->setText("set by code");
    localizedCustom2->SetKey("1001");
    EXPECT_EQ(customText2->text(), "set by code");

    // A text mesh always shows the key's text, missing ones included, and follows the language.
    SceneObject* world = SceneObject::Create("Sign");
    auto* mesh = world->AddComponent<engine::TextMesh>();
    auto* localizedMesh = world->AddComponent<jex::LocalizedTextMesh>();
    localizedMesh->m_text = mesh;
    localizedMesh->SetKey("9999");
    EXPECT_EQ(mesh->text(), "[9999]");
    localizedMesh->SetKey("1001");
    EXPECT_EQ(mesh->text(), "Start");

    // The language changes: only the mesh follows.
    Localization::Instance()->SetSelectedLanguage(1);
    EXPECT_EQ(uiText->text(), "Start");
    EXPECT_EQ(otherText->text(), "typed by hand");
    EXPECT_EQ(customText->text(), "[9999]");
    EXPECT_EQ(mesh->text(), "Anfang");
}

TEST_F(LocalizationTest, ParametersFormatTheTextAndTheLanguageCanChangeFromScripts) {
    Install();
    engine::Text* uiText = UIText("Title", "placeholder", "1001");

    SceneObject* world = SceneObject::Create("Sign");
    auto* mesh = world->AddComponent<engine::TextMesh>();
    auto* localizedMesh = world->AddComponent<jex::LocalizedTextMesh>();
    localizedMesh->m_text = mesh;
    localizedMesh->SetKey("1002");
    // Each parameter re-reads the text: a text of two placeholders fails with one parameter.
    EXPECT_THROW(localizedMesh->AddParameter(std::string("Ann")), jex::FormatError);
    EXPECT_EQ(localizedMesh->Parameters().size(), 1u);
    localizedMesh->AddParameter(3);
    EXPECT_EQ(mesh->text(), "Hello Ann, level 3");

    // The scripts switch the language: the mesh follows, the UI text keeps its first text.
    EXPECT_EQ(Eval("(function() Localization.Instance.SelectedLanguage = 1; return "
                   "Localization.Instance.SelectedLanguage end)()"),
              "1");
    EXPECT_EQ(mesh->text(), "Hallo Ann, Stufe 3");
    EXPECT_EQ(uiText->text(), "Start");

    // Parameters cleared are not re-read until the next change; a float parameter reads short.
    localizedMesh->ClearParameters();
    EXPECT_EQ(mesh->text(), "Hallo Ann, Stufe 3");
    Localization::Instance()->InvokeOnLocalize();
    EXPECT_EQ(mesh->text(), "Hallo {0}, Stufe {1}");
    Localization::Instance()->SetSelectedLanguage(0);
    localizedMesh->SetKey("1007");
    localizedMesh->m_parameters = {1.5f};
    localizedMesh->AddParameter(std::string("x"));
    EXPECT_EQ(mesh->text(), "1.5 of x");

    // Destroyed, a component no longer hears the language.
    engine::DestroyImmediate(world);
    Localization::Instance()->SetSelectedLanguage(0);
    EXPECT_EQ(Localization::Instance()->Localize.size(), 1u);
}

TEST_F(LocalizationTest, ARegistrationIsKeptOnceAndAMissingElementIsReported) {
    Install();
    struct Counting : jex::ILocalize {
        int calls = 0;
        void OnLocalize() override { ++calls; }
    } counting;
    auto loc = Localization::Instance();
    const std::size_t before = loc->Localize.size();
    loc->AddOnLocalizeEvent(counting);
    loc->AddOnLocalizeEvent(counting);
    EXPECT_EQ(counting.calls, 2) << "applied at each registration";
    EXPECT_EQ(loc->Localize.size(), before + 1);
    loc->InvokeOnLocalize();
    EXPECT_EQ(counting.calls, 3);
    loc->RemoveOnLocalizeEvent(counting);
    loc->InvokeOnLocalize();
    EXPECT_EQ(counting.calls, 3);

    // Scripts may listen as well.
    EXPECT_EQ(
        Eval("(function() heard = 0; Localization.Instance:add_Localize(function() heard = heard + 1 end); "
             "Localization.Instance:InvokeOnLocalize(); return heard end)()"),
        "1");

    SceneObject* bare = Labelled("Bare");
    bare->AddComponent<jex::LocalizedTextMesh>()->SetKey("1001");
    auto* ui = bare->AddComponent<jex::LocalizedUIText>();
    ui->SetKey("9999");
    // Each at its creation and at its new key.
    int mesh = 0, text = 0;
    for (auto& w : Lines(engine::LogType::Warning)) {
        mesh += w.find("Missing text component for Bare (LocalizedTextMesh)") != std::string::npos;
        text += w.find("Missing text component for Bare (LocalizedUIText)") != std::string::npos;
    }
    EXPECT_EQ(mesh, 2);
    EXPECT_EQ(text, 2);
}

TEST_F(LocalizationTest, TheSettingsComeFromThePackagedAsset) {
    jextest::WriteFile(std::filesystem::path(package()) / "resources/Localization.json",
                       R"({"m_selectedLanguage": 1, "m_fallbackLanguage": 0})");
    Install();
    EXPECT_EQ(Localization::Instance()->SelectedLanguage(), 1);
    EXPECT_EQ(Localization::Get("1001"), "Anfang");
    EXPECT_TRUE(Lines(engine::LogType::Warning).empty());

    // Without it the defaults hold, with a warning.
    engine::ResetStatics();
    std::filesystem::remove(std::filesystem::path(package()) / "resources/Localization.json");
    EXPECT_EQ(Localization::Instance()->SelectedLanguage(), 0);
    EXPECT_EQ(Lines(engine::LogType::Warning).size(), 1u);
}

TEST_F(LocalizationTest, TheGameManagersProviderClearsTheLookup) {
    Install();
    ASSERT_TRUE(LocalizationImporter::hasLookup());
    jex::providers::Run(jex::providers::ClearLocalizationLookup());
    EXPECT_FALSE(LocalizationImporter::hasLookup());
    EXPECT_EQ(Localization::Get("1001"), "[1001]");
    // It stays filled across resets.
    engine::ResetStatics();
    Install();
    jex::providers::Run(jex::providers::ClearLocalizationLookup());
    EXPECT_FALSE(LocalizationImporter::hasLookup());
}

}  // namespace
