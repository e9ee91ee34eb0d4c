// Rich text with icons and effects: exact layouts with the built-in font (20 px: a space is 10
// wide, lines 25 high, glyphs 20 high from a baseline 2.5 above the line's foot), icons over runs
// of spaces with sprites of a real atlas and of the element's own list, icons that start the next
// line, the four effects (nested ones in closing order), underline bars, and clicks through the
// event system.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Resources.h"
#include "startup/AssetBundleManager.h"
#include "tests/ui/InlineTextFixture.h"
#include "ui/RichText.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::UIVertex;
using engine::Vector2;
using engine::Vector3;
using jex::RichText;

class RichTextTest : public jextest::InlineTextTest {
  protected:
    RichText* Make(Vector2 size, Vector2 pivot = {0.5f, 0.5f}) { return MakeText<RichText>(size, pivot); }

    // Clicks recorded as "event:args".
    void Listen(RichText* t) {
        t->AddListener([this](const std::string& e, const std::string& a) { clicks.push_back(e + ":" + a); });
    }
    std::vector<std::string> clicks;

    static engine::Sprite* Atlas(const std::string& name) {
        return dynamic_cast<engine::Sprite*>(jex::AssetBundleManager::LoadAsset(
            "atlasitem.u3d", name, engine::AssetType::Of<engine::Sprite>(), false));
    }
    static Vector2 XY(const UIVertex& v) { return {v.position.x, v.position.y}; }
};

TEST_F(RichTextTest, ATextWithoutTagsIsDrawnAsPlainText) {
    RichText* rich = Make({200, 100});
    auto* plain = MakeText<engine::Text>({200, 100});
    rich->setText("plain words\nwrap");
    plain->setText("plain words\nwrap");
    Step(2);
    EXPECT_EQ(rich->mesh().vertices, plain->mesh().vertices);
    EXPECT_EQ(rich->mesh().indices, plain->mesh().indices);
    EXPECT_TRUE(rich->iconInfos().empty());
    EXPECT_TRUE(rich->images().empty());
}

TEST_F(RichTextTest, IconsStandOnSpacesAndTheirImagesShowTheirSprites) {
    RichText* t = Make({200, 100});
    t->AddSprite("gem", Atlas("coin"));
    t->setText("ab<icon name=smile/>c<icon name=nope/><icon name=gem w=2 h=0.5 event=e/>");
    // smile: 24 x 24, 3 spaces; nope: half the font size square, 1 space; gem: coin's 16 x 16 scaled.
    EXPECT_EQ(t->text(), "ab   c     ");
    Step(2);
    const auto& icons = t->iconInfos();
    ASSERT_EQ(icons.size(), 3u);
    struct Want {
        int vertice, vlength;
        Vector2 size, position;
        bool shown;
    };
    // The rectangle's upper-left corner is (-100, 50); the first line's baseline lies at 27.5 and
    // an icon's centre a quarter of the font size above it.
    const Want want[] = {{8, 12, {24, 24}, {-80 + 12, 32.5f}, true},
                         {24, 4, {10, 10}, {-40 + 5, 32.5f}, false},
                         {28, 16, {32, 8}, {-30 + 16, 32.5f}, true}};
    ASSERT_EQ(t->images().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(icons[i].vertice, want[i].vertice) << i;
        EXPECT_EQ(icons[i].vlength, want[i].vlength) << i;
        EXPECT_EQ(icons[i].size, want[i].size) << i;
        EXPECT_EQ(icons[i].position, want[i].position) << i;
        engine::Image* image = t->images()[i].get();
        EXPECT_EQ(image->enabled(), want[i].shown) << i;
        auto* rt = static_cast<engine::RectTransform*>(image->transform());
        EXPECT_EQ(rt->anchoredPosition(), want[i].position) << i;
        EXPECT_EQ(rt->sizeDelta, want[i].size) << i;
    }
    EXPECT_EQ(t->images()[0]->sprite()->name(), "smile");
    EXPECT_EQ(t->images()[2]->sprite()->name(), "coin");
    EXPECT_EQ(t->events().size(), 1u);

    // Cleared sprites: the images lose theirs, and "gem" is no longer known.
    auto kept = t->images();
    t->ClearSprite();
    EXPECT_TRUE(t->images().empty());
    for (auto& image : kept) EXPECT_FALSE(image->sprite());
    t->setText("<icon name=gem/>");
    EXPECT_EQ(t->text(), " ");
}

TEST_F(RichTextTest, AnIconThatDoesNotFitAtTheEndOfALineStartsTheNext) {
    RichText* t = Make({100, 100});
    t->setText("abcdefghi<icon name=smile/>");
    Step(2);
    // The spaces would run from 40 to 70, past the right edge at 50: a line break comes first.
    EXPECT_EQ(t->laidOutText(), "abcdefghi\r\n   ");
    EXPECT_EQ(t->text(), "abcdefghi   ");
    ASSERT_EQ(t->iconInfos().size(), 1u);
    EXPECT_EQ(t->iconInfos()[0].vertice, 44);
    EXPECT_EQ(t->iconInfos()[0].position, (Vector2{-50 + 12, 7.5f}));
    EXPECT_EQ(t->mesh().vertices.size(), 14u * 4);
    // A rebuild for another reason lays it out the same way.
    t->setColor({1, 0, 0, 1});
    Step();
    EXPECT_EQ(t->laidOutText(), "abcdefghi\r\n   ");
    EXPECT_EQ(t->iconInfos()[0].position, (Vector2{-38, 7.5f}));

    // One that fits stays on its line.
    t->setText("abcdefgh<icon name=smile/>");
    Step();
    EXPECT_EQ(t->laidOutText(), "abcdefgh   ");
}

// The characters before the enclosed text: how many characters the opening tag s takes.
int Len(const std::string& s) {
    return static_cast<int>(s.size());
}

TEST_F(RichTextTest, EffectsChangeTheVerticesOfTheirCharacters) {
    RichText* t = Make({200, 100});
    const Color red{1, 0, 0, 1};

    // Shadow: the enclosed characters' vertices become the shadow, and the text is drawn again last.
    const std::string shadow = "<material=shadow c=#ff0000 x=2 y=-3>";
    t->setText("a" + shadow + "bc</material>d");
    Step();
    int chars = 1 + Len(shadow) + 2 + Len("</material>") + 1;
    int b = 4 * (1 + Len(shadow));  // b's first vertex
    {
        const auto& v = t->mesh().vertices;
        ASSERT_EQ(v.size(), static_cast<std::size_t>(4 * chars + 8));
        for (int k = 0; k < 8; ++k) {
            const UIVertex& s = v[static_cast<std::size_t>(b + k)];
            const UIVertex& text = v[static_cast<std::size_t>(4 * chars + k)];
            EXPECT_EQ(s.color, red) << k;
            EXPECT_EQ(text.color, Color::white()) << k;
            EXPECT_EQ(s.position, text.position + (Vector3{2, -3, 0})) << k;
        }
        EXPECT_EQ(XY(v[static_cast<std::size_t>(4 * chars)]), (Vector2{-90, 47.5f}));  // b's upper left
    }

    // Outline: four moved copies in the outline's colour, then the text again on top.
    const std::string outline = "<material=outline c=#00ff00 x=1 y=1>";
    t->setText(outline + "b</material>");
    Step();
    {
        const auto& v = t->mesh().vertices;
        int n = 4 * (Len(outline) + 1 + Len("</material>"));
        b = 4 * Len(outline);
        ASSERT_EQ(v.size(), static_cast<std::size_t>(n + 20));
        const Vector2 offsets[] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {0, 0}};
        for (int copy = 0; copy < 5; ++copy)
            for (int k = 0; k < 4; ++k) {
                const UIVertex& c = v[static_cast<std::size_t>(n + 4 * copy + k)];
                const UIVertex& own = v[static_cast<std::size_t>(b + k)];
                EXPECT_EQ(XY(c), XY(own) + offsets[copy]) << copy << " " << k;
                EXPECT_EQ(c.color, copy < 4 ? (Color{0, 1, 0, 1}) : Color::white()) << copy;
            }
    }

    // Gradient along x over "ab": from white at a's left edge to black at b's right edge.
    const std::string gradient = "<material=gradient from=#ffffff to=#000000 x=1 y=0>";
    t->setText(gradient + "ab</material>");
    Step();
    {
        const auto& v = t->mesh().vertices;
        b = 4 * Len(gradient);
        EXPECT_EQ(v[static_cast<std::size_t>(b)].color, Color::white());                    // a, upper left
        EXPECT_EQ(v[static_cast<std::size_t>(b + 1)].color, (Color{0.5f, 0.5f, 0.5f, 1}));  // a, upper right
        EXPECT_EQ(v[static_cast<std::size_t>(b + 5)].color, Color::black());                // b, upper right
    }

    // Nested: the inner gradient closes first, so the shadow (outer) takes the gradient's
    // colours into the text drawn last and paints the shadow over them.
    const std::string inner = "<material=gradient from=#ff0000 to=#ff0000>";
    t->setText("<material=shadow>" + inner + "b</material></material>");
    Step();
    {
        const auto& v = t->mesh().vertices;
        int n = 4 * (Len("<material=shadow>") + Len(inner) + 1 + 2 * Len("</material>"));
        b = 4 * (Len("<material=shadow>") + Len(inner));
        // The shadow encloses the inner tags' characters too: b is the inner tag's length further.
        ASSERT_EQ(v.size(), static_cast<std::size_t>(n + 4 * (Len(inner) + 1 + Len("</material>"))));
        std::size_t copy = static_cast<std::size_t>(n + 4 * Len(inner));
        EXPECT_EQ(v[copy].color, red);  // the text, in the gradient's colour
        EXPECT_EQ(v[static_cast<std::size_t>(b)].color, Color::black());  // the shadow, default black
        EXPECT_EQ(XY(v[static_cast<std::size_t>(b)]), XY(v[copy]) + (Vector2{1, -1}));
    }
}

TEST_F(RichTextTest, AnUnderlineHasABarALineAndClicksOnBarsAndIconsReachTheListeners) {
    RichText* t = Make({100, 100});
    t->setColor({0.25f, 0.5f, 0.75f, 1});
    Listen(t);
    t->setText("<material=underline h=2 event=tap args=9>abcdefghijkl</material>");
    Step(2);
    // "abcdefghij" fills the first line (foot 27.5), "kl" starts the second (foot 2.5).
    ASSERT_EQ(t->iconInfos().size(), 2u);
    EXPECT_EQ(t->iconInfos()[0].position, (Vector2{0, 26.5f}));
    EXPECT_EQ(t->iconInfos()[0].size, (Vector2{100, 2}));
    EXPECT_EQ(t->iconInfos()[1].position, (Vector2{-40, 1.5f}));
    EXPECT_EQ(t->iconInfos()[1].size, (Vector2{20, 2}));
    ASSERT_EQ(t->images().size(), 2u);
    for (auto& image : t->images()) {
        EXPECT_TRUE(image->enabled());  // a bar shows without a sprite
        EXPECT_FALSE(image->sprite());
        EXPECT_EQ(image->color(), (Color{0.25f, 0.5f, 0.75f, 1}));
    }
    EXPECT_EQ(t->events().size(), 2u);
    Click({0, 26});
    Click({-40, 1});
    Click({0, 10});  // on the text, between the bars
    EXPECT_EQ(clicks, (std::vector<std::string>{"tap:9", "tap:9"}));

    // Icons with events; a click outside every one calls nothing. Two listeners both hear a click,
    // and once they are removed nothing does.
    clicks.clear();
    t->AddListener([this](const std::string& e, const std::string&) { clicks.push_back("second " + e); });
    t->setText("<icon name=smile event=buy args=7/> <icon name=coin event=sell/>");
    Step(2);
    // smile: spaces at -50..-20, centre (-38, 32.5), 24 x 24; coin at -10, centre (-2, 32.5), 16 x 16.
    Click({-38, 40});
    Click({-2, 30});
    Click({30, 30});
    EXPECT_EQ(clicks, (std::vector<std::string>{"buy:7", "second buy", "sell:", "second sell"}));
    t->RemoveAllListeners();
    Click({-38, 40});
    EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(RichTextTest, MalformedMarkupAndHugeValuesAreLaidOutWithoutHarm) {
    RichText* t = Make({100, 100});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<icon name=/>", "<icon name=/>"},
        {"<icon name=a>", "<icon name=a>"},
        {"<icon name=smile w=x h=-1/>", "   "},                  // a factor that is no number counts as 1
        {"<icon name=smile w=100000/>", std::string(103, ' ')},  // at most 1024 wide
        {"<material=shadow>unclosed", "<material=shadow>unclosed"},
        {"stray</material><material=wobble>x</material><material=#f00>y</material>",
         "stray</material><material=wobble>x</material><material=#f00>y</material>"},
        {"<material=shadow x=abc c=nocolour></material>", "<material=shadow x=abc c=nocolour></material>"},
    };
    for (auto& [source, stored] : cases) {
        t->setText(source);
        EXPECT_EQ(t->text(), stored) << source;
        Step(2);
    }
    t->setFontSize(0);  // spaces take no room: an icon stands on none
    t->setText("<icon name=smile/>");
    EXPECT_EQ(t->text(), "");
    Step(2);
    t->setFontSize(20);
    EXPECT_THROW(t->setText(std::string(RichText::kMaxTextBytes + 1, 'x')), std::length_error);
    std::string many;
    while (many.size() + 30 < RichText::kMaxTextBytes) many += "<icon name=smile w=1000/>";
    EXPECT_THROW(t->setText(many), std::length_error);
    EXPECT_EQ(t->text(), "");
}

TEST_F(RichTextTest, ATemplatesSpriteListNamesIconSprites) {
    jex::AssetBundleManager::LoadAssetBundle("atlasitem.u3d", true, false);
    jextest::WriteFile(root() / "package/resources/Prefabs/Rich.json", R"({"name": "Rich", "layer": 5,
        "transform": {"type": "Engine.RectTransform", "fields": {"sizeDelta": [200, 100]}},
        "components": [{"type": "RichText", "fields": {"fontSize": 20, "inspectorSpriteList": [
            {"name": "gem", "sprite": {"asset": "coin", "bundle": "atlasitem.u3d", "type": "Engine.Sprite"}}]}}]})");
    auto* proto = engine::Resources::Load("Prefabs/Rich", engine::AssetType::Of<engine::SceneObject>());
    ASSERT_TRUE(proto);
    auto* o =
        engine::SceneObject::Instantiate(*static_cast<engine::SceneObject*>(proto), canvas->transform());
    auto* t = o->GetComponent<RichText>();
    t->setText("<icon name=gem/>");
    EXPECT_EQ(t->text(), "  ");  // 16 wide: two spaces
    Step(2);
    ASSERT_EQ(t->images().size(), 1u);
    EXPECT_EQ(t->images()[0]->sprite()->name(), "coin");
}

}  // namespace
