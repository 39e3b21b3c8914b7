/*
 * Runs the game's sound on one SDL audio stream whose callback asks the mixer for blocks. init()
 * opens the device paused, and the first sound or music change resumes it. Samples are decoded
 * into a store indexed by id, while music is prepared in a local Music and exchanged with the
 * playing one. The main side and the callback share one MixerState, guarded by the stream lock
 * except for an atomic silent flag. Without a device the playing calls do nothing and return their
 * failure value.
 */
#include "audio/mixer.h"
#include "resources/file_bytes.h"

#include <SDL3/SDL.h>
#include <xmp.h>

#include <utility>

#include <atomic>
#include <memory>
#include <vector>

#include "audio/mix.h"
#include "platform/platform.h"

namespace Audio {
namespace {

// SDL holds the stream lock while it runs the callback, so other code that touches the voices or
// music takes StreamLock first.
MixerState gState;
// Each sample lives at a fixed address for the whole run: the audio thread
// reads voices' samples through plain pointers while the store grows.
std::vector<std::unique_ptr<Sample>> gSamples;
SDL_AudioStream* gStream = nullptr;
// Tells whether the first resume has happened; it stays true through pauseAll, so later sounds do
// not undo a pause.
bool gStarted = false;
std::atomic<bool> gEnvRead{false};

// Holds the stream lock for one scope. With no device the pointer is null and nothing is locked,
// which lets releaseSample work then too. The stream is remembered so that the same one is
// unlocked.
class StreamLock {
public:
    StreamLock() : mStream(gStream) {
        if (mStream) SDL_LockAudioStream(mStream);
    }
    ~StreamLock() {
        if (mStream) SDL_UnlockAudioStream(mStream);
    }
    StreamLock(const StreamLock&) = delete;
    StreamLock& operator=(const StreamLock&) = delete;

private:
    SDL_AudioStream* mStream;
};

// KORVANTH_MUTE and KORVANTH_VOLUME are read once, at the first callback
// after the device opened (the callbacks run one at a time), from the
// process environment as it is then.
void readEnvironment() {
    if (gEnvRead.load(std::memory_order_acquire)) return;
    // The variable's mere presence mutes, whatever its value. The volume is a plain factor, so 0.5
    // halves the output, and text that is not a number counts as 0.
    gState.mute = SDL_getenv_unsafe("KORVANTH_MUTE") != nullptr;
    const char* volume = SDL_getenv_unsafe("KORVANTH_VOLUME");
    gState.masterGain = volume ? static_cast<float>(SDL_atof(volume)) : 1.0f;
    gEnvRead.store(true, std::memory_order_release);
}

// SDL states its need in bytes; the mixer returns whole frames of 8 bytes. A request below one
// frame puts nothing.
void SDLCALL feed(void*, SDL_AudioStream* stream, int additional, int) {
    readEnvironment();
    const int frames = mix(gState, additional);
    if (frames > 0) SDL_PutAudioStreamData(stream, gState.mix.data(), frames * 8);
}

void startDevice() {
    if (gStream && !gStarted) {
        SDL_ResumeAudioStreamDevice(gStream);
        gStarted = true;
    }
}

// Gives null for an id outside the store, such as the -1 of a failed load.
const Sample* sampleOf(int id) {
    if (id < 0 || id >= static_cast<int>(gSamples.size())) return nullptr;
    return gSamples[static_cast<size_t>(id)].get();
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    return FileBytes::read(path, bytes) && !bytes.empty();
}

// Returns the voice number, not a handle; playLooped turns it into one.
int start(int id, float volume, int frequency, float pan, bool looping) {
    const Sample* sample = sampleOf(id);
    if (!gStream || !sample) return -1;
    startDevice();
    StreamLock lock;
    return startVoice(gState, sample, volume, frequency, pan, looping);
}

// Music is made ready away from the audio thread (opening, scanning and
// loading take long); only the swap happens under the stream lock, and the
// old music is freed after it. The callback never sees `fresh` before.
void swapIn(Music& fresh) {
    startDevice();
    {
        StreamLock lock;
        // The volume set by the player belongs to the mixer, not to the piece, so it is carried
        // over to the new music. After the exchange fresh holds the old music, and releaseMusic
        // frees that.
        fresh.volume = gState.music.volume;
        std::swap(gState.music, fresh);
    }
    releaseMusic(fresh);
}

// A failed start stops the music that played, as it always did.
void swapInStopped() {
    Music none;
    swapIn(none);
}

// Takes the bytes out of file by swapping. The message is logged when the decoder refuses the
// data; on any failure the partly made music is released and silence swapped in.
bool streamBytes(const std::string& path, std::vector<uint8_t>& file) {
    bool opened = false;
    Music fresh;
    const bool ok = startStream(fresh, file, opened);
    if (!opened) SDL_Log("Trying to open mp3:%s failed", path.c_str());
    if (ok)
        swapIn(fresh);
    else {
        releaseMusic(fresh);
        swapInStopped();
    }
    return ok;
}

}  // namespace

bool init() {
    if (gStream) return true;
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
        SDL_Log("BASS SOUNDSYSTEM : Error initializing soundcard !! (%s)", SDL_GetError());
        return false;
    }
    const SDL_AudioSpec spec{SDL_AUDIO_F32, 2, kRate};
    // Cleared before the stream exists, so the first callback after each init() reads the
    // environment again.
    gEnvRead.store(false);
    gStarted = false;
    gState.music.xmp = xmp_create_context();
    gStream = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, feed, nullptr);
    if (!gStream) {
        SDL_Log("BASS SOUNDSYSTEM : Error initializing soundcard !! (%s)", SDL_GetError());
        // Frees the module context made just above, so a later init() starts from nothing.
        releaseMusic(gState.music);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device plays in real time however fast the frames run.
    if (Platform::frameClock() && !SDL_getenv_unsafe("KORVANTH_MUTE"))
        SDL_Log("audio: on the frame clock music and voices are not in step with play");
    return true;
}

// Destroying the stream comes first: with no callback left, the state can be changed without a
// lock. Loaded samples stay, so their ids still work after another init().
void shutdown() {
    if (!gStream) return;
    SDL_DestroyAudioStream(gStream);  // no callback runs after this
    gStream = nullptr;
    gStarted = false;
    releaseMusic(gState.music);
    stopVoices(gState);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool hasDevice() { return gStream != nullptr; }

// Works without a device. The sample keeps its file's rate, since the voice's step makes up the
// difference. The id is the index in the store, and entries are never removed, so ids do not
// shift.
int loadSample(const std::string& path, int maxVoices) {
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes)) return -1;
    auto sample = std::make_unique<Sample>();
    int rate = 0;
    if (!decodeFile(path.c_str(), bytes.data(), bytes.size(), false, sample->data, rate)) return -1;
    sample->rate = rate;
    sample->maxVoices = maxVoices;
    gSamples.push_back(std::move(sample));
    return static_cast<int>(gSamples.size()) - 1;
}

// Voices on the sample are stopped and its data taken in one locked step, as the audio thread may
// be reading it; the memory is freed after the lock ends. The emptied entry remains, and a voice
// started on it later ends at its first frame.
void releaseSample(int id) {
    if (id < 0 || id >= static_cast<int>(gSamples.size())) return;
    Sample& sample = *gSamples[static_cast<size_t>(id)];
    std::vector<float> freed;
    {
        StreamLock lock;
        stopVoicesOf(gState, &sample);
        freed.swap(sample.data);
    }
}

int sampleLengthMs(int id) {
    const Sample* sample = sampleOf(id);
    if (!sample || sample->rate <= 0) return 0;
    // The length at the sample's own rate: 44100 floats at 22050 Hz are 22050 frames, 1000 ms. A
    // frequency given when playing does not count.
    return static_cast<int>(static_cast<int64_t>(sample->data.size() / 2) * 1000 / sample->rate);
}

int playSample(int id, float volume, int frequency, float pan) {
    return start(id, volume, frequency, pan, false);
}

int playLooped(int id, float volume, int frequency, float pan) {
    const int voice = start(id, volume, frequency, pan, true);
    // Handles use 0 for none, unlike the -1 of voice numbers.
    if (voice < 0) return 0;
    StreamLock lock;
    return handleOf(gState, voice);
}

void slideVolume(int handle, float volume, int ms) {
    if (!gStream) return;
    StreamLock lock;
    // The MixerState argument selects the function from mix.h, so this does not call itself.
    Audio::slideVolume(gState, handle, volume, ms);
}

void slideFrequency(int handle, int hz, int ms) {
    if (!gStream) return;
    StreamLock lock;
    Audio::slideFrequency(gState, handle, hz, ms);
}

void stopChannel(int handle) {
    if (!gStream) return;
    StreamLock lock;
    Audio::stopChannel(gState, handle);
}

// The content is tested for a module before the name is looked at, so a module plays under any
// extension. Ogg and WAV files are decoded whole; the rest streams as MP3. A file that cannot be
// read, or an Ogg or WAV that cannot be decoded, leaves the current music playing.
bool playFile(const std::string& path) {
    if (!gStream) return false;
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes)) {
        SDL_Log("could not read %s", path.c_str());
        return false;
    }
    if (xmp_test_module_from_memory(bytes.data(), static_cast<long>(bytes.size()), nullptr) == 0)
        return playModuleData(bytes.data(), bytes.size(), path);
    const size_t n = path.size();
    const bool whole = n > 4 && (SDL_strcasecmp(path.c_str() + n - 4, ".ogg") == 0 ||
                                 SDL_strcasecmp(path.c_str() + n - 4, ".wav") == 0);
    if (!whole) return streamBytes(path, bytes);
    std::vector<float> track;
    int rate = 0;
    if (!decodeFile(path.c_str(), bytes.data(), bytes.size(), true, track, rate)) {
        SDL_Log("could not decode %s", path.c_str());
        return false;
    }
    Music fresh;
    startDecoded(fresh, track);
    swapIn(fresh);
    return true;
}

bool playModule(const std::string& path) {
    if (!gStream) return false;
    std::vector<uint8_t> bytes;
    // The result is not tested: empty bytes fail in startModule, which also stops the current
    // music.
    readFile(path, bytes);
    return playModuleData(bytes.data(), bytes.size(), path);
}

bool playModuleData(const uint8_t* data, size_t size, const std::string& name) {
    if (!gStream) return false;
    Music fresh;
    // Each module gets a context of its own, so loading it does not disturb the one being played.
    fresh.xmp = xmp_create_context();
    const bool ok = startModule(fresh, data, size, name.c_str());
    if (!ok) {
        releaseMusic(fresh);
        swapInStopped();
        return false;
    }
    swapIn(fresh);
    return true;
}

bool playStream(const std::string& path) {
    if (!gStream) return false;
    std::vector<uint8_t> bytes;
    readFile(path, bytes);
    return streamBytes(path, bytes);
}

void stopMusic() {
    if (!gStream) return;
    swapInStopped();
}

void stopAll() {
    if (!gStream) return;
    // swapInStopped takes and releases the lock itself before it is taken again for the voices.
    swapInStopped();
    StreamLock lock;
    stopVoices(gState);
}

int64_t musicLengthMs() {
    if (!gStream) return 0;
    StreamLock lock;
    return gState.music.lengthMs;
}

int64_t musicPosition() {
    if (!gStream) return -1;
    StreamLock lock;
    return Audio::musicPosition(gState.music);
}

void setMusicPosition(int64_t position) {
    if (!gStream) return;
    StreamLock lock;
    Audio::setMusicPosition(gState.music, position);
}

void setMusicVolume(float gain) {
    if (!gStream) return;
    StreamLock lock;
    gState.music.volume = gain;
}

// A paused device asks for no data, so music and voices stand still; with setSilent they run on
// unheard.
void pauseAll() {
    if (gStream) SDL_PauseAudioStreamDevice(gStream);
}

void resumeAll() {
    // Does nothing before the first sound, leaving that first resume to startDevice.
    if (gStream && gStarted) SDL_ResumeAudioStreamDevice(gStream);
}

// The flag is atomic, so it needs neither the lock nor a device.
void setSilent(bool silent) { gState.silent.exchange(silent); }

}  // namespace Audio
