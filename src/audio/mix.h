#pragma once
// The mixer's state and its pure steps: starting voices, slides, handles,
// music positions and the mix of one request. The SDL callback and the
// tests both drive a MixerState through these functions; the callers take
// the stream lock around them.
#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/mp3_decoder.h"

struct SDL_AudioStream;

namespace Audio {

inline constexpr int kVoiceCount = 32;
inline constexpr int kRate = 44100;
// The rate the game's explicit playback frequencies are written for.
inline constexpr int kBaseSampleRate = 22050;
inline constexpr int kStreamChunkFrames = 4096;
inline constexpr int kMaxDecodesPerCall = 64;

// One decoded sample: interleaved stereo float frames at its own rate.
struct Sample {
    std::vector<float> data;
    int32_t rate = kRate;
    int32_t maxVoices = 1;
};

struct MixerVoice {
    const Sample* sample = nullptr;  // null: the voice is free
    double position = 0;             // frames of the sample, with fraction
    double step = 0;                 // sample frames per output frame
    float volumeLeft = 0, volumeRight = 0;
    float panLeft = 0, panRight = 0;
    float volumeStepLeft = 0, volumeStepRight = 0;
    int32_t volumeFramesLeft = 0;
    uint8_t looping = 0;
    uint32_t serial = 0;
    double stepDelta = 0;
    int32_t stepFramesLeft = 0;
};

// One music source at a time: a module, an MP3 stream or a decoded track.
struct Music {
    char* xmp = nullptr;  // libxmp context (xmp_context)
    bool modulePlaying = false;
    std::vector<uint8_t> streamFile;  // the MP3 file's bytes while it streams
    Mp3::Decoder mp3;
    SDL_AudioStream* streamConvert = nullptr;  // file format -> float stereo 44100
    int streamChannels = 0;
    int streamRate = 0;
    std::vector<float> streamChunk;
    std::vector<float> streamOut;
    bool streamPlaying = false;
    std::vector<float> decoded;  // float stereo 44100, the whole track
    bool decodedPlaying = false;
    int64_t streamPos = 0;  // floats of the output (2 per frame)
    int64_t lengthMs = 0;
    float volume = 179.0f / 255.0f;
};

struct MixerState {
    MixerVoice voices[kVoiceCount];
    uint32_t serial = 0;
    Music music;
    std::vector<float> mix;  // the last request's frames, kept for reuse
    std::vector<int16_t> modBuf;
    bool mute = false;        // KORVANTH_MUTE
    float masterGain = 1.0f;  // KORVANTH_VOLUME
    std::atomic<bool> silent{false};
};

// Mixes one request of `bytes` bytes of float stereo into state.mix; returns
// the frames mixed (0 for a request below one frame, which puts no data).
int mix(MixerState& state, int bytes);

// Starts a voice on the sample (a new serial is taken whatever happens);
// the voice number, or -1 when none was taken.
int startVoice(MixerState& state, const Sample* sample, float volume, int frequency, float pan,
               bool looping);
int handleOf(const MixerState& state, int voice);        // (serial << 6) | (voice + 1)
int voiceOfHandle(const MixerState& state, int handle);  // -1 unless current
void slideVolume(MixerState& state, int handle, float volume, int ms);
void slideFrequency(MixerState& state, int handle, int hz, int ms);
void stopChannel(MixerState& state, int handle);
void stopVoicesOf(MixerState& state, const Sample* sample);
void stopVoices(MixerState& state);

// Music steps; none reads a file. The module steps need music.xmp.
bool startModule(Music& music, const uint8_t* data, size_t size, const char* name);
// The starts swap the caller's buffer in, so the old one is freed by the
// caller outside the lock. startStream reports whether the decoder opened.
bool startStream(Music& music, std::vector<uint8_t>& file, bool& decoderOpened);
void startDecoded(Music& music, std::vector<float>& track);
void stopMusic(Music& music);
void releaseMusic(Music& music);            // also frees the converter and module context
int64_t musicPosition(const Music& music);  // bytes of 16-bit stereo, -1 when none
void setMusicPosition(Music& music, int64_t position);

// Decodes a whole file (by the path's extension: .ogg, .wav, else MP3) to
// float stereo; rate is the file's rate, or 44100 when toRate44100 is set
// and the data was converted. False when nothing decoded.
bool decodeFile(const char* path, const uint8_t* data, size_t size, bool toRate44100,
                std::vector<float>& out, int& rate);

}  // namespace Audio
