// levels check's size warnings: hazards too thin to read and slots between
// pieces of ground too small for the player, from a small map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LevelClassList.h"
#include "app/LevelSizeCheck.h"
#include "levelfiles/LevelFile.h"

namespace {

/// A 60 × 30 map (16-pixel tiles, y down as Tiled stores it) with the required objects and `objects`.
std::string mapWith(const std::string& objects) {
    // The raw string is closed and reopened around `objects`, so the case's XML lands inside the
    // Level object group, after the floor. Ids 1 to 4 are taken here, so added objects need
    // others. The floor's top edge is y = 320, and y grows downwards: a block with y + height =
    // 320 rests on it without a slot.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="60" height="30" tilewidth="16" tileheight="16" infinite="0" nextlayerid="2" nextobjectid="40">
 <properties>
  <property name="secondStarTime" type="float" value="10"/>
  <property name="thirdStarTime" type="float" value="6"/>
 </properties>
 <objectgroup id="1" name="Level">
  <object id="1" name="Start" type="PlayerStart" x="32" y="320"><point/></object>
  <object id="2" name="Goal" type="EndPoint" x="900" y="272" width="48" height="48"/>
  <object id="3" name="Fall Line" type="BottomLimit" x="0" y="320"><point/></object>
  <object id="4" name="Floor" type="Ground" x="0" y="320" width="960" height="160"/>
)" + objects + R"( </objectgroup>
</map>
)";
}

// A fixture that does not load fails the test through EXPECT, because ASSERT cannot be used in a
// function that returns a value. The empty result then only keeps the level from being
// dereferenced.
std::vector<std::string> warningsFor(const std::string& objects) {
    LevelClassList::install();
    LevelFileResult r = loadLevelFileFromString(mapWith(objects), "fixture.tmx");
    EXPECT_TRUE(r.level) << (r.error ? r.error->text() : "");
    if (!r.level) return {};
    // The player is 2.4 units square, so gaps of 1 and 2 units are too small for it and one of 4
    // is not. The thin-hazard limit of 0.72 in the cases equals 0.3 × 2.4.
    return LevelSizeCheck::warnings(*r.level, {2.4f, 2.4f});
}

TEST(LevelSizeCheckTest, WarnsAboutThinHazardsAndSlotsSmallerThanThePlayer) {
    struct Case {
        const char* what;
        std::string objects;
        std::vector<std::string> expected;  ///< a piece of each warning, in order; empty: no warning
    };
    // Sixteen pixels make one unit: a height of 8 is 0.5 units. Block A ends at x = 160 + 64 =
    // 224, so B at 240 leaves 1 unit, at 288 it leaves 4, and at 224 none. The ceiling's underside
    // is 256 + 32 = 288, 32 pixels or 2 units above the floor. The third block spans 200 to 264
    // and so covers the whole slot from 224 to 240.
    const std::vector<Case> cases = {
        {"a hazard 0.5 units high (under 0.72)",
         R"(<object id="10" name="Paint" type="Hazard" x="160" y="312" width="64" height="8"/>)",
         {"fixture.tmx: object 10 \"Paint\" (Hazard) is 0.5 units thin, under 0.72"}},
        {"a hazard 0.8 units high",
         R"(<object id="10" name="Spikes" type="Hazard" x="160" y="307.2" width="64" height="12.8"/>)", {}},
        {"two blocks 1 unit apart",
         R"(<object id="11" name="A" type="Ground" x="160" y="256" width="64" height="64"/>
  <object id="12" name="B" type="Ground" x="240" y="256" width="64" height="64"/>)",
         {"object 11 \"A\" (Ground) and object 12 \"B\" (Ground) leave a gap 1 units wide"}},
        {"two blocks 4 units apart",
         R"(<object id="11" name="A" type="Ground" x="160" y="256" width="64" height="64"/>
  <object id="12" name="B" type="Ground" x="288" y="256" width="64" height="64"/>)", {}},
        {"a ceiling 2 units over the floor",
         R"(<object id="13" name="Low Ceiling" type="Ground" x="320" y="256" width="160" height="32"/>)",
         {"object 4 \"Floor\" (Ground) and object 13 \"Low Ceiling\" (Ground) leave a gap 2 units high"}},
        {"a slot filled by a third block",
         R"(<object id="11" name="A" type="Ground" x="160" y="256" width="64" height="64"/>
  <object id="12" name="B" type="Ground" x="240" y="256" width="64" height="64"/>
  <object id="14" name="Fill" type="Ground" x="200" y="240" width="64" height="80"/>)", {}},
        {"blocks that touch", R"(<object id="11" name="A" type="Ground" x="160" y="256" width="64" height="64"/>
  <object id="12" name="B" type="Ground" x="224" y="256" width="64" height="64"/>)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> got = warningsFor(c.objects);
        // The counts must agree before the loop below indexes `expected` by `got`'s positions; an
        // extra or missing warning ends the test here.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NE(got[i].find(c.expected[i]), std::string::npos) << got[i];
    }
}

}  // namespace
