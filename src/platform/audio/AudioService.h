#pragma once
// Sound effects by name, music playlists and the mixer, as the game calls them.
//
// Sound effects: a name ("Jump", "Land", "Wall Touch", ...) is looked up in the
// sounds folder (assets/sounds) as "<name>.wav", then "<name>.ogg". A name with no
// file logs the warning "Sound not found: <name>" once and plays nothing.
//
// Music: playlists by name, read from assets/music/playlists.json:
//   { "World 1": ["world1-a.ogg", "world1-b.ogg"], ... }
// A playlist plays its tracks in order and starts again after the last.
//
// Without a back end (or with a back end that cannot open a device) everything
// still works and stays silent.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AudioMixer.h"

class AudioBackend;

class AudioService {
public:
    static AudioService& instance();

    /// The back end (not owned); nullptr = silent.
    void setBackend(AudioBackend* backend);
    AudioBackend* backend() const { return backend_; }

    /// Where sound files and the playlist file are; default: the build's assets folder.
    void setSoundsDirectory(const std::string& dir);
    void setMusicDirectory(const std::string& dir);

    /// Plays a sound effect once. false when the name has no file or nothing could play.
    bool playSound(const std::string& name);
    /// Whether a file exists for the name.
    bool hasSound(const std::string& name) const;
    /// Hands every sound in the sounds folder to the back end to decode ahead
    /// (the first play of each otherwise decodes it then: 0.5-1.5 ms of a frame).
    void preloadSounds();

    // Music playlists.
    /// Starts the named playlist from its first track. false (warning) when unknown.
    bool playPlaylist(const std::string& name);
    void stopMusic();
    bool isPlaying() const;
    /// Name of the current playlist, "" when none.
    const std::string& currentPlaylistName() const { return playlist_; }
    /// Playlist volume, 0 … 1 (linear, before the mixer).
    float playlistVolume() const { return playlistVolume_; }
    void setPlaylistVolume(float volume);
    std::vector<std::string> playlistNames() const;
    /// Defines or replaces a playlist (tracks relative to the music directory).
    void setPlaylist(const std::string& name, std::vector<std::string> tracks);

    AudioMixer& mixer() { return mixer_; }

    /// Advances the mixer and the playlist (called once per frame by the audio system).
    void update(float unscaledDelta);

    /// Silent, default folders, mixer reset, warnings forgotten (tests).
    void reset();

private:
    AudioService();
    std::string soundPath(const std::string& name) const;
    void applyGains();
    void startTrack();
    void loadPlaylists();

    AudioBackend* backend_ = nullptr;
    std::string soundsDir_;
    /// Sound name → file ("" = none), so playing a sound does not probe the disk each time.
    mutable std::map<std::string, std::string> soundPaths_;
    std::string musicDir_;
    AudioMixer mixer_;
    std::map<std::string, std::vector<std::string>> playlists_;
    bool playlistsLoaded_ = false;
    std::string playlist_;
    std::size_t track_ = 0;
    bool musicStarted_ = false;  ///< a playlist is playing (logically, also without a back end)
    std::size_t failedTracks_ = 0;
    float playlistVolume_ = 1.0f;
    std::set<std::string> warnedNames_;
    /// What the back end was last told (−1 = nothing yet).
    struct SentLevels {
        float sound = -1.0f, music = -1.0f, lowpass = -1.0f;
    };
    SentLevels sent_;
};
