/*
 * Finds sounds and playlists by name, checks the files and passes them to the back end with the
 * mixer's volumes. Sound lookups and playlists are loaded when first needed and then kept until
 * the directory changes or reset runs. update has to be called regularly: it advances the mixer,
 * sends changed gains and starts the next track when one ends. Without a back end, lookups and
 * playlist state still work, but nothing is played.
 */
#include "AudioService.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "AudioBackend.h"
#include "platform/core/Assets.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

namespace {
/// Sound and music files are decoded whole into memory; a shipped track is
/// under 8 MiB, and 64 MiB is about six minutes of uncompressed stereo.
constexpr std::uintmax_t MAX_AUDIO_FILE_BYTES = 64u << 20;

bool isFile(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

/// Why the decoder must not be given path, or "" (a missing file is the back
/// end's to report, as for any file it cannot open).
std::string audioFileProblem(const std::string& p) {
    std::error_code ec;
    // A failed status call reports through ec and the returned type instead of throwing.
    const auto status = std::filesystem::status(p, ec);
    if (status.type() == std::filesystem::file_type::not_found) return "";
    // Tested before the size, which is only meaningful for regular files; a directory or a pipe
    // stops here.
    if (status.type() != std::filesystem::file_type::regular) return "is not a regular file";
    const std::uintmax_t size = std::filesystem::file_size(p, ec);
    if (ec) return "cannot be examined: " + ec.message();
    if (size > MAX_AUDIO_FILE_BYTES)
        return "is " + std::to_string(size) + " bytes; the limit is " + std::to_string(MAX_AUDIO_FILE_BYTES) + " bytes";
    return "";
}

/// Sound names are content keys, never paths.
bool isPlainName(const std::string& name) {
    // Separators and a leading dot are refused, so a name cannot lead out of the sounds directory:
    // "../x" fails on both counts.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.front() != '.';
}
}  // namespace

AudioService& AudioService::instance() {
    static AudioService s;
    return s;
}

// Shares reset, so a new service and a reset one start out the same.
AudioService::AudioService() { reset(); }

// The back end is kept as a bare pointer and must stay alive until it is replaced or reset; null
// turns output off.
void AudioService::setBackend(AudioBackend* backend) {
    backend_ = backend;
    // Forgets what the previous back end was told, so applyGains does not hold back values the new
    // one has not received.
    sent_ = {};
    applyGains();
}

void AudioService::setSoundsDirectory(const std::string& dir) {
    soundsDir_ = dir;
    // Cached paths, and cached misses, belong to the old directory.
    soundPaths_.clear();
}

void AudioService::setMusicDirectory(const std::string& dir) {
    musicDir_ = dir;
    playlistsLoaded_ = false;
}

// Returns an empty string for a name that cannot be played. The result is cached either way, so a
// file added later is not noticed until the cache is cleared.
std::string AudioService::soundPath(const std::string& name) const {
    if (!isPlainName(name)) return {};
    if (auto it = soundPaths_.find(name); it != soundPaths_.end()) return it->second;
    std::string found;
    // .wav is tried first and wins when both exist.
    for (const char* ext : {".wav", ".ogg"}) {
        std::string p = soundsDir_ + "/" + name + ext;
        if (!isFile(p)) continue;
        if (const std::string problem = audioFileProblem(p); !problem.empty()) {
            Log::warningf("Sound {}: {}", p, problem);
            // An unsuitable .wav ends the search without trying the .ogg. The empty result is
            // cached below, so the warning is not repeated on each play.
            break;
        }
        found = std::move(p);
        break;
    }
    soundPaths_.emplace(name, found);
    return found;
}

bool AudioService::hasSound(const std::string& name) const { return !soundPath(name).empty(); }

void AudioService::preloadSounds() {
    if (!backend_) return;
    std::vector<std::string> paths;
    std::error_code ec;
    // With ec, a directory that cannot be opened gives an empty loop, and the back end receives an
    // empty list.
    for (const auto& entry : std::filesystem::directory_iterator(soundsDir_, ec)) {
        const std::filesystem::path& p = entry.path();
        if (p.extension() != ".wav" && p.extension() != ".ogg") continue;
        // Through the same checks as a sound played by name.
        if (std::string path = soundPath(p.stem().string()); !path.empty() && path == p.string())
            paths.push_back(std::move(path));
    }
    backend_->preloadSounds(paths);
}

bool AudioService::playSound(const std::string& name) {
    const std::string path = soundPath(name);
    if (path.empty()) {
        // insert reports whether the name is new, so each missing sound is logged once however
        // often it is asked for.
        if (warnedNames_.insert(name).second) Log::warningf("Sound not found: {}", name);
        return false;
    }
    if (!backend_) return false;
    // Full gain here, because the sound volume reaches the back end separately through
    // setSoundGain.
    return backend_->playSound(path, 1.0f);
}

void AudioService::loadPlaylists() {
    if (playlistsLoaded_) return;
    // Set before reading, so a missing or broken file is not read again on every request.
    playlistsLoaded_ = true;
    const std::string file = musicDir_ + "/playlists.json";
    const FileRead::Result read = FileRead::read(file, FileRead::MAX_SETTINGS_BYTES);
    if (read.status == FileRead::Status::Missing) return;  // no music shipped: every playlist is unknown
    if (!read.ok()) {
        Log::errorf("{}; no music", FileRead::describe(file, read));
        return;
    }
    try {
        // Unlike the theme loader, this lets the parser throw, so syntax errors and the shape
        // errors below end in the same catch.
        const auto root = nlohmann::json::parse(read.text);
        if (!root.is_object()) throw std::runtime_error("expected an object of playlists");
        for (const auto& [name, tracks] : root.items()) {
            if (!tracks.is_array()) throw std::runtime_error("playlist \"" + name + "\" must be a list of files");
            std::vector<std::string> list;
            for (const auto& t : tracks) {
                if (!t.is_string() || t.get<std::string>().empty())
                    throw std::runtime_error("playlist \"" + name + "\" must hold file names");
                list.push_back(t.get<std::string>());
            }
            // Reached only when the whole list is valid, so no playlist is half filled; those
            // stored before a faulty one remain. A name already present keeps its list.
            if (!playlists_.count(name)) playlists_[name] = std::move(list);
        }
    } catch (const std::exception& e) {
        Log::errorf("{}: {}", file, e.what());
    }
}

// True means the playlist exists and was started, not that its first track plays: a track that
// fails is passed over by update.
bool AudioService::playPlaylist(const std::string& name) {
    loadPlaylists();
    auto it = playlists_.find(name);
    if (it == playlists_.end() || it->second.empty()) {
        // The prefix keeps a playlist's warning apart from that of a sound with the same name.
        if (warnedNames_.insert("playlist:" + name).second) Log::warningf("Music playlist not found: {}", name);
        return false;
    }
    playlist_ = name;
    track_ = 0;
    musicStarted_ = true;
    failedTracks_ = 0;
    startTrack();
    return true;
}

// The current playlist must not be empty, as the index is taken modulo its size; both callers
// check this first.
void AudioService::startTrack() {
    if (!backend_) return;
    const auto& tracks = playlists_[playlist_];
    const std::string& file = tracks[track_ % tracks.size()];
    // A leading slash marks an absolute path; other entries are relative to the music directory.
    const std::string path = file.front() == '/' ? file : musicDir_ + "/" + file;
    applyGains();
    const std::string problem = audioFileProblem(path);
    if (!problem.empty()) Log::warningf("Music track {}: {}", path, problem);
    if (problem.empty() && backend_->playMusic(path, playlistVolume_ * mixer_.musicGain())) {
        failedTracks_ = 0;
        return;
    }
    // Counts failures in a row, as a success sets the count back to 0. With three tracks, the
    // third failure running ends the music, so update does not cycle through unplayable files
    // forever.
    if (++failedTracks_ >= tracks.size()) {
        Log::warningf("Music playlist \"{}\": no track could be played", playlist_);
        musicStarted_ = false;
    }
}

void AudioService::stopMusic() {
    // Cleared so that update does not take the silence for a finished track and start the next
    // one.
    musicStarted_ = false;
    if (backend_) backend_->stopMusic();
}

// Tells whether a playlist is under way, so it stays true in the gap between two tracks.
bool AudioService::isPlaying() const { return musicStarted_; }

void AudioService::setPlaylistVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::warning("AudioService: ignoring a non-finite playlist volume");
        return;
    }
    playlistVolume_ = std::clamp(volume, 0.0f, 1.0f);
    applyGains();
}

std::vector<std::string> AudioService::playlistNames() const {
    // The list is loaded lazily even from this const method, so the names are complete on the
    // first call.
    const_cast<AudioService*>(this)->loadPlaylists();
    std::vector<std::string> names;
    for (const auto& [name, tracks] : playlists_) names.push_back(name);
    return names;
}

void AudioService::setPlaylist(const std::string& name, std::vector<std::string> tracks) {
    // Loads the file's playlists first, so the given list replaces one of the same name.
    loadPlaylists();
    playlists_[name] = std::move(tracks);
}

void AudioService::applyGains() {
    if (!backend_) return;
    const float sound = mixer_.soundGain();
    // The two volumes multiply: a music setting of -20 dB (0.1) at playlist volume 0.5 sends 0.05.
    const float music = mixer_.musicGain() * playlistVolume_;
    const float lowpass = mixer_.musicLowPassHz();
    // Only changes go out: the back end's calls may be costly (SDL_mixer locks the device).
    if (sound != sent_.sound) backend_->setSoundGain(sound);
    if (music != sent_.music) backend_->setMusicGain(music);
    if (lowpass != sent_.lowpass) backend_->setMusicLowPass(lowpass);
    sent_ = {sound, music, lowpass};
}

void AudioService::update(float unscaledDelta) {
    // Comes before applyGains, so this frame's step of a transition is heard in the same frame.
    mixer_.update(unscaledDelta);
    applyGains();
    // Move on through the playlist when a track has ended.
    if (musicStarted_ && backend_ && !backend_->isMusicPlaying()) {
        const auto& tracks = playlists_[playlist_];
        // setPlaylist may have emptied the list while it was playing; the modulo below would then
        // divide by zero.
        if (tracks.empty()) return;
        // Wraps round, so the playlist repeats after its last track.
        track_ = (track_ + 1) % tracks.size();
        startTrack();
    }
}

void AudioService::reset() {
    // The back end is dropped without a call to it, so setBackend is needed again before anything
    // plays.
    backend_ = nullptr;
    soundsDir_ = Assets::path("sounds");
    soundPaths_.clear();
    musicDir_ = Assets::path("music");
    mixer_.reset();
    playlists_.clear();
    playlistsLoaded_ = false;
    playlist_.clear();
    track_ = 0;
    musicStarted_ = false;
    failedTracks_ = 0;
    playlistVolume_ = 1.0f;
    warnedNames_.clear();
    sent_ = {};
}
