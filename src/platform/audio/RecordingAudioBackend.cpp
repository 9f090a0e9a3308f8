/*
 * Appends each call to one list in call order and reports every play as a success without looking
 * at the path. The playing flag lives apart from that list: clearing the events leaves it as it
 * is, so music still counts as playing afterwards.
 */
#include "RecordingAudioBackend.h"

#include <algorithm>

bool RecordingAudioBackend::playSound(const std::string& path, float gain) {
    events_.push_back({"sound", path, gain});
    return true;
}

bool RecordingAudioBackend::playMusic(const std::string& path, float gain) {
    events_.push_back({"music", path, gain});
    musicPlaying_ = true;
    return true;
}

void RecordingAudioBackend::stopMusic() {
    events_.push_back({"stopMusic", "", 0.0f});
    musicPlaying_ = false;
}

void RecordingAudioBackend::setSoundGain(float gain) { events_.push_back({"soundGain", "", gain}); }
void RecordingAudioBackend::setMusicGain(float gain) { events_.push_back({"musicGain", "", gain}); }
void RecordingAudioBackend::setMusicLowPass(float cutoffHz) { events_.push_back({"lowpass", "", cutoffHz}); }

int RecordingAudioBackend::count(const std::string& kind) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) { return e.kind == kind; }));
}
