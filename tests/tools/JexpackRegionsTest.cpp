// jexpack regions as a process: a cell map in, the stored region polygons out, as the player loads them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "dungeon/TiledPolygons.h"
#include "tests/support/TestEngine.h"

namespace {

using jex::MetaType;
using jex::TiledImport::TiledPolygons;

// A version-4 GUID in lower case: 8-4-4-4-12 hexadecimal digits, "4" opening the third group.
bool IsGuid(const std::string& s) {
    if (s.size() != 36 || s[14] != '4') return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = s[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

class JexpackRegions : public jextest::EngineTest {
  protected:
    // Exit code of jexpack regions on the map text; stderr in err.
    int Regions(const std::string& mapText, std::string& err) {
        jextest::WriteFile(root() / "map.txt", mapText);
        std::string cmd = std::string("'") + JEXPACK_PATH + "' regions --map '" +
                          (root() / "map.txt").string() + "' --out '" +
                          (root() / "out/regions.json").string() + "' 2>'" + (root() / "err").string() +
                          "' >/dev/null";
        int status = std::system(cmd.c_str());
        err = jextest::ReadFile(root() / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(JexpackRegions, BuildsTheStoredFormOfAMap) {
    std::string err;
    ASSERT_EQ(Regions("..~..\r\n..~..\n#####\n~~~~~\n", err), 0) << err;
    auto regions = TiledPolygons::FromFile((root() / "out/regions.json").string());
    ASSERT_TRUE(regions);
    EXPECT_EQ(regions->Width, 5);
    EXPECT_EQ(regions->Height, 4);
    // Two lands and the strait between them; the sea below touches no land and is cleaned away.
    EXPECT_EQ(regions->_polygons.size(), 3u);
    EXPECT_FALSE(regions->IsContains(0, 3));
    auto walk = regions->ConnectionPath(0, 0, 4, 1);
    ASSERT_TRUE(walk);
    ASSERT_EQ(walk->size(), 3u);
    EXPECT_EQ(regions->PolygonTypeOf((*walk)[1]), MetaType::Sea);
    for (const auto& id : *walk) EXPECT_TRUE(IsGuid(id)) << id;
    EXPECT_TRUE(regions->IsCurrentMainlandBorderContains(1, 1, 2, 1));
    EXPECT_EQ(regions->GetBorderPoint(0, 0), jex::Vector2Int(2, 0));
}

TEST_F(JexpackRegions, RefusesMapsItCannotRead) {
    struct Case {
        std::string map, says;
    };
    for (const Case& c :
         {Case{"...\n..\n", "line 2 has 2 cells"}, Case{"..x\n", "line 1, column 3"}, Case{"", "no cells"}}) {
        std::string err;
        EXPECT_EQ(Regions(c.map, err), 1) << c.map;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

}  // namespace
