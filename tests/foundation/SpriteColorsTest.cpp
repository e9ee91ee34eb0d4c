// GameUtil's cache of sprites' pixel colours: which block of the texture a sprite reads and in
// which order, the cache by sprite name, its emptying, and refused sprites.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/GameUtil.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Texture2D.h"
#include "tests/support/TestEngine.h"

using engine::Color;
using engine::Rect;
using engine::Sprite;
using engine::Texture2D;
using jex::GameUtil;

namespace {

// A texture whose every pixel tells where it is: red = column, green = row from the top, blue =
// the texture's mark (to tell two textures apart), alpha 255.
Texture2D* CoordTexture(int w, int h, std::uint8_t mark = 0) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), mark, 255});
    return engine::AdoptAsset(std::make_unique<Texture2D>(w, h, std::move(rgba)));
}

Sprite* SpriteOf(Texture2D* tex, const char* name, Rect rect) {
    auto* s = engine::AdoptAsset(std::make_unique<Sprite>(tex, rect, engine::Vector2{0.5f, 0.5f}));
    s->setName(name);
    return s;
}

// Column and row from the top of the pixel a colour came from.
struct At {
    int x, yTop;
    friend bool operator==(At, At) = default;
};
At Where(Color c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f)};
}
int Mark(Color c) {
    return static_cast<int>(c.b * 255 + 0.5f);
}

class SpriteColorsTest : public jextest::EngineTest {};

TEST_F(SpriteColorsTest, TheSpritesBlockIsReadFromTheBottomRowUp) {
    // 64 x 32: row 31 from the top is the bottom row (y 0 of a sprite's rectangle).
    Texture2D* tex = CoordTexture(64, 32);
    const struct {
        Rect rect;
        int x, y, w, h;  // the block read, y from the bottom
    } cases[] = {
        {{10.9f, 0, 32.7f, 16}, 10, 0, 32, 16},  // truncated toward zero
        {{0, 0, 64, 32}, 0, 0, 64, 32},          // the whole texture
        {{63, 31, 1, 1}, 63, 31, 1, 1},          // the top right pixel
        {{5.99f, 20.5f, 2.99f, 3.2f}, 5, 20, 2, 3},
        {{8, 8, 0, 4}, 8, 8, 0, 4},  // no columns: an empty array
    };
    int n = 0;
    for (const auto& c : cases) {
        Sprite* s = SpriteOf(tex, ("s" + std::to_string(n++)).c_str(), c.rect);
        const std::vector<Color>& colors = GameUtil::GetSpriteColors(s);
        ASSERT_EQ(colors.size(), static_cast<std::size_t>(c.w * c.h)) << s->name();
        for (int row = 0; row < c.h; ++row)
            for (int col = 0; col < c.w; ++col) {
                const At want{c.x + col, 31 - (c.y + row)};
                ASSERT_EQ(Where(colors[static_cast<std::size_t>(row * c.w + col)]), want)
                    << s->name() << " row " << row << " col " << col;
            }
    }
    const std::vector<Color>& one = GameUtil::GetSpriteColors(SpriteOf(tex, "one", {2, 3, 1, 1}));
    EXPECT_EQ(one[0], (Color{2 / 255.0f, 28 / 255.0f, 0, 1})) << "red, green, blue, alpha as fractions";
}

TEST_F(SpriteColorsTest, OneEntryANameUntilTheCacheIsEmptied) {
    Texture2D* first = CoordTexture(16, 16, 1);
    Texture2D* second = CoordTexture(16, 16, 2);
    Sprite* a = SpriteOf(first, "icon", {0, 0, 4, 4});
    // Another sprite of the same name, of another texture and size, shares the first one's entry.
    Sprite* b = SpriteOf(second, "icon", {2, 2, 8, 8});

    const std::vector<Color>& fromA = GameUtil::GetSpriteColors(a);
    EXPECT_EQ(&GameUtil::GetSpriteColors(a), &fromA) << "the same array";
    const std::vector<Color>& fromB = GameUtil::GetSpriteColors(b);
    EXPECT_EQ(&fromB, &fromA);
    EXPECT_EQ(fromB.size(), 16u);
    EXPECT_EQ(Mark(fromB[0]), 1);
    EXPECT_EQ(GameUtil::sp2Colors.size(), 1u);

    // The cached array is not read from the texture again: it outlives the texture.
    engine::ReleaseAsset(first);
    ASSERT_EQ(a->texture(), nullptr);
    EXPECT_EQ(GameUtil::GetSpriteColors(a).size(), 16u);

    // Emptied, the cache reads the texture again: now b's.
    GameUtil::ClearSpriteColors();
    EXPECT_TRUE(GameUtil::sp2Colors.empty());
    const std::vector<Color>& again = GameUtil::GetSpriteColors(b);
    EXPECT_EQ(again.size(), 64u);
    EXPECT_EQ(Mark(again[0]), 2);
    EXPECT_EQ(Where(again[0]), (At{2, 13}));
    GameUtil::ClearSpriteColors();
    EXPECT_THROW(GameUtil::GetSpriteColors(a), std::invalid_argument) << "its texture is gone";
    EXPECT_TRUE(GameUtil::sp2Colors.empty());
    GameUtil::GetSpriteColors(b);

    // A static reset empties it too.
    engine::ResetStatics();
    EXPECT_TRUE(GameUtil::sp2Colors.empty());
}

TEST_F(SpriteColorsTest, RefusedSpritesLeaveNoEntry) {
    Texture2D* tex = CoordTexture(16, 8);
    EXPECT_THROW(GameUtil::GetSpriteColors(nullptr), std::invalid_argument);
    const Rect outside[] = {
        {10, 0, 8, 4},     // past the right edge
        {0, 6, 4, 4},      // past the top
        {-1, 0, 4, 4},     // left of the texture
        {0, 0, -2, 4},     // a negative width
        {0, 0, 4e10f, 4},  // beyond any int
        {0, 0, 4, NAN},    // no number at all
    };
    for (const Rect& r : outside) {
        Sprite* s = SpriteOf(tex, "bad", r);
        EXPECT_THROW(GameUtil::GetSpriteColors(s), engine::TextureError)
            << r.x << "," << r.y << "," << r.width;
    }
    EXPECT_TRUE(GameUtil::sp2Colors.empty());
    // The name is free for a sprite that reads.
    EXPECT_EQ(GameUtil::GetSpriteColors(SpriteOf(tex, "bad", {12, 4, 4, 4})).size(), 16u);
}

}  // namespace
