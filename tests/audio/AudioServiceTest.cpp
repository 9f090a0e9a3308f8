/*
 * Drives the audio service against a back end that records each call, so a test acts on the
 * service and then reads the events it caused. Mixer changes, snapshot glides and moves to the
 * next track are checked after update(), which the tests call by hand with a chosen time step. The
 * service is a single shared instance, so the fixture resets it around every test. The last test
 * writes its own playlist folder under the temporary directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "../hostile/HostileFile.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

namespace {
// GoogleTest runs TearDown() before it destroys the fixture's members, so the recorder is still
// alive while the service resets.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioService::instance().reset();
        AudioService::instance().setBackend(&backend);  // sends the starting gains
    }
    void TearDown() override { AudioService::instance().reset(); }

    /// The last value the back end was given for a kind, or NAN.
    float last(const std::string& kind) const {
        // NAN fails every numeric check below, so a kind that was never sent cannot pass by
        // accident.
        float v = NAN;
        // The loop runs on past the first match, so the latest event of the kind wins.
        for (const auto& e : backend.events())
            if (e.kind == kind) v = e.value;
        return v;
    }
    AudioService& audio = AudioService::instance();
    RecordingAudioBackend backend;
};
}  // namespace

TEST_F(AudioTest, SoundEffectsPlayByNameFromTheSoundsFolder) {
    ASSERT_TRUE(audio.playSound("Jump"));
    // Stops the test here on failure, because back() on an empty event list is undefined.
    ASSERT_EQ(backend.count("sound"), 1);
    EXPECT_EQ(backend.events().back().path, std::string(PELLIMORE_ASSETS_DIR) + "/sounds/Jump.wav");
    EXPECT_TRUE(audio.playSound("Wall Touch"));  // names may hold spaces
    EXPECT_EQ(backend.count("sound"), 2);
}

TEST_F(AudioTest, MissingSoundWarnsOnceAndPlaysNothing) {
    LogCapture log;
    EXPECT_FALSE(audio.playSound("No Such Sound"));
    EXPECT_FALSE(audio.playSound("No Such Sound"));
    // Joined to the folder, this would lead back to the Jump.wav that does exist, so the refusal
    // must come from the form of the name.
    EXPECT_FALSE(audio.playSound("../sounds/Jump"));  // a name, never a path
    EXPECT_EQ(backend.count("sound"), 0);
    EXPECT_EQ(log.count("Sound not found: No Such Sound"), 1u);
}

TEST_F(AudioTest, MixerVolumesInDecibelsReachTheBackEnd) {
    struct Case {
        const char* param;
        float db;
        const char* kind;
        float gain;
    };
    // Gain is 10^(dB/20): -20 dB gives 0.1 and -6.0206 dB gives 0.5. At -80 dB the gain is
    // expected to be plain zero.
    const Case cases[] = {
        {"sfxVol", 0.0f, "soundGain", 1.0f},
        {"sfxVol", -80.0f, "soundGain", 0.0f},
        {"sfxVol", -6.0206f, "soundGain", 0.5f},
        {"musicVol", -80.0f, "musicGain", 0.0f},
        {"musicVol", -20.0f, "musicGain", 0.1f},
        {"musicVol", -200.0f, "musicGain", 0.0f},  // clamped to silence
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.param) + " " + std::to_string(c.db));
        ASSERT_TRUE(audio.mixer().setFloat(c.param, c.db));
        // A step of zero seconds is enough to send the new volume on.
        audio.update(0.0f);
        EXPECT_NEAR(last(c.kind), c.gain, 1e-4f);
        float read = 0;
        ASSERT_TRUE(audio.mixer().getFloat(c.param, read));
        // The mixer gives back the clamped value: -200 reads as SILENT_DB, while the other cases
        // read as they were set.
        EXPECT_FLOAT_EQ(read, std::max(c.db, AudioMixer::SILENT_DB));
    }
    LogCapture log;
    EXPECT_FALSE(audio.mixer().setFloat("masterVol", 0.0f));
    EXPECT_FALSE(audio.mixer().setFloat("sfxVol", NAN));
    EXPECT_TRUE(log.contains(LogKind::Warning, "masterVol"));
}

TEST_F(AudioTest, LowPassSnapshotsSwitchAtOnceOrGlideOverTheirTime) {
    ASSERT_TRUE(audio.mixer().transitionToSnapshot("on", 0.0f));
    audio.update(0.0f);
    EXPECT_NEAR(last("lowpass"), 800.0f, 1e-2f);
    ASSERT_TRUE(audio.mixer().transitionToSnapshot("off", 1.0f));
    audio.update(0.5f);
    const float halfway = last("lowpass");
    EXPECT_GT(halfway, 800.0f);
    EXPECT_LT(halfway, 22000.0f);
    // The geometric mean, about 4195 Hz; a glide linear in hertz would be at 11400 here.
    EXPECT_NEAR(halfway, std::sqrt(800.0f * 22000.0f), 1.0f);  // even on a log scale
    audio.update(0.5f);
    // The finished glide sends 0 rather than 22000.
    EXPECT_EQ(last("lowpass"), 0.0f);  // filter open
    EXPECT_EQ(audio.mixer().currentSnapshot(), "off");
    EXPECT_FALSE(audio.mixer().transitionToSnapshot("underwater", 1.0f));
}

TEST_F(AudioTest, PlaylistsPlayInOrderAndLoop) {
    audio.setPlaylist("Test", {"a.ogg", "b.ogg"});
    audio.setPlaylistVolume(0.3f);
    ASSERT_TRUE(audio.playPlaylist("Test"));
    EXPECT_TRUE(audio.isPlaying());
    EXPECT_EQ(audio.currentPlaylistName(), "Test");
    ASSERT_EQ(backend.count("music"), 1);
    // back() is the track only if the music event is recorded after any gain event of the same
    // call.
    EXPECT_NE(backend.events().back().path.find("a.ogg"), std::string::npos);
    EXPECT_NEAR(last("musicGain"), 0.3f, 1e-6f);
    audio.update(0.1f);
    EXPECT_EQ(backend.count("music"), 1);  // still playing the first
    // Ending the track starts nothing by itself; the update that follows moves to the next one.
    backend.finishTrack();
    audio.update(0.1f);
    EXPECT_NE(backend.events().back().path.find("b.ogg"), std::string::npos);
    backend.finishTrack();
    audio.update(0.1f);
    EXPECT_NE(backend.events().back().path.find("a.ogg"), std::string::npos);  // round again
    audio.stopMusic();
    EXPECT_FALSE(audio.isPlaying());
    EXPECT_EQ(backend.count("stopMusic"), 1);
}

TEST_F(AudioTest, ShippedWorldPlaylistsExistAndUnknownOnesWarn) {
    for (const char* name : {"World 1", "World 2", "World 3"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(audio.playPlaylist(name));
    }
    LogCapture log;
    EXPECT_FALSE(audio.playPlaylist("World 9"));
    EXPECT_TRUE(log.contains(LogKind::Warning, "World 9"));
    // A refused request leaves the last successful choice, the loop's final one, in place.
    EXPECT_EQ(audio.currentPlaylistName(), "World 3");
}

TEST_F(AudioTest, WithoutABackEndEverythingIsSilentButConsistent) {
    audio.setBackend(nullptr);
    EXPECT_FALSE(audio.playSound("Jump"));
    EXPECT_TRUE(audio.playPlaylist("World 1"));
    // The playlist counts as playing even though nothing can sound.
    EXPECT_TRUE(audio.isPlaying());
    audio.update(1.0f);
    EXPECT_TRUE(audio.isPlaying());
}

// A music folder is a mod's or a packager's: its playlist file and tracks may be anything.
TEST_F(AudioTest, ABadPlaylistFilePlaysNoMusicAndSaysWhy) {
    // The first three cases fail at reading the file, the last three at its content. Opening a
    // FIFO for reading normally blocks until a writer appears, so a plain open would hang the
    // test.
    const HostileFile::Case cases[] = {
        {"a FIFO nobody writes", HostileFile::Kind::Fifo, ""},
        {"a directory", HostileFile::Kind::Directory, ""},
        {"far over the size limit", HostileFile::Kind::Oversize, ""},
        {"not JSON", HostileFile::Kind::Text, "{\"World1\":"},
        {"a playlist of numbers", HostileFile::Kind::Text, "{\"World1\":[1,2]}"},
        {"an empty track name", HostileFile::Kind::Text, "{\"World1\":[\"\"]}"},
    };
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("pellimore-music-hostile-" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostileFile::make((dir / "playlists.json").string(), c, FileRead::MAX_SETTINGS_BYTES);
        audio.setMusicDirectory(dir.string());
        // A new capture for each case, so an earlier case's error cannot satisfy the check.
        LogCapture log;
        EXPECT_FALSE(audio.playPlaylist("World1"));
        EXPECT_EQ(backend.count("music"), 0);
        EXPECT_TRUE(log.contains(LogKind::Error, "playlists.json"));
    }
    // A track too large to decode into memory is never handed to the back end.
    HostileFile::make((dir / "playlists.json").string(),
                      {"one huge track", HostileFile::Kind::Text, "{\"World1\":[\"huge.ogg\"]}"}, 0);
    {
        // The temporary stream closes at the end of this statement, before the file is resized.
        std::ofstream(dir / "huge.ogg").put('x');
        // One byte more than 64 MiB.
        std::filesystem::resize_file(dir / "huge.ogg", (64u << 20) + 1);  // sparse: costs no disk
    }
    audio.setMusicDirectory(dir.string());
    LogCapture log;
    // The playlist itself is valid, so the call succeeds; only its track is turned down, with a
    // warning instead of an error.
    EXPECT_TRUE(audio.playPlaylist("World1"));
    EXPECT_EQ(backend.count("music"), 0);
    EXPECT_TRUE(log.contains(LogKind::Warning, "huge.ogg"));
    EXPECT_TRUE(log.contains("the limit is"));
    std::filesystem::remove_all(dir);
}
