// pellimore save dump / build: output format and exit status.
#include <sstream>

#include "ProgressFixture.h"
#include "progress/SaveSnapshot.h"
#include "progress/SaveTool.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test puts its files in the fixture's directory, runs the tool in-process through run(), and
// checks three results: the exit status, the text on out and the text on err. Builds are also
// checked by the bytes they leave on disk. Across these tests status 0 means done, 1 means a
// damaged save that was printed as far as it could be read, and 2 means bad input or usage.
class SaveToolTest : public ProgressTest {
protected:
    // Empties both streams first, so a check after run() sees the output of that one command. Text
    // needed later must be copied out before the next call, as the round-trip test does with its
    // dump.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return SaveTool::Run(args, out, err);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    void writeText(const char* name, const std::string& text) {
        writeFile(dir / name, Bytes(text.begin(), text.end()));
    }
    std::ostringstream out, err;
};

// The smallest save with one record time and one int, both under first_time: 1 format byte, then
// times 2 + 11 + 8, strings 2, ints 2 + 11 + 4 and floats 2, which makes 43 bytes. Counts take two
// bytes, low byte first, and a key is a length byte followed by its characters.
const Bytes FIRST_TIME_SNAPSHOT = {0x00, 0x01, 0x00, 0x0A, 'f', 'i', 'r', 's', 't', '_', 't', 'i', 'm', 'e',
                                   1, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x01, 0x00, 0x0A, 'f', 'i', 'r',
                                   's', 't', '_', 't', 'i', 'm', 'e', 1, 0, 0, 0, 0x00, 0x00};

TEST_F(SaveToolTest, DumpPrintsOneJsonLineInFileOrder) {
    SaveSnapshot s;
    // The keys are deliberately out of alphabetical order, so a dump that sorted them would fail.
    s.times = {{"zeta", 5}, {"alpha", 638000000000000000}};
    s.strings = {{"first_opened_at_2", "638000000000000000"}, {"quote", "a\"b\\c"}};
    s.ints = {{"ls_3", 3}, {"ls_2", -1}};
    // FromFloat rounds to seven significant digits, giving 12.34568, while Parse keeps the written
    // scale, so 1.50 must not come out as 1.5.
    s.floats = {{"bt_3", Decimal::FromFloat(12.3456789f)}, {"bt_2", *Decimal::Parse("1.50")}};
    writeFile(dir / "save.local", s.encode());
    EXPECT_EQ(run({"dump", path("save.local")}), 0);
    EXPECT_EQ(out.str(),
              "{\"times\":{\"zeta\":5,\"alpha\":638000000000000000},"
              "\"strings\":{\"first_opened_at_2\":\"638000000000000000\",\"quote\":\"a\\\"b\\\\c\"},"
              "\"ints\":{\"ls_3\":3,\"ls_2\":-1},\"floats\":{\"bt_3\":12.34568,\"bt_2\":1.50}}\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(SaveToolTest, BuildWritesTheExactSnapshotAndRoundTrips) {
    writeText("in.json", R"({"times":{"first_time":1},"strings":{},"ints":{"first_time":1},"floats":{}})");
    EXPECT_EQ(run({"build", path("in.json"), path("out.local")}), 0);
    EXPECT_EQ(readFile(dir / "out.local"), FIRST_TIME_SNAPSHOT);
    EXPECT_NE(out.str().find("43 bytes"), std::string::npos);

    writeText("game.json", R"({"ints":{"ls_2":3},"floats":{"bt_2":12.34568,"bt_3":0.00001,"bt_4":-2.50,"bt_5":7},
                             "times":{"ls_2":638000000000000000},"strings":{"s":"\u00e9"}})");
    ASSERT_EQ(run({"build", path("game.json"), path("game.local")}), 0) << err.str();
    ASSERT_EQ(run({"dump", path("game.local")}), 0);
    const std::string dumped = out.str();
    EXPECT_NE(dumped.find("\"floats\":{\"bt_2\":12.34568,\"bt_3\":0.00001,\"bt_4\":-2.50,\"bt_5\":7}"), std::string::npos)
        << dumped;
    writeText("again.json", dumped);
    ASSERT_EQ(run({"build", path("again.json"), path("again.local")}), 0);
    EXPECT_EQ(readFile(dir / "again.local"), readFile(dir / "game.local")) << "dump then build gives the same bytes";
}

TEST_F(SaveToolTest, BuildNeverFollowsAPlantedLinkNorWritesAnUnreadableSave) {
    writeText("in.json", R"({"times":{"first_time":1},"strings":{},"ints":{"first_time":1},"floats":{}})");
    writeFile(dir / "victim", Bytes{7});
    // The link sits at the output name plus .tmp. A build that opened that name and wrote through
    // it would replace the single byte in victim.
    std::filesystem::create_symlink(dir / "victim", dir / "out.local.tmp");
    ASSERT_EQ(run({"build", path("in.json"), path("out.local")}), 0) << err.str();
    EXPECT_EQ(readFile(dir / "victim"), Bytes{7});
    EXPECT_EQ(readFile(dir / "out.local"), FIRST_TIME_SNAPSHOT);

    // 43 bytes against a 42-byte reader: refused, nothing written.
    EXPECT_EQ(SaveTool::Build(path("in.json"), path("big.local"), out, err, FIRST_TIME_SNAPSHOT.size() - 1), 2);
    // Build is called directly here, so err was not emptied by run() beforehand; the check looks
    // for a part of the text, not the whole.
    EXPECT_NE(err.str().find("the game reads at most 42 bytes"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir / "big.local"));
}

TEST_F(SaveToolTest, TruncatedFilePrintsWhatWasReadThenTheError) {
    // Thirty bytes end inside the int entry's key: 22 for the format byte and times, 2 for the
    // empty strings, 2 for the int count, then the key's length byte and three of its ten letters.
    Bytes cut(FIRST_TIME_SNAPSHOT.begin(), FIRST_TIME_SNAPSHOT.begin() + 30);
    writeFile(dir / "cut.local", cut);
    EXPECT_EQ(run({"dump", path("cut.local")}), 1);
    // The output is still one complete JSON object; the int that was cut off is left out.
    EXPECT_EQ(out.str(), "{\"times\":{\"first_time\":1},\"strings\":{},\"ints\":{},\"floats\":{}}\n");
    EXPECT_NE(err.str().find(path("cut.local")), std::string::npos);
    EXPECT_NE(err.str().find("int section"), std::string::npos) << err.str();
}

TEST_F(SaveToolTest, BadInputNamesTheFileWithStatusTwo) {
    writeText("bad.json", "{\"ints\":{\"a\":1}");
    writeText("array.json", "[1,2]");
    writeText("wrongtype.json", R"({"ints":{"a":"x"}})");
    // 2147483648 is one more than the largest signed 32-bit int.
    writeText("toolarge.json", R"({"ints":{"a":2147483648}})");
    writeText("section.json", R"({"bools":{}})");
    writeText("decimal.json", R"({"floats":{"a":1e-40}})");
    // named is a piece of text that err must contain: the path when the file as a whole is at
    // fault, otherwise the key, section or reason.
    struct Case { std::vector<std::string> args; std::string named; };
    const std::vector<Case> cases = {
        {{"dump", path("missing.local")}, path("missing.local")},
        {{"dump", dir.string()}, dir.string()},
        {{"build", path("missing.json"), path("o.local")}, path("missing.json")},
        {{"build", path("bad.json"), path("o.local")}, path("bad.json")},
        {{"build", path("array.json"), path("o.local")}, path("array.json")},
        {{"build", path("wrongtype.json"), path("o.local")}, "\"a\""},
        {{"build", path("toolarge.json"), path("o.local")}, "32 bits"},
        {{"build", path("section.json"), path("o.local")}, "bools"},
        {{"build", path("decimal.json"), path("o.local")}, "decimal"},
        {{}, "usage"},
        {{"dump"}, "usage"},
        {{"load", "x"}, "usage"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), 2) << c.named;
        EXPECT_NE(err.str().find(c.named), std::string::npos) << err.str();
    }
    // All the failing builds share the name o.local and nothing removes it between cases, so one
    // check at the end covers them all.
    EXPECT_FALSE(std::filesystem::exists(dir / "o.local"));
}

}  // namespace
