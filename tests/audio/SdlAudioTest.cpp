// SDL_mixer through SDL's "disk" audio driver, which writes the mix to a file:
// the sound really happens (and stays silent when the mixer says so).
#include <unistd.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlAudioBackend.h"

namespace {
/// The disk driver's file for this test (removed first), set as SDL's audio output.
std::string diskAudioFile(const std::string& name) {
    const std::string file = testing::TempDir() + "pellimore-" + name + "-" + std::to_string(::getpid()) + ".raw";
    std::remove(file.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    return file;
}

/// The largest 16-bit sample the disk driver wrote.
int loudestSampleIn(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int s = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (bytes[i + 1] << 8));
        loudest = std::max(loudest, std::abs(s));
    }
    return loudest;
}

/// Plays the "Jump" sound at sfxVol db and returns the largest sample written.
int loudestSampleOfJump(float db) {
    const std::string file = diskAudioFile("mix-" + std::to_string(static_cast<int>(db)));
    {
        SdlAudioBackend backend;
        if (!backend.open()) return -1;
        AudioService& audio = AudioService::instance();
        audio.reset();
        audio.setBackend(&backend);
        audio.mixer().setFloat("sfxVol", db);
        audio.update(0.0f);
        EXPECT_TRUE(audio.playSound("Jump"));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        audio.reset();
    }
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    EXPECT_GT(static_cast<long long>(in.tellg()), 1000) << file;
    return loudestSampleIn(file);
}
}  // namespace

TEST(SdlAudioBackend, SoundReachesTheMixAndMutingSilencesIt) {
    const int loud = loudestSampleOfJump(0.0f);
    ASSERT_GE(loud, 0) << "the disk audio driver could not be opened";
    EXPECT_GT(loud, 1000);
    EXPECT_EQ(loudestSampleOfJump(-80.0f), 0);
}

TEST(SdlAudioBackend, MusicPlaysThroughTheLowPassAndStops) {
    const std::string file = diskAudioFile("music");
    {
        SdlAudioBackend backend;
        ASSERT_TRUE(backend.open());
        ASSERT_TRUE(backend.playMusic(std::string(PELLIMORE_ASSETS_DIR) + "/music/world1.ogg", 1.0f));
        EXPECT_TRUE(backend.isMusicPlaying());
        backend.setMusicLowPass(800.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(backend.isMusicPlaying());
        backend.stopMusic();
        EXPECT_FALSE(backend.isMusicPlaying());
    }
    EXPECT_GT(loudestSampleIn(file), 100);
}

TEST(SdlAudioBackend, MusicStoppedWhileItIsStillDecodingNeverStarts) {
    const std::string file = diskAudioFile("stopped");
    {
        SdlAudioBackend backend;
        ASSERT_TRUE(backend.open());
        // The track decodes on a thread of its own; the game stops it (quits the level) at once.
        ASSERT_TRUE(backend.playMusic(std::string(PELLIMORE_ASSETS_DIR) + "/music/world1.ogg", 1.0f));
        backend.stopMusic();
        EXPECT_FALSE(backend.isMusicPlaying());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(backend.isMusicPlaying()) << "the decoded track did not start after the stop";
    }
    EXPECT_EQ(loudestSampleIn(file), 0) << "silence only";
}

TEST(SdlAudioBackend, MissingFileIsRefused) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioBackend backend;
    ASSERT_TRUE(backend.open());
    LogCapture log;
    EXPECT_FALSE(backend.playSound("/no/such/sound.wav", 1.0f));
    EXPECT_TRUE(log.contains(LogKind::Error, "/no/such/sound.wav"));
    const std::string broken = testing::TempDir() + "pellimore-broken-" + std::to_string(::getpid()) + ".wav";
    std::ofstream(broken, std::ios::binary) << "RIFF but not really a wave file";
    log.clear();
    EXPECT_FALSE(backend.playSound(broken, 1.0f));
    EXPECT_FALSE(backend.playSound(broken, 1.0f));
    EXPECT_EQ(log.count(broken), 1u);  // told once, then silent
    EXPECT_FALSE(backend.playMusic("/no/such/music.ogg", 1.0f));
    EXPECT_FALSE(backend.isMusicPlaying());
}

TEST(SdlAudioBackend, SoundsDecodedAheadPlayAndOneThatCannotBeReadIsToldOnceWhenPlayed) {
    const std::string file = diskAudioFile("preloaded");
    const std::string broken = testing::TempDir() + "pellimore-broken-ahead-" + std::to_string(::getpid()) + ".wav";
    std::ofstream(broken, std::ios::binary) << "RIFF but not really a wave file";
    {
        SdlAudioBackend backend;
        ASSERT_TRUE(backend.open());
        AudioService& audio = AudioService::instance();
        audio.reset();
        audio.setBackend(&backend);
        audio.preloadSounds();
        // At once, while the other thread may still be decoding it, and again once it is done.
        EXPECT_TRUE(audio.playSound("Jump"));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_TRUE(audio.playSound("Land"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        audio.reset();
    }
    EXPECT_GT(loudestSampleIn(file), 1000);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioBackend backend;
    ASSERT_TRUE(backend.open());
    LogCapture log;
    backend.preloadSounds({broken});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(log.count(broken), 0u) << "nothing is said about a sound until it is played";
    EXPECT_FALSE(backend.playSound(broken, 1.0f));
    EXPECT_FALSE(backend.playSound(broken, 1.0f));
    EXPECT_EQ(log.count(broken), 1u);
    // The reason is the decoding thread's, not whatever the game thread last failed at.
    EXPECT_FALSE(log.contains(broken + " ()")) << "the message says why the file cannot be read";
}
