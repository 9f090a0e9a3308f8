// The engine's preference file, crash-safe file replacement and the data directory.
#include "ProgressFixture.h"
#include "platform/prefs/AtomicFile.h"

namespace {

using PrefsTest = ProgressTest;

// Writes through the wrapper, drops the loaded state and reads the same file back. Tabs separate
// the fields and newlines the entries in that file, so the key and text containing them only
// survive if they are escaped. 1e-38f is below the smallest normal float, which tests that tiny
// values are not flushed to zero.
TEST_F(PrefsTest, PassThroughStoreSurvivesARestartExactly) {
    PlayerPrefsWrapper::SetUseWrapper(false);
    PlayerPrefsWrapper::SetInt("ls_2", -7);
    PlayerPrefsWrapper::SetFloat("bt_2", 12.3456789f);
    PlayerPrefsWrapper::SetFloat("tiny", 1e-38f);
    PlayerPrefsWrapper::SetString("odd\tkey", "line one\nline two \\ end");
    PlayerPrefsWrapper::Save();
    EXPECT_TRUE(PlayerPrefsWrapper::AllInts().empty()) << "pass-through keeps nothing of its own";

    // Taken before the reset so that the same file can be named again after it.
    const std::string file = PlayerPrefs::StorageFile();
    PlayerPrefs::ResetForTests();
    PlayerPrefs::SetStorageFile(file);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("ls_2"), -7);
    EXPECT_EQ(PlayerPrefsWrapper::GetFloat("bt_2"), 12.3456789f);
    EXPECT_EQ(PlayerPrefsWrapper::GetFloat("tiny"), 1e-38f);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("odd\tkey"), "line one\nline two \\ end");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("bt_2", 9), 9) << "a float is not an int";
    PlayerPrefsWrapper::DeleteAll();
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("ls_2"));
}

TEST_F(PrefsTest, DamagedLinesAreSkippedWithFileAndLine) {
    const std::string text = "# pellimore preferences 1\nint\ta\t5\nint\tb\tfive\nbogus\nfloat\tc\t2.5\n";
    writeFile(dir / "prefs.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
    PlayerPrefs::SetStorageFile((dir / "prefs.txt").string());
    // Created before the first lookup, so that warnings raised while the file is being loaded are
    // caught.
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetFloat("c"), 2.5f);
    EXPECT_TRUE(log.contains(LogKind::Warning, (dir / "prefs.txt").string() + " line 3"));
    EXPECT_TRUE(log.contains(LogKind::Warning, " line 4"));
}

// The second write is shorter than the first, so any bytes left from {1, 2, 3} would show up
// behind the 4.
TEST_F(PrefsTest, AtomicWriteReplacesWholeFiles) {
    const std::string file = (dir / "f.bin").string();
    EXPECT_FALSE(AtomicFile::Read(file));
    AtomicFile::Write(file, {1, 2, 3});
    AtomicFile::Write(file, {4});
    EXPECT_EQ(*AtomicFile::Read(file), (std::vector<std::uint8_t>{4}));
    // rfind with position 0 returns 0 only if the name starts with the prefix, so this fails for a
    // leftover temporary file.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string().rfind("f.bin.tmp.", 0), 0u) << "left behind: " << entry.path();
    EXPECT_THROW(AtomicFile::Write((dir / "no" / "such" / "dir").string(), {1}), std::system_error);
    // The file holds one byte, which is over the limit of 0 passed here.
    EXPECT_THROW(AtomicFile::Read(file, 0), std::length_error);
}

// Walks down the order of precedence: an absolute XDG_DATA_HOME, then HOME, with an explicitly set
// directory ahead of both.
TEST_F(PrefsTest, DataDirectoryFollowsXdgThenHome) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Copied because setenv and unsetenv may invalidate what getenv returned. The pointers are
    // afterwards used only to tell whether a variable was set.
    const std::string keepXdg = xdg ? xdg : "", keepHome = home ? home : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(DataDirectory::Get(), "/data/xdg/pellimore");
    setenv("XDG_DATA_HOME", "relative/path", 1);
    EXPECT_EQ(DataDirectory::Get(), "/home/player/.local/share/pellimore") << "a relative XDG_DATA_HOME is ignored";
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataDirectory::Get(), "/home/player/.local/share/pellimore");
    DataDirectory::Set("/tmp/mine");
    EXPECT_EQ(DataDirectory::Get(), "/tmp/mine");
    DataDirectory::Set("");
    if (xdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    if (home) setenv("HOME", keepHome.c_str(), 1);

    EXPECT_EQ(DataDirectory::FromArguments({"run", "--data-dir", "/x", "--level", "1-1"}), "/x");
    EXPECT_EQ(DataDirectory::FromArguments({"--data-dir=/y"}), "/y");
    // The flag with nothing after it still yields a result, whereas arguments without the flag
    // yield none.
    EXPECT_EQ(DataDirectory::FromArguments({"--data-dir"}), "");
    EXPECT_FALSE(DataDirectory::FromArguments({"--level", "1-1"}));
}

}  // namespace
