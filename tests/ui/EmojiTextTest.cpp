// Emoji and link text: the markup read into links and sprite tags, exact layouts with the built-in
// font (20 px: 10 a character, lines 25 high, glyphs 20 high from a baseline 2.5 above the line's
// foot), sprites of a real atlas bundle over the boxes, and link clicks through the event system
// to a script's class-style receiver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "tests/ui/InlineTextFixture.h"
#include "ui/EmojiText.h"
#include "ui/SpriteReference.h"

namespace {

using engine::Rect;
using engine::Vector2;
using jex::EmojiText;

using EmojiTextTest = jextest::InlineTextTest;

TEST_F(EmojiTextTest, MarkupGivesTheDrawnTextItsLinksAndItsSpriteTags) {
    struct Link {
        std::string name;
        int start, end;
    };
    struct Tag {
        std::string name;
        int index;
        Vector2 size;
        int length;
    };
    struct Case {
        const char* label;
        std::string source, drawn;
        std::vector<Link> links;
        std::vector<Tag> tags;
    };
    const std::string smile = "<quad name=smile size=24 width=1.5/>";
    const std::vector<Case> cases = {
        {"a link", "Hi <a href=u1>there</a>!", "Hi there!", {{"u1", 12, 31}}, {}},
        {"a sprite tag", smile, smile, {}, {{"smile", 0, {36, 24}, 36}}},
        {"a link read back", "a<a href=x>b</a>", "ab", {{"x", 4, 7}}, {}},
        {"links side by side", "<a href=p>x</a><a href=q>yz</a>", "xyz", {{"p", 0, 3}, {"q", 4, 11}}, {}},
        {"characters, not bytes",
         "你好<a href=u>世界</a>" + smile,
         "你好世界" + smile,
         {{"u", 8, 15}},
         {{"smile", 4, {36, 24}, 36}}},
        {"a link's text across a line break", "<a href=n>one\ntwo</a>", "one\ntwo", {{"n", 0, 27}}, {}},
        {"a sprite tag inside a link",
         "<a href=g>" + smile + "</a>",
         smile,
         {{"g", 0, 143}},
         {{"smile", 0, {36, 24}, 36}}},
        {"the shortest name that ends a whole tag",
         "<quad name=a/> <quad name=b size=2 width=1/>",
         "<quad name=a/> <quad name=b size=2 width=1/>",
         {},
         {{"a/> <quad name=b", 0, {2, 2}, 44}}},
        {"shares of the font size and of the height",
         "<quad name=c size=50% width=150%/>",
         "<quad name=c size=50% width=150%/>",
         {},
         {{"c", 0, {15, 10}, 34}}},
        {"empty, spaced and malformed tags stay text",
         "<a href=>e</a> <a href=x y>s</a> <a href= z>t</a> <quad name=d size=1.5.2 width=1/>"
         "<quad name=e size=2 width=/>",
         "<a href=>e</a> <a href=x y>s</a> <a href= z>t</a> <quad name=d size=1.5.2 width=1/>"
         "<quad name=e size=2 width=/>",
         {},
         {}},
        {"a name takes at least one character",
         "<quad name= size=1 width=1/>",
         "<quad name= size=1 width=1/>",
         {},
         {}},
        {"an unclosed link stays text", "<a href=x>open <b>", "<a href=x>open <b>", {}, {}},
        {"a link takes the first closing tag",
         "<a href=x>1 <a href=y>2</a>3</a>",
         "1 <a href=y>23</a>",
         {{"x", 0, 51}},
         {}},
        {"an empty source", "", "", {}, {}},
    };
    for (const Case& c : cases) {
        EmojiText* t = MakeText({400, 100});
        t->setText(c.source);
        EXPECT_EQ(t->text(), c.drawn) << c.label;
        ASSERT_EQ(t->hrefInfos().size(), c.links.size()) << c.label;
        for (std::size_t i = 0; i < c.links.size(); ++i) {
            EXPECT_EQ(t->hrefInfos()[i].name, c.links[i].name) << c.label;
            EXPECT_EQ(t->hrefInfos()[i].startIndex, c.links[i].start) << c.label;
            EXPECT_EQ(t->hrefInfos()[i].endIndex, c.links[i].end) << c.label;
        }
        ASSERT_EQ(t->spriteTags().size(), c.tags.size()) << c.label;
        for (std::size_t i = 0; i < c.tags.size(); ++i) {
            EXPECT_EQ(t->spriteTags()[i].name, c.tags[i].name) << c.label;
            EXPECT_EQ(t->spriteTags()[i].index, c.tags[i].index) << c.label;
            EXPECT_EQ(t->spriteTags()[i].size, c.tags[i].size) << c.label;
            EXPECT_EQ(t->spriteTags()[i].Length, c.tags[i].length) << c.label;
        }
        Step();  // laid out and drawn, whatever the markup
        engine::SceneObject* o = t->sceneObject();
        engine::DestroyImmediate(o);
    }
}

TEST_F(EmojiTextTest, ASpriteTagsBoxIsHiddenAndItsImageShowsTheSpriteOverIt) {
    // Whatever the pivot, the image sits on the box, measured from the rectangle's centre.
    for (Vector2 pivot : {Vector2{0.5f, 0.5f}, Vector2{0, 1}}) {
        EmojiText* t = MakeText({200, 100}, pivot);
        t->setText("ab<quad name=smile size=24 width=1.5/>c");
        Step();
        // Mesh: 39 characters of four vertices. The box is the third character's quad: 36 x 24 on
        // the first line's baseline, 27.5 above the rectangle's centre line... here in local space.
        const auto& v = t->mesh().vertices;
        ASSERT_EQ(v.size(), 39u * 4);
        Vector2 origin{-200 * pivot.x, 100 * (1 - pivot.y)};  // the rectangle's upper-left corner
        EXPECT_EQ(v[8].position.x, origin.x + 20);
        EXPECT_EQ(v[8].position.y, origin.y - 22.5f + 24);
        EXPECT_EQ(v[10].position.x, origin.x + 56);
        EXPECT_EQ(v[11].position.y, origin.y - 22.5f);
        for (int k = 8; k < 12; ++k) EXPECT_EQ(v[static_cast<std::size_t>(k)].uv0, (Vector2{0, 0})) << k;
        EXPECT_EQ(v[4].uv0, (Vector2{0, 1}));            // "b" keeps its glyph
        EXPECT_EQ(v[38 * 4].position.x, origin.x + 56);  // "c" after the box
        ASSERT_EQ(t->spriteTags().size(), 1u);
        EXPECT_EQ(t->spriteTags()[0].position, (Vector2{-62, 39.5f}));

        // The next frame step places the image.
        Step();
        ASSERT_EQ(t->images().size(), 1u);
        engine::Image* image = t->images()[0].get();
        EXPECT_EQ(image->transform()->parent(), t->transform());
        EXPECT_EQ(image->sceneObject()->layer, 5);
        EXPECT_FALSE(image->raycastTarget);
        EXPECT_TRUE(image->enabled());
        ASSERT_TRUE(image->sprite());
        EXPECT_EQ(image->sprite()->name(), "smile");
        auto* rt = static_cast<engine::RectTransform*>(image->transform());
        EXPECT_EQ(rt->anchoredPosition(), (Vector2{-62, 39.5f}));
        EXPECT_EQ(rt->sizeDelta, (Vector2{36, 24}));
        engine::DestroyImmediate(t->sceneObject());
    }
}

TEST_F(EmojiTextTest, ThePoolKeepsItsImagesAndDisablesThoseNoTagUses) {
    EmojiText* t = MakeText({400, 100});
    t->setText(
        "<quad name=smile size=20 width=1/><quad name=nope size=20 width=1/>"
        "<quad name=coin size=16 width=1/>");
    Step(2);
    ASSERT_EQ(t->images().size(), 3u);
    // A sprite missing from the atlas leaves its image disabled and empty; its box stays hidden.
    std::vector<bool> enabled;
    for (auto& i : t->images()) enabled.push_back(i->enabled());
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(t->images()[1]->sprite());
    EXPECT_EQ(t->mesh().vertices[4u * 34].uv0, (Vector2{0, 0}));

    t->setText("x<quad name=coin size=16 width=2/>");
    Step(2);
    ASSERT_EQ(t->images().size(), 3u);
    EXPECT_TRUE(t->images()[0]->enabled());
    EXPECT_EQ(t->images()[0]->sprite()->name(), "coin");
    for (int i = 1; i < 3; ++i) {
        EXPECT_FALSE(t->images()[static_cast<std::size_t>(i)]->enabled()) << i;
        EXPECT_FALSE(t->images()[static_cast<std::size_t>(i)]->sprite()) << i;
    }

    // An image destroyed by someone else is dropped and made anew.
    engine::DestroyImmediate(t->images()[0]->sceneObject());
    t->setText("<quad name=smile size=20 width=1/><quad name=coin size=20 width=1/>");
    Step(2);
    EXPECT_EQ(t->images().size(), 2u);
    EXPECT_EQ(t->transform()->childCount(), 2);
}

TEST_F(EmojiTextTest, TheSameSourceTwiceRebuildsNothingTheSecondTime) {
    EmojiText* t = MakeText({400, 100});
    t->setText("Hi <a href=u1>there</a>!");
    Step();
    EXPECT_FALSE(t->verticesDirty());
    t->setText("Hi <a href=u1>there</a>!");
    EXPECT_FALSE(t->verticesDirty());
    t->setText("Hi <a href=u2>there</a>!");
    EXPECT_TRUE(t->verticesDirty());
    EXPECT_EQ(t->hrefInfos()[0].name, "u2");
}

TEST_F(EmojiTextTest, ATextTooLongIsRefusedAndThePresentOneStays) {
    EmojiText* t = MakeText({400, 100});
    t->setText("<a href=k>kept</a>");
    EXPECT_THROW(t->setText(std::string(EmojiText::kMaxTextBytes + 1, 'x')), std::length_error);
    EXPECT_EQ(t->text(), "kept");
    // The limit itself, with the worst markup for the tag search, is read whole.
    std::string many;
    while (many.size() + 20 <= EmojiText::kMaxTextBytes) many += "<quad name= size=1 ";
    t->setText(many);
    EXPECT_TRUE(t->spriteTags().empty());
    Step();
}

// A class-style receiver, as games write their chat panels.
constexpr const char* kChatModule = R"(
    local Chat = {}
    Chat.__index = Chat
    function Chat.new(text)
        local self = setmetatable({ text = text, clicked = {} }, Chat)
        text:RegisterLua(self, Chat.onLink)
        return self
    end
    function Chat:onLink(value) self.clicked[#self.clicked + 1] = value end
    function Chat:log() return table.concat(self.clicked, " ") end
    return Chat
)";

TEST_F(EmojiTextTest, AWrappedLinkHasABoxALineAndAClickOnEitherReachesTheReceiver) {
    EmojiText* t = MakeText({100, 100});
    AddModule("game.chat.Chat", kChatModule);
    jexlua::Push(lua->state(), t);
    lua_setglobal(lua->state(), "label");
    lua->DoString(R"(chat = require("game.chat.Chat").new(label))");
    lua->DoString(R"(label.text = "abc <a href=u1>defg hijk</a>")");
    Step();
    // "abc defg " fills the first line; "hijk" starts the second.
    ASSERT_EQ(t->hrefInfos().size(), 1u);
    EXPECT_EQ(t->hrefInfos()[0].boxes, (std::vector<Rect>{{-10, 27.5f, 40, 20}, {-50, 2.5f, 40, 20}}));
    EXPECT_EQ(Eval("label.text"), "abc defg hijk");

    Click({10, 37});   // on "efg" of the first line
    Click({-30, 12});  // on "ij" of the second
    Click({0, 12});    // beside "hijk": no link
    Click({-40, 37});  // on "abc": no link
    EXPECT_EQ(Eval("chat:log()"), "u1 u1");

    // Without a receiver the function gets the value alone; a new function keeps the receiver.
    lua->DoString(R"(label:RegisterLua(nil, function(value, more) last = J(value, more) end))");
    Click({-30, 12});
    EXPECT_EQ(Eval("last"), "u1,nil");
    lua->DoString(R"(
        label:RegisterLua(chat, nil)
        label.onClick = function(self, value) self.clicked[#self.clicked + 1] = value .. "!" end)");
    Click({-30, 12});
    EXPECT_EQ(Eval("chat:log(), label.onClick ~= nil"), "u1 u1 u1!,true");
    lua->DoString("label.onClick = nil");
    Click({-30, 12});
    EXPECT_EQ(Eval("chat:log(), label.onClick"), "u1 u1 u1!,nil");
    EXPECT_NE(ErrorOf("label.onClick = 3"), "no error");
    EXPECT_NE(ErrorOf("label.text = string.rep('x', 20000)"), "no error");
}

TEST_F(EmojiTextTest, TwoLinksSideBySideEachGiveTheirOwnValue) {
    EmojiText* t = MakeText({400, 100});
    std::vector<std::string> got;
    t->onClick = [&](const std::string& v) { got.push_back(v); };
    t->setText("<a href=first>ab</a><a href=second>cd</a>");
    Step();
    // The rectangle's upper-left corner is (-200, 50): "ab" spans -200..-180, "cd" -180..-160.
    Click({-170, 37});
    Click({-195, 37});
    EXPECT_EQ(got, (std::vector<std::string>{"second", "first"}));
}

TEST_F(EmojiTextTest, SpriteReferenceGivesTemplateSpritesByName) {
    jextest::WriteFile(root() / "package/resources/Prefabs/Icons.json", R"({"name": "Icons",
        "components": [{"type": "SpriteReference", "fields": {"m_spriteList": [
            {"asset": "coin", "bundle": "atlasitem.u3d", "type": "Engine.Sprite"},
            null,
            {"asset": "smile", "bundle": "atlasitem.u3d", "type": "Engine.Sprite"}]}}]})");
    jex::AssetBundleManager::LoadAssetBundle(EmojiText::kAtlasBundle, true, false);
    lua->DoString(R"(
        icons = Engine.SceneObject.Instantiate(Engine.Resources.Load("Prefabs/Icons", Engine.SceneObject))
            :GetComponent(SpriteReference))");
    EXPECT_EQ(Eval("icons:GetSprite('smile').name, icons:GetSprite('coin').name, icons:GetSprite('Coin'), "
                   "icons:GetSprite('')"),
              "smile,coin,nil,nil");
    auto* ref = engine::SceneObject::Find("Icons(Clone)")->GetComponent<jex::SpriteReference>();
    EXPECT_EQ(ref->m_spriteList.size(), 3u);  // the copy carries the list, its gap included
}

}  // namespace
