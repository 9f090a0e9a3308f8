// The player's size in the project's physics settings: a file that players and
// modders edit, so every value is checked before the player is built from it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "level/LevelSetup.h"
#include "platform/core/Log.h"

namespace {

// A file that cannot be opened gives an empty string here, not an error; the test asserts on that
// before the text is parsed.
std::string shippedSettings() {
    std::ifstream in(std::string(PELLIMORE_ASSETS_DIR) + "/project/physics.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProjectSettingsFileTest, APlayerSizeThatIsNotTwoSaneNumbersKeepsTheOldSize) {
    const std::string shipped = shippedSettings();
    ASSERT_FALSE(shipped.empty());
    const auto file = std::filesystem::path(::testing::TempDir()) / ("pellimore-physics-player-size-" + std::to_string(::getpid()) + ".json");
    // Drops the shipped size and puts the new one right behind the opening brace of the dump, so
    // "[2]" gives a text that starts with {"playerSize":[2], and the other settings follow. The
    // comma needs at least one other key to be left.
    const auto withSize = [&](const std::string& size) {
        nlohmann::json root = nlohmann::json::parse(shipped);
        root.erase("playerSize");
        std::string text = root.dump();
        text.insert(1, "\"playerSize\":" + size + ",");  // raw, so that 1e400 stays in the text
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before the caller loads it.
        std::ofstream(file) << text;
    };
    ASSERT_TRUE(LevelSetup::loadProjectSettings(std::string(PELLIMORE_ASSETS_DIR) + "/project/physics.json"));
    const Vector2 before = LevelSetup::playerSize();
    const char* bad[] = {"[0, 2]",     "[2, -1]", "[1e400, 2]", "[2, 1e30]", "[81, 2]",
                         "[\"2\", 2]", "[2]",     "[2, 2, 2]",  "2"};
    for (const char* size : bad) {
        SCOPED_TRACE(size);
        withSize(size);
        LogCapture log;
        EXPECT_FALSE(LevelSetup::loadProjectSettings(file.string()));
        EXPECT_EQ(LevelSetup::playerSize().x, before.x);
        EXPECT_EQ(LevelSetup::playerSize().y, before.y);
        EXPECT_TRUE(log.contains(LogKind::Error, file.string()));
    }
    withSize("[3, 1.5]");
    EXPECT_TRUE(LevelSetup::loadProjectSettings(file.string()));
    EXPECT_EQ(LevelSetup::playerSize().x, 3.0f);
    EXPECT_EQ(LevelSetup::playerSize().y, 1.5f);
    // The size is static state that outlives this test, so the shipped settings are loaded again
    // at the end.
    ASSERT_TRUE(LevelSetup::loadProjectSettings(std::string(PELLIMORE_ASSETS_DIR) + "/project/physics.json"));
    std::filesystem::remove(file);
}

}  // namespace
