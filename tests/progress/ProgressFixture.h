/*
 * Gives each test a known starting point in a program that keeps its state in statics and
 * singletons. The reset function returns them to their defaults, and the fixture runs it both
 * before and after a test, so nothing passes from one to the next. Set-up then pins the clock and
 * points the preferences at a file in a directory of the test's own. A derived fixture that
 * overrides SetUp must call the base version first.
 */
#pragma once
// A fresh program for each test: empty store, no merge types, no hooks, a
// pinned clock, a private data directory.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/CloudKeyValueStore.h"
#include "progress/ConsoleHelper.h"
#include "progress/DateTicks.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/ProgressHooks.h"
#include "progress/SaveSnapshot.h"
#include "progress/SceneController.h"
#include "progress/StandaloneDataHelper.h"
#include "progress/TextResources.h"

// Stands outside the fixture so that a forked child can also shed the state it inherited. Any new
// static state has to be reset here, or it leaks between tests.
inline void ResetProgressState() {
    FrameLoop::instance().resetForTests();
    PlayerPrefsWrapper::ResetForTests();
    PlayerPrefs::ResetForTests();
    SceneController::ResetForTests();
    Helper::ResetForTests();
    ConsoleHelper::ResetForTests();
    ProgressHooks::Clear();
    TextResources::ClearProvided();
    TextResources::SetAssetsDirectory(PELLIMORE_ASSETS_DIR);
    CloudKeyValueStore::SetInstance(nullptr);
    StandaloneDataHelper::ResetForTests();
    DataDirectory::Set("");
}

class ProgressTest : public ::testing::Test {
protected:
    static constexpr std::int64_t NOW = 638'000'000'000'000'000;  // a fixed UTC tick count

    void SetUp() override {
        ResetProgressState();
        DateTicks::SetFixedForTests(NOW, 0);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Per process: test runs of other checkouts on this machine use the same names.
        dir = std::filesystem::path(::testing::TempDir()) / ("pellimore-progress-" + std::to_string(::getpid())) /
              (std::string(info->test_suite_name()) + "." + info->name());
        // Process ids are reused, so an earlier run may have left files under this name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Comes after the reset, which would otherwise act on the new path.
        PlayerPrefs::SetStorageFile((dir / "preferences.txt").string());
    }
    void TearDown() override {
        ResetProgressState();
        DateTicks::SetFixedForTests(std::nullopt);
        // The error_code overloads keep a failed clean-up from throwing; removing the parent
        // simply fails while it still has entries.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::remove(dir.parent_path(), ec);  // only once the process's last test is gone
    }

    /// One frame of 1/60 s.
    static void frame() { FrameLoop::instance().runFrame(1.0f / 60.0f); }

    static void UseWrapper() { PlayerPrefsWrapper::SetUseWrapper(true); }

    // Stream buffer iterators copy raw bytes without skipping whitespace. A file that cannot be
    // opened reads as empty.
    static std::vector<std::uint8_t> readFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static void writeFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path dir;
};
