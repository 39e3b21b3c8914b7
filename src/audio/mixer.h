#pragma once
// The game's software mixer: one SDL audio device stream (float stereo,
// 44100 Hz) fed by a callback that mixes one music source and 32 sample
// voices. Without a sound device every call still works and plays nothing.
//
// Music positions are bytes of 16-bit stereo at 44100 Hz (frames x 4);
// volumes are gains 0..1; pans run from -1 (left) to 1 (right).
#include <cstddef>
#include <cstdint>
#include <string>

namespace Audio {

// Starts SDL's audio subsystem and opens the device; false leaves the game
// silent (samples still load and keep their ids).
bool init();
void shutdown();

// Samples: decoded whole on load, kept at their own rate. Ids stay valid for
// the whole run; a released sample keeps its id with empty data.
int loadSample(const std::string& path, int maxVoices);
void releaseSample(int id);
int sampleLengthMs(int id);

// One-shot: the voice number 0..31 or -1. frequency <= 0: the sample's rate.
int playSample(int id, float volume, int frequency, float pan);
// Looping: a handle, or 0 when no voice was taken. Stale handles (the voice
// was taken by a later start) are ignored by the calls below.
int playLooped(int id, float volume, int frequency, float pan);
void slideVolume(int handle, float volume, int ms);
void slideFrequency(int handle, int hz, int ms);
void stopChannel(int handle);

// Music: every kind repeats from its start at its end.
bool playFile(const std::string& path);  // module, .ogg/.wav track or MP3 stream
bool playModule(const std::string& path);
bool playModuleData(const uint8_t* data, size_t size, const std::string& name);
bool playStream(const std::string& path);  // MP3, decoded in the callback
void stopMusic();
void stopAll();           // the music and every voice
int64_t musicLengthMs();  // 0 when unknown, none or silent
int64_t musicPosition();  // -1 when no music or no device
void setMusicPosition(int64_t position);
void setMusicVolume(float gain);

void pauseAll();
void resumeAll();  // only once the device ever started
void setSilent(bool silent);

bool hasDevice();

}  // namespace Audio
