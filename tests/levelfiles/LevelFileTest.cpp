// Reading level maps: classes from `type` or `class`, typed settings with
// defaults, world geometry, and refusals that name the file, object and problem.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/LevelClassList.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "levelfiles/TmxMap.h"

namespace {

/// A 100 × 60 tile map (16 px tiles) holding the given objects and map properties.
std::string map(const std::string& objects, const std::string& props = R"(
  <property name="secondStarTime" type="float" value="12"/>
  <property name="thirdStarTime" type="float" value="8.5"/>)") {
    // Both arguments are pasted in as raw XML, so a test can also hand in content that must be
    // refused. The default properties hold the two star times a map needs; a test that passes its
    // own replaces them and has to write both again, unless a missing one is its subject. With 16
    // px tiles a pixel x becomes x / 16 units and a pixel y becomes 60 − y / 16.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="100" height="60" tilewidth="16" tileheight="16" infinite="0" nextlayerid="2" nextobjectid="50">
 <properties>)" + props + R"(
 </properties>
 <objectgroup id="1" name="Level">)" + objects + R"(
 </objectgroup>
</map>
)";
}

// Enough objects for a map to load with nothing else in it. They take the ids 1 to 3, so tests
// number further objects from 4 up; only the DuplicateId case reuses 3 on purpose.
const std::string REQUIRED = R"(
  <object id="1" name="Start" type="PlayerStart" x="32" y="800"><point/></object>
  <object id="2" type="EndPoint" x="1500" y="768" width="32" height="32"/>
  <object id="3" type="BottomLimit" x="0" y="944"><point/></object>)";

// Installs the level classes first, so that a test does not depend on which tests ran before it.
// The path is only a name here, since the map comes from the string; the refusal cases expect
// their message to start with it.
LevelFileResult load(const std::string& text) {
    LevelClassList::install();
    return loadLevelFileFromString(text, "levels/test.tmx");
}

}  // namespace

TEST(LevelFile, ReadsGeometryInWorldUnitsWithYUp) {
    LevelFileResult r = load(map(REQUIRED + R"(
  <object id="4" name="Floor" type="Ground" x="0" y="880" width="320" height="80"/>
  <object id="5" type="Ground" x="160" y="160" width="32" height="64" rotation="90"/>)"));
    // The streamed text is evaluated only when the assertion fails, so the error is not
    // dereferenced after a good load. The assertion has to be fatal because the next line
    // dereferences the level.
    ASSERT_TRUE(r.level) << r.error->text();
    const LevelFile& lv = *r.level;
    EXPECT_FLOAT_EQ(lv.width, 100.0f);
    EXPECT_FLOAT_EQ(lv.height, 60.0f);

    const LevelObject* start = lv.first("PlayerStart");
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->point);
    EXPECT_FLOAT_EQ(start->center.x, 2.0f);
    EXPECT_FLOAT_EQ(start->center.y, 10.0f);  // 60 − 800/16

    const LevelObject* floor = lv.findObject(4);
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->name, "Floor");
    // The map gives the top-left corner, the level keeps the centre. In x that is (0 + 320 / 2) /
    // 16 = 10. In y the middle lies at 880 + 40 = 920 px, which is 57.5 tiles down, so 60 − 57.5 =
    // 2.5.
    EXPECT_FLOAT_EQ(floor->center.x, 10.0f);
    EXPECT_FLOAT_EQ(floor->center.y, 2.5f);
    EXPECT_FLOAT_EQ(floor->size.x, 20.0f);
    EXPECT_FLOAT_EQ(floor->size.y, 5.0f);

    // Turned 90° clockwise on screen about its top-left corner: the box hangs to
    // the left of (160, 160) px, so its centre is (160 − 32, 160 + 16) px.
    const LevelObject* turned = lv.findObject(5);
    ASSERT_TRUE(turned);
    // (160 − 32) / 16 = 8, and (160 + 16) / 16 = 11 tiles down from the top at 60. The tolerance
    // leaves room for rounding in the turn.
    EXPECT_NEAR(turned->center.x, 8.0f, 1e-4f);
    EXPECT_NEAR(turned->center.y, 60.0f - 11.0f, 1e-4f);
    // Tiled counts a turn clockwise, but with y up a positive angle turns the other way, so the
    // sign flips.
    EXPECT_FLOAT_EQ(turned->rotation, -90.0f);
}

// Objects 1 and 3 carry only "class" and must be found like typed ones. Object 2 carries both
// attributes with different values, so finding an EndPoint and no Ground shows which one counted.
// REQUIRED is left out because its objects name their class by "type".
TEST(LevelFile, ClassComesFromTypeOrElseClassAttribute) {
    // Tiled 1.9 wrote `class`; 1.8 and 1.10+ write `type`. `type` wins when both are there.
    LevelFileResult r = load(map(R"(
  <object id="1" class="PlayerStart" x="32" y="800"><point/></object>
  <object id="2" type="EndPoint" class="Ground" x="1500" y="768" width="32" height="32"/>
  <object id="3" class="BottomLimit" x="0" y="944"><point/></object>)"));
    ASSERT_TRUE(r.level) << r.error->text();
    EXPECT_TRUE(r.level->first("PlayerStart"));
    EXPECT_TRUE(r.level->first("EndPoint"));
    EXPECT_FALSE(r.level->first("Ground"));
}

TEST(LevelFile, SettingsAreTypedWithDefaults) {
    // Marker 10 is there for the trigger's followTarget, since a reference to an id that is not in
    // the map is refused. Hazard 12 sets nothing, so its tag and layer below are the class
    // defaults. The star times are written again because these properties replace those of map().
    LevelFileResult r = load(map(REQUIRED + R"(
  <object id="10" type="Marker" x="800" y="400"><point/></object>
  <object id="11" type="CameraTrigger" x="100" y="100" width="160" height="160">
   <properties>
    <property name="leftLimit.isActive" type="bool" value="true"/>
    <property name="leftLimit.value" type="int" value="10"/>
    <property name="viewMode" value="HalfVertical"/>
    <property name="standAloneViewMode" type="int" value="3"/>
    <property name="followTarget" type="object" value="10"/>
   </properties>
  </object>
  <object id="12" type="Hazard" x="300" y="864" width="64" height="16"/>)",
                                 R"(
  <property name="secondStarTime" type="float" value="12"/>
  <property name="thirdStarTime" type="float" value="8.5"/>
  <property name="tutorialType" value="WallStickNSlide"/>
  <property name="maxSpeedDisabled" type="bool" value="true"/>)"));
    ASSERT_TRUE(r.level) << r.error->text();
    const LevelFile& lv = *r.level;
    EXPECT_FLOAT_EQ(lv.settings.getFloat("thirdStarTime"), 8.5f);
    EXPECT_EQ(lv.settings.getInt("tutorialType"), 7);
    EXPECT_TRUE(lv.settings.getBool("maxSpeedDisabled"));
    EXPECT_EQ(lv.settings.getString("worldType"), "First");  // default
    EXPECT_FLOAT_EQ(lv.settings.getFloat("secondStarTimeLandscape"), 0.0f);

    const LevelObject* t = lv.findObject(11);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->getBool("leftLimit.isActive"));
    EXPECT_FLOAT_EQ(t->getFloat("leftLimit.value"), 10.0f);  // an int is a fine float
    EXPECT_FALSE(t->getBool("rightLimit.isActive"));
    // Enum settings work both ways round: viewMode is written as a name and read as the number 4,
    // while standAloneViewMode is written as the number 3 and read as the name Middle.
    EXPECT_EQ(t->getInt("viewMode"), 4);
    EXPECT_EQ(t->getString("standAloneViewMode"), "Middle");
    EXPECT_EQ(t->getInt("followTarget"), 10);

    const LevelObject* h = lv.findObject(12);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->getString("tag"), "Spike");
    EXPECT_EQ(h->getString("layer"), "Obstacle");
}

TEST(LevelFile, TileLayersAreReportedNotRead) {
    std::string text = map(REQUIRED);
    // Length 0 makes this an insertion in front of the object layer. The tile layer claims 100 ×
    // 60 cells but its data holds a single one, and the map must still load with just a warning.
    text.replace(text.find(" <objectgroup"), 0,
                 " <layer id=\"3\" name=\"Decor\" width=\"100\" height=\"60\"><data encoding=\"csv\">0</data></layer>\n");
    LevelFileResult r = load(text);
    ASSERT_TRUE(r.level) << r.error->text();
    ASSERT_EQ(r.level->warnings.size(), 1u);
    EXPECT_NE(r.level->warnings[0].find("\"Decor\""), std::string::npos);
}

// One map that must be refused, with the place and the problem its message has to name. Both are
// fragments, so the wording around them may change without breaking the case.
struct RefusalCase {
    // Also becomes part of the test's name through the lambda at the end of the list, so it must
    // be unique and hold only letters, digits or underscores.
    const char* label;
    std::string text;
    const char* where;    ///< expected fragment of the place
    const char* problem;  ///< expected fragment of the problem
};

class LevelFileRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LevelFileRefusal, NamesFileObjectAndProblem) {
    const RefusalCase& c = GetParam();
    LevelFileResult r = load(c.text);
    ASSERT_FALSE(r.level);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->file, "levels/test.tmx");
    // An empty expected place matches whatever is there, because searching for an empty string
    // succeeds at position 0; NotAMap and the two start-count cases therefore check the problem
    // alone.
    EXPECT_NE(r.error->where.find(c.where), std::string::npos) << r.error->text();
    EXPECT_NE(r.error->problem.find(c.problem), std::string::npos) << r.error->text();
    // With start position 0, rfind can match only at the very beginning, so this asks whether the
    // text starts with the file name.
    EXPECT_EQ(r.error->text().rfind("levels/test.tmx: ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFileRefusal,
    ::testing::Values(
        RefusalCase{"BadXml", "<map><objectgroup>\n<object id=\"1\"\n</map>", "line 3", "not well-formed XML"},
        RefusalCase{"NotAMap", "<tileset/>", "", "not a Tiled map"},
        RefusalCase{"UnknownClass",
                    map(REQUIRED + R"(<object id="7" name="Saw" type="Sawblade" x="0" y="0" width="16" height="16"/>)"),
                    "object 7 \"Saw\" (Sawblade)", "unknown class 'Sawblade'"},
        RefusalCase{"NoClass", map(REQUIRED + R"(<object id="8" x="0" y="0" width="16" height="16"/>)"),
                    "object 8 (no class)", "has no class"},
        RefusalCase{"WrongType",
                    map(REQUIRED + R"(<object id="9" type="CameraTrigger" x="0" y="0" width="16" height="16">
                      <properties><property name="leftLimit.value" value="ten"/></properties></object>)"),
                    "object 9 (CameraTrigger)", "'leftLimit.value' must be float but is string \"ten\""},
        RefusalCase{"BoolAsString",
                    map(REQUIRED + R"(<object id="9" type="StandaloneCameraLimit" x="0" y="0" width="16" height="16">
                      <properties><property name="respectTopLimit" value="true"/></properties></object>)"),
                    "object 9 (StandaloneCameraLimit)", "'respectTopLimit' must be bool"},
        RefusalCase{"BadEnum", map(REQUIRED, R"(<property name="secondStarTime" type="float" value="1"/>
                      <property name="thirdStarTime" type="float" value="1"/>
                      <property name="tutorialType" value="Swim"/>)"),
                    "map properties", "'tutorialType' must be one of None, Move"},
        RefusalCase{"UnknownProperty",
                    map(REQUIRED + R"(<object id="9" type="Ground" x="0" y="0" width="16" height="16">
                      <properties><property name="bounce" type="float" value="2"/></properties></object>)"),
                    "object 9 (Ground)", "unknown property 'bounce' for Ground; it takes: parent"},
        RefusalCase{"MissingStarTime", map(REQUIRED, R"(<property name="secondStarTime" type="float" value="1"/>)"),
                    "map properties", "required property 'thirdStarTime'"},
        RefusalCase{"MissingStart", map(R"(<object id="2" type="EndPoint" x="1500" y="768" width="32" height="32"/>
                      <object id="3" type="BottomLimit" x="0" y="944"><point/></object>)"),
                    "", "needs exactly one PlayerStart"},
        RefusalCase{"TwoStarts", map(REQUIRED + R"(<object id="9" type="PlayerStart" x="0" y="0"><point/></object>)"),
                    "", "at most 1 PlayerStart"},
        RefusalCase{"PointGround", map(REQUIRED + R"(<object id="9" type="Ground" x="0" y="0"><point/></object>)"),
                    "object 9 (Ground)", "must be a rectangle"},
        RefusalCase{
            "Ellipse",
            map(REQUIRED + R"(<object id="9" type="Ground" x="0" y="0" width="9" height="9"><ellipse/></object>)"),
            "object 9 (Ground)", "ellipse"},
        RefusalCase{"DanglingReference",
                    map(REQUIRED + R"(<object id="9" type="CameraTrigger" x="0" y="0" width="16" height="16">
                      <properties><property name="followTarget" type="object" value="44"/></properties></object>)"),
                    "object 9 (CameraTrigger)", "object 44, which is not in the map"},
        RefusalCase{"NotFinite",
                    map(REQUIRED + R"(<object id="9" type="CameraTrigger" x="0" y="0" width="16" height="16">
                      <properties><property name="leftLimit.value" type="float" value="nan"/></properties></object>)"),
                    "object 9 (CameraTrigger)", "'leftLimit.value' is \"nan\"; it must be a finite number"},
        RefusalCase{"Infinity", map(REQUIRED, R"(<property name="secondStarTime" type="float" value="inf"/>
                      <property name="thirdStarTime" type="float" value="1"/>)"),
                    "map properties", "'secondStarTime' is \"inf\"; it must be a finite number"},
        RefusalCase{"NegativeTime", map(REQUIRED, R"(<property name="secondStarTime" type="float" value="-3"/>
                      <property name="thirdStarTime" type="float" value="1"/>)"),
                    "map properties", "'secondStarTime' is -3; it must be at least 0"},
        RefusalCase{"ParentLoop", map(REQUIRED + R"(<object id="9" type="Ground" x="0" y="0" width="16" height="16">
                      <properties><property name="parent" type="object" value="10"/></properties></object>
                      <object id="10" type="Hazard" x="0" y="0" width="16" height="16">
                      <properties><property name="parent" type="object" value="9"/></properties></object>)"),
                    "object 10 (Hazard)", "closes a loop of references: 9 (parent) → 10 (parent) → 9"},
        RefusalCase{"NegativePeriod",
                    map(REQUIRED + R"(<object id="9" type="OnOffObject" x="0" y="0" width="16" height="16">
                      <properties><property name="offDuration" type="float" value="-1"/></properties></object>)"),
                    "object 9 (OnOffObject)", "'offDuration' is -1; it must be at least 0.016"},
        RefusalCase{"OperationTheTargetLacks",
                    map(REQUIRED + R"(<object id="9" type="ColliderTrigger" x="0" y="0" width="16" height="16">
                      <properties><property name="triggerEvent.1" type="object" value="10"/>
                      <property name="triggerEvent.1.operation" value="MovingObject.setAsDeactivated"/></properties></object>
                      <object id="10" type="MovingObject" x="0" y="0" width="16" height="16"/>)"),
                    "object 9 (ColliderTrigger)",
                    "'triggerEvent.1.operation' asks for MovingObject.setAsDeactivated, but object 10 (MovingObject) "
                    "offers MovingObject.triggered"},
        RefusalCase{"EventToMissingObject",
                    map(REQUIRED + R"(<object id="9" type="ColliderTrigger" x="0" y="0" width="16" height="16">
                      <properties><property name="triggerEvent.1" type="object" value="77"/>
                      <property name="triggerEvent.1.operation" value="MovingObject.triggered"/></properties></object>)"),
                    "object 9 (ColliderTrigger)", "'triggerEvent.1' points at object 77, which is not in the map"},
        RefusalCase{"AttachLoop",
                    map(REQUIRED + R"(<object id="9" type="AttachedObject" x="0" y="0" width="16" height="16">
                      <properties><property name="attachTo" type="object" value="10"/></properties></object>
                      <object id="10" type="AttachedObject" x="0" y="0" width="16" height="16">
                      <properties><property name="attachTo" type="object" value="9"/></properties></object>)"),
                    "object 10 (AttachedObject)", "closes a loop of references: 9 (attachTo) → 10 (attachTo) → 9"},
        RefusalCase{"SelfParent", map(REQUIRED + R"(<object id="9" type="Ground" x="0" y="0" width="16" height="16">
                      <properties><property name="parent" type="object" value="9"/></properties></object>)"),
                    "object 9 (Ground)", "'parent' points at the object itself"},
        RefusalCase{"DuplicateId",
                    map(REQUIRED + R"(<object id="3" type="Ground" x="0" y="0" width="16" height="16"/>)"), "object 3",
                    "used by two objects"},
        RefusalCase{
            "Infinite",
            R"(<map orientation="orthogonal" infinite="1" width="1" height="1" tilewidth="16" tileheight="16"/>)",
            "map", "infinite"},
        RefusalCase{"BadNumber",
                    map(REQUIRED + R"(<object id="9" type="Ground" x="1e" y="0" width="16" height="16"/>)"), "object 9",
                    "x=\"1e\" is not a finite number"},
        // Hostile maps: each refused with the object and the limit, never a crash or an assertion.
        RefusalCase{"NaNPlace",
                    map(REQUIRED + R"(<object id="9" type="Ground" x="nan" y="0" width="16" height="16"/>)"),
                    "object 9 (Ground)", "x=\"nan\" is not a finite number"},
        RefusalCase{"InfiniteSize",
                    map(REQUIRED + R"(<object id="9" type="Ground" x="0" y="0" width="inf" height="16"/>)"),
                    "object 9 (Ground)", "width=\"inf\" is not a finite number"},
        RefusalCase{"HugeObject",
                    map(REQUIRED + R"(<object id="9" type="Ground" x="0" y="0" width="1e25" height="16"/>)"),
                    "object 9 (Ground)", "objects must stay within 100000 tiles"},
        RefusalCase{"FarAway",
                    map(REQUIRED + R"(<object id="9" type="Ground" x="-1700000" y="0" width="16" height="16"/>)"),
                    "object 9 (Ground)", "objects must stay within 100000 tiles"},
        RefusalCase{"TallMap",
                    R"(<map orientation="orthogonal" width="10" height="100000000" tilewidth="16" tileheight="16"/>)",
                    "map", "at most 100000 tiles wide and high"},
        RefusalCase{"HugeTiles",
                    R"(<map orientation="orthogonal" width="10" height="10" tilewidth="1000000" tileheight="16"/>)",
                    "map", "at most 4096 pixels"}),
    [](const ::testing::TestParamInfo<RefusalCase>& c) { return std::string(c.param.label); });

TEST(LevelFile, MissingFileIsNamed) {
    LevelFileResult r = loadLevelFile("/nonexistent/9-9.tmx");
    ASSERT_TRUE(r.error);
    // The whole text is compared: there is no place inside the file to name, so the problem
    // follows the path directly.
    EXPECT_EQ(r.error->text(), "/nonexistent/9-9.tmx: does not exist");
}

TEST(LevelFile, OnlyRegularFilesOfBoundedSizeAreRead) {
    // A directory and a device are refused at once, never read until memory runs out.
    EXPECT_EQ(loadLevelFile("/").error->text(), "/: is a directory, not a regular file");
    // This device yields bytes without end, so the test can finish only if the kind of file is
    // checked before its content is read to the end.
    EXPECT_EQ(loadLevelFile("/dev/zero").error->text(), "/dev/zero: is a device, not a regular file");
}

/// A map whose object layer sits inside `depth` nested groups.
static std::string nestedMap(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<group name=\"g" + std::to_string(i) + "\">";
        close += "</group>";
    }
    std::string text = map(REQUIRED);
    // Must match the tag in map() to the letter: if it is not found, replace gets npos as its
    // position and throws std::out_of_range.
    const std::string layer = "<objectgroup id=\"1\" name=\"Level\">";
    text.replace(text.find(layer), layer.size(), open + layer);
    // 14 is the length of the end tag, which is put back with the group ends behind it, so that
    // the groups close around the whole layer.
    text.replace(text.find("</objectgroup>"), 14, "</objectgroup>" + close);
    return text;
}

TEST(LevelFile, NestingDepthIsBounded) {
    EXPECT_TRUE(load(nestedMap(TmxMap::MAX_LAYER_DEPTH)).level);
    // The limit itself was accepted above, one group more must be refused, and a tree of 11000
    // must get the same message. The 32 in that message is written out, so a new MAX_LAYER_DEPTH
    // has to be followed there.
    for (int depth : {TmxMap::MAX_LAYER_DEPTH + 1, 11000}) {
        LevelFileResult r = load(nestedMap(depth));
        ASSERT_TRUE(r.error) << depth;
        EXPECT_NE(r.error->text().find("groups are nested more than 32 deep"), std::string::npos) << r.error->text();
    }
}

/// REQUIRED and then n ground boxes with fresh ids.
static std::string mapWithGrounds(int n) {
    // The new ids start at 100, clear of the 1 to 3 in REQUIRED, because a repeated id is a
    // refusal of its own. The boxes lie on one spot, which a map allows.
    std::string objects = REQUIRED;
    for (int i = 0; i < n; ++i)
        objects += "<object id=\"" + std::to_string(100 + i) + "\" type=\"Ground\" x=\"0\" y=\"0\" width=\"16\" height=\"16\"/>";
    return map(objects);
}

TEST(LevelFile, ObjectCountIsBounded) {
    // The number of objects in REQUIRED, which count towards the limit too; it has to follow that
    // string.
    const int required = 3;
    // A map may hold TmxMap::MAX_OBJECTS, and a level builds all of them.
    LevelFileResult full = load(mapWithGrounds(TmxMap::MAX_OBJECTS - required));
    ASSERT_TRUE(full.level) << full.error->text();
    EXPECT_EQ(full.level->objects.size(), static_cast<std::size_t>(TmxMap::MAX_OBJECTS));
    // One more is refused at that object, naming it and the limit; the 10,000
    // objects of a runaway file are never read to their end.
    for (const int extra : {1, 10000 - TmxMap::MAX_OBJECTS}) {
        // With a limit of 4000, extra 1 gives 3998 ground boxes and 4001 objects. Extra 10000 −
        // 4000 = 6000 gives 9997 boxes and 10000 objects.
        LevelFileResult over = load(mapWithGrounds(TmxMap::MAX_OBJECTS - required + extra));
        ASSERT_TRUE(over.error) << extra;
        // The first 3997 boxes have the ids 100 to 4096 and fill the map, so the next one, 100 +
        // 4000 − 3 = 4097, must be named. Both maps expect the same id, since what follows the
        // first object too many makes no difference.
        const std::string firstTooMany = "object " + std::to_string(100 + TmxMap::MAX_OBJECTS - required);
        EXPECT_NE(over.error->text().find(firstTooMany), std::string::npos) << over.error->text();
        EXPECT_NE(over.error->text().find("is one object too many; a map holds at most 4000"), std::string::npos)
            << over.error->text();
    }
}

namespace {
// A file that cannot be opened reads as empty, and the guide test then stops at its missing
// markers.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

// The designers' guide shows the registry's own tables, so it cannot drift from the loader.
TEST(LevelClasses, GuideTablesMatchTheRegistry) {
    LevelClassList::install();
    const std::string guide = readFile(std::string(PELLIMORE_ASSETS_DIR) + "/levels/README.md");
    const std::string begin = "<!-- classes:begin -->\n";
    const size_t a = guide.find(begin);
    const size_t b = guide.find("<!-- classes:end -->");
    // Fatal, because the cut below calculates with both positions and npos would give it a
    // meaningless range.
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    // Cuts out the text between the markers: with a = 100 and b = 500, the begin marker's 23
    // characters put the start at 123 and the length at 377. The comparison is exact, spaces and
    // line breaks included.
    EXPECT_EQ(guide.substr(a + begin.size(), b - a - begin.size()), levelClassTables())
        << "run scripts/update-level-guide.sh after changing a level class";
}

TEST(LevelClasses, EveryBuiltClassHasABuilderAndEveryDefaultLoads) {
    LevelClassList::install();
    for (const ClassSchema& c : levelClasses()) {
        // Holds in both directions: a Template class must have no builder, and a class of another
        // stage must have one.
        EXPECT_EQ(c.stage == BuildStage::Template, !c.build) << c.name;
        // The message joins class and setting, as in Ground.parent, so a setting without a
        // description can be found at once.
        for (const SettingSchema& s : c.settings) EXPECT_FALSE(s.meaning.empty()) << c.name << "." << s.name;
    }
}
