// Dispatch of `pellimore WORDS...` to commands, and its exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/CommandRegistry.h"

namespace {

// Holds the arguments of the latest echoCommand call. The table test resets it to a marker before
// each case, so finding the marker afterwards proves the command did not run.
std::vector<std::string> lastArgs;

int echoCommand(const std::vector<std::string>& args) {
    lastArgs = args;
    // Differs from the 0 of help and the 2 of a refusal, so a 7 can only be this command's own
    // status passed through.
    return 7;
}

// Runs during static initialization, so "echo" is registered before either test starts.
CommandRegistrar echo("echo", "repeat the words", &echoCommand);

TEST(CommandLineTest, DispatchAndExitStatus) {
    struct Case {
        std::vector<std::string> words;
        int status;
        // The words after the command name: echo --level 1-1 leaves --level and 1-1.
        std::vector<std::string> argsSeen;
    };
    const Case cases[] = {
        {{"echo", "--level", "1-1"}, 7, {"--level", "1-1"}},
        {{"echo"}, 7, {}},
        {{"help"}, 0, {"untouched"}},
        {{"--help"}, 0, {"untouched"}},
        {{"nosuch", "x"}, 2, {"untouched"}},
        // No game front end in this test: starting the game is refused with status 2.
        {{}, 2, {"untouched"}},
        {{"--data-dir", "/tmp/x"}, 2, {"untouched"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? std::string("(no words)") : c.words[0]);
        lastArgs = {"untouched"};
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_EQ(runCommandLine(c.words), c.status);
        // Both captures end before the next case, as gtest allows one capturer per stream at a
        // time.
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lastArgs, c.argsSeen);
        if (c.status == 2) {
            EXPECT_NE(err.find("echo"), std::string::npos) << "the command list goes to stderr";
        }
        // The size test comes first because words[0] does not exist in the empty case.
        if (c.words.size() == 2 && c.words[0] == "nosuch") {
            EXPECT_NE(err.find("\"nosuch\""), std::string::npos);
        }
        if (c.status == 0) {
            EXPECT_NE(out.find("repeat the words"), std::string::npos);
        }
    }
}

TEST(CommandLineTest, RegistryRefusesDuplicatesAndEmptyNames) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CommandRegistry::add("echo", "again", &echoCommand));
    EXPECT_FALSE(CommandRegistry::add("", "nameless", &echoCommand));
    EXPECT_FALSE(CommandRegistry::add("nofn", "no function", nullptr));
    testing::internal::GetCapturedStderr();
    // The refused duplicate must leave the first entry's summary in place.
    EXPECT_EQ(CommandRegistry::find("echo")->summary, "repeat the words");
    EXPECT_EQ(CommandRegistry::find("nofn"), nullptr);
}

}  // namespace
