/*
 * Mixes one block of float stereo at 44100 Hz from a single music source and up to 32 sample
 * voices, and decodes files to the float data those play. mix() clears the block, adds the music,
 * then the voices, and last applies muting and master gain. The start, slide and stop functions
 * change the same MixerState between blocks; they take no lock themselves, so callers must keep
 * them from running beside mix(). Starting music always stops the previous source first. A voice
 * is named outside by a handle built from its number and serial, so an old handle stops matching
 * once the voice is reused.
 */
#include "audio/mix.h"

#include "platform/log_text.h"

#include <SDL3/SDL.h>
#include <xmp.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.c>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace Audio {
namespace {

// Music keeps the context as a plain char pointer so that mix.h need not include libxmp; the cast
// back is done here alone.
xmp_context ctx(const Music& music) { return static_cast<xmp_context>(music.xmp); }

// Turns a slide time into output frames: 10 ms gives 441. The product is taken in 64 bits and
// capped, so a very long slide cannot wrap. Zero or a negative time gives a count that is not
// above 0, which the slide functions treat as an immediate change.
int32_t slideFrames(int ms) {
    const int64_t frames = static_cast<int64_t>(ms) * kRate / 1000;
    return frames > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                        : static_cast<int32_t>(frames);
}

// Frames of the sample per output frame when the game asks for `hz`. The
// game's frequencies are meant for its 22050 Hz effects, so they count
// relative to the file's own rate: a 44100 Hz file of the same sound (the
// HD edition's) asked for 11025 Hz still plays at half speed, not at a
// quarter, and keeps the pitch the game meant. 0 or less is the own rate.
double stepFor(const Sample& sample, int hz) {
    // The sample's own pitch: a 22050 Hz file moves 0.5 sample frames per output frame, a 44100 Hz
    // file exactly 1.
    if (hz <= 0) return static_cast<double>(sample.rate) / kRate;
    return static_cast<double>(hz) * sample.rate / (static_cast<double>(kBaseSampleRate) * kRate);
}

// libxmp writes signed 16-bit stereo, 4 bytes a frame, into a scratch buffer, which is scaled to
// floats and added to the block. The last argument 0 turns off the loop check, so a module that
// repeats keeps playing. A failed call adds nothing and leaves the block as it was.
void mixModule(Music& music, float* out, int frames, std::vector<int16_t>& buf) {
    buf.resize(static_cast<size_t>(frames) * 2);
    if (xmp_play_buffer(ctx(music), buf.data(), frames * 4, 0) != 0) return;
    const float gain = (1.0f / 32768.0f) * music.volume;
    for (int i = 0; i < frames * 2; ++i) out[i] += buf[static_cast<size_t>(i)] * gain;
}

// Tops up the converter until it holds one block, then takes the block out and adds it. The
// converter bridges the file's rate and channel count to stereo at 44100 Hz, so decoded chunks and
// output blocks need not line up; what is left over waits for the next call.
void mixStream(Music& music, float* out, int frames) {
    const int need = (frames * 8) & ~3;
    // The limit on decodes keeps a file that yields no frames from holding the audio thread for
    // ever; an empty read counts as a try too.
    for (int calls = 0;
         calls < kMaxDecodesPerCall && SDL_GetAudioStreamAvailable(music.streamConvert) < need;
         ++calls) {
        const uint64_t n = Mp3::readFrames(music.mp3, music.streamChunk.data(), kStreamChunkFrames);
        if (n == 0) {
            // At the real end the song starts again; a damaged stretch that
            // gave nothing yet is read on from where it is.
            if (music.mp3.ended) {
                Mp3::seekToFrame(music.mp3, 0);
                music.streamPos = 0;
            }
            continue;
        }
        // The length is in bytes of the file's own layout: 4096 mono frames are 16384 bytes, the
        // same number in stereo 32768.
        SDL_PutAudioStreamData(music.streamConvert, music.streamChunk.data(),
                               static_cast<int>(n) * music.streamChannels * 4);
    }
    music.streamOut.resize(static_cast<size_t>(need / 4));
    const int got = SDL_GetAudioStreamData(music.streamConvert, music.streamOut.data(), need);
    // When the converter gives less than a whole block, the rest of the block stays without music
    // rather than being waited for.
    if (got <= 0) return;
    const int floats = got / 4;
    for (int i = 0; i < floats; ++i)
        out[i] += music.streamOut[static_cast<size_t>(i)] * music.volume;
    // The position counts floats handed out, not frames decoded, so audio still queued in the
    // converter is not included.
    music.streamPos += floats;
}

void mixDecoded(Music& music, float* out, int frames) {
    const int64_t size = static_cast<int64_t>(music.decoded.size());
    if (size == 0) return;
    for (int i = 0; i < frames * 2; ++i) {
        // The wrap is tested before the read because setMusicPosition may leave the position
        // exactly at the end; the track then starts again at its first float.
        if (music.streamPos >= size) music.streamPos = 0;
        out[i] += music.decoded[static_cast<size_t>(music.streamPos)] * music.volume;
        ++music.streamPos;
    }
}

// Resamples one voice into the block by stepping through the sample at a fractional position and
// blending neighbouring frames. At position 10.25 the output is three quarters of frame 10 and one
// quarter of frame 11. The voice frees itself when a sample that does not loop runs out.
void mixVoice(MixerVoice& v, float* out, int frames) {
    const float* data = v.sample->data.data();
    const uint64_t length = v.sample->data.size() / 2;
    for (int f = 0; f < frames; ++f) {
        // Slides advance once per output frame, before the frame is written, so they run at the
        // same speed whatever the block size. When the count reaches 0 the volume stays where the
        // last step left it.
        if (v.volumeFramesLeft > 0) {
            v.volumeLeft += v.volumeStepLeft;
            v.volumeRight += v.volumeStepRight;
            --v.volumeFramesLeft;
        }
        if (v.stepFramesLeft > 0) {
            v.step += v.stepDelta;
            --v.stepFramesLeft;
        }
        uint64_t index = static_cast<uint64_t>(v.position);
        // Whole lengths are subtracted instead of setting the position to 0, which keeps the
        // fraction and the loop's pitch. With 100 frames, position 250.5 becomes 50.5, even if one
        // step jumps past the end more than once. The zero test prevents a division by zero.
        if (index >= length && length != 0 && v.looping) {
            v.position -= static_cast<double>((index / length) * length);
            index = static_cast<uint64_t>(v.position);
        }
        // Also taken by a sample without frames, looping or not, so the reads below have at least
        // one frame to use. Clearing the pointer is what marks the voice free.
        if (index >= length) {
            v.sample = nullptr;
            return;
        }
        // The last frame is not blended with the first, not even in a loop.
        const uint64_t next = index + 1 < length ? index + 1 : index;
        const float fraction = static_cast<float>(v.position - static_cast<double>(index));
        const float l0 = data[index * 2], r0 = data[index * 2 + 1];
        const float l1 = data[next * 2], r1 = data[next * 2 + 1];
        out[f * 2] += (l0 + (l1 - l0) * fraction) * v.volumeLeft;
        out[f * 2 + 1] += (r0 + (r1 - r0) * fraction) * v.volumeRight;
        v.position += v.step;
    }
}

// Compares without regard to case. The path must be longer than the extension, so a name that is
// just ".ogg" does not match.
bool endsWith(const char* path, const char* ext) {
    const size_t n = SDL_strlen(path), e = SDL_strlen(ext);
    return n > e && SDL_strcasecmp(path + n - e, ext) == 0;
}

// The first packets of an Ogg stream, put together from its pages in order
// (a lacing value below 255 ends a packet). False when the bytes are not
// pages from the start.
bool firstOggPackets(const uint8_t* data, size_t size, size_t want,
                     std::vector<std::vector<uint8_t>>& packets) {
    std::vector<uint8_t> packet;
    size_t at = 0;
    while (packets.size() < want) {
        // A page starts with 27 fixed bytes, the last of them the number of lacing values that
        // follow. The subtraction cannot wrap, because at never passes size: it moves to payload,
        // which has been checked against size.
        if (size - at < 27 || std::memcmp(data + at, "OggS", 4) != 0) return false;
        const size_t segments = data[at + 26];
        size_t payload = at + 27 + segments;
        if (payload > size) return false;
        // A packet is the sum of its lacing values: 255 then 45 make one packet of 300 bytes. If a
        // page ends on 255 the packet stays open and the next page goes on filling it, which is
        // why it is declared outside the loop.
        for (size_t i = 0; i < segments && packets.size() < want; ++i) {
            const size_t n = data[at + 27 + i];
            if (n > size - payload) return false;
            packet.insert(packet.end(), data + payload, data + payload + n);
            payload += n;
            if (n < 255) {
                packets.push_back(std::move(packet));
                packet.clear();
            }
        }
        at = payload;
    }
    return true;
}

// stb_vorbis trusts the comment header's counts and lengths: a forged one
// makes it free pointers it never set or index a list it could not get. The
// header is checked here first, so every count and length lies inside it.
bool vorbisCommentsFit(const uint8_t* data, size_t size) {
    std::vector<std::vector<uint8_t>> packets;
    if (!firstOggPackets(data, size, 2, packets)) return false;
    // The second packet of a Vorbis stream is the comment header: type byte 3, the word "vorbis",
    // then the vendor text and the list of comments.
    const std::vector<uint8_t>& c = packets[1];
    size_t at = 7;
    if (c.size() < at || c[0] != 3 || std::memcmp(c.data() + 1, "vorbis", 6) != 0) return false;
    // Reads a 32-bit little-endian number and steps past it, or fails when fewer than 4 bytes
    // remain. Each step is checked before at moves, so at stays within the packet and c.size() -
    // at cannot wrap.
    auto length = [&](uint32_t& v) {
        if (c.size() - at < 4) return false;
        v = uint32_t(c[at]) | uint32_t(c[at + 1]) << 8 | uint32_t(c[at + 2]) << 16 |
            uint32_t(c[at + 3]) << 24;
        at += 4;
        return true;
    };
    uint32_t vendor = 0, count = 0;
    if (!length(vendor) || vendor > c.size() - at) return false;
    at += vendor;
    // Every comment needs at least its 4-byte length, so a count above a quarter of the remaining
    // bytes cannot be true. With 40 bytes left, 10 is the most that passes.
    if (!length(count) || count > (c.size() - at) / 4) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t n = 0;
        if (!length(n) || n > c.size() - at) return false;
        at += n;
    }
    return true;
}

// Every allocation of the Ogg decoder comes from one buffer of ours. With
// malloc of its own, a set-up that fails part way leaves what it had made
// behind (megabytes, for a forged codebook), and a forged length asks for
// whatever it says. The buffer grows until the headers fit, up to a bound
// far above what any sample's set-up needs (a few hundred kilobytes).
constexpr int kVorbisFirstBuffer = 256 * 1024, kVorbisBufferBound = 16 * 1024 * 1024;

// Decodes to floats and bounds them here: stb_vorbis's own conversion to
// 16 bits overflows an int on the wild values a damaged packet can give.
bool decodeVorbis(const uint8_t* data, int size, int& channels, int& rate,
                  std::vector<float>& pcm) {
    std::unique_ptr<char[]> buffer;
    stb_vorbis* v = nullptr;
    // Opens again with twice the buffer, from 256 KB to 16 MB, as long as the decoder says it ran
    // out of memory; another error ends the attempt at once. The buffer must outlive the decoder,
    // which works inside it until it is closed.
    for (int bytes = kVorbisFirstBuffer; !v && bytes <= kVorbisBufferBound; bytes *= 2) {
        buffer.reset(new char[size_t(bytes)]);
        const stb_vorbis_alloc alloc{buffer.get(), bytes};
        int error = VORBIS__no_error;
        v = stb_vorbis_open_memory(data, size, &error, &alloc);
        if (!v && error != VORBIS_outofmem) return false;
    }
    if (!v) return false;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    channels = info.channels;
    rate = int(info.sample_rate);
    pcm.clear();
    for (;;) {
        float** frame = nullptr;
        int frameChannels = 0;
        const int n = stb_vorbis_get_frame_float(v, &frameChannels, &frame);
        // Ends at the last frame, or when a frame's channel count differs from the header's, since
        // the caller interprets pcm by that one count. What was decoded before is kept; true may
        // thus come with empty pcm, which decodeFile tests for.
        if (n <= 0 || frameChannels != channels) break;
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) {
                // The decoder gives one array per channel; pushing channel by channel within each
                // frame interleaves them. Infinite and not-a-number values become 0 because clamp
                // does not deal with the latter.
                const float x = frame[c][i];
                pcm.push_back(std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f);
            }
    }
    stb_vorbis_close(v);
    return true;
}

// Converts interleaved data to float stereo at toRate (0: the same rate).
bool toStereoFloat(const SDL_AudioSpec& from, const void* data, size_t bytes, int toRate,
                   std::vector<float>& out) {
    out.clear();
    // SDL takes the length as an int, so larger data is refused before the cast below.
    if (bytes == 0 || bytes > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    const SDL_AudioSpec to{SDL_AUDIO_F32, 2, toRate > 0 ? toRate : from.freq};
    Uint8* converted = nullptr;
    int convertedBytes = 0;
    if (!SDL_ConvertAudioSamples(&from, static_cast<const Uint8*>(data), static_cast<int>(bytes),
                                 &to, &converted, &convertedBytes))
        return false;
    const float* floats = reinterpret_cast<const float*>(converted);
    // Division by 8 keeps whole stereo frames, so the result always holds an even number of
    // floats: 20 bytes give 2 frames, that is 4 floats. The copy lets SDL's own buffer be freed
    // right after.
    out.assign(floats, floats + (convertedBytes / 8) * 2);
    SDL_free(converted);
    return !out.empty();
}

}  // namespace

// A frame is two floats, 8 bytes, so a request of 4096 bytes gives 512 frames; bytes beyond the
// last whole frame are dropped. The buffer is zeroed first because music and voices add to it.
int mix(MixerState& state, int bytes) {
    if (bytes < 8) return 0;
    const int frames = bytes / 8;
    state.mix.assign(static_cast<size_t>(frames) * 2, 0.0f);
    float* out = state.mix.data();
    Music& music = state.music;
    if (music.modulePlaying)
        mixModule(music, out, frames, state.modBuf);
    else if (music.streamPlaying)
        mixStream(music, out, frames);
    else if (music.decodedPlaying)
        mixDecoded(music, out, frames);
    for (MixerVoice& v : state.voices)
        if (v.sample) mixVoice(v, out, frames);
    // Music and voices advance all the same while silent.
    if (state.mute || state.silent.load(std::memory_order_relaxed))
        for (float& x : state.mix) x = 0.0f;
    if (state.masterGain != 1.0f)
        for (float& x : state.mix) x *= state.masterGain;
    return frames;
}

// One pass over the voices counts those already on this sample, notes the quietest of them and the
// first free voice. Loudness is the sum of the current left and right volumes, so a voice fading
// out is soon the one given up; on a tie the lower number goes.
int startVoice(MixerState& state, const Sample* sample, float volume, int frequency, float pan,
               bool looping) {
    if (!sample) return -1;
    const uint32_t serial = ++state.serial;
    int count = 0, quietest = -1, firstFree = -1;
    float quietestSum = 0.0f;
    for (int i = 0; i < kVoiceCount; ++i) {
        const MixerVoice& v = state.voices[i];
        if (v.sample == sample) {
            ++count;
            const float sum = v.volumeLeft + v.volumeRight;
            if (quietest < 0 || sum < quietestSum) {
                quietest = i;
                quietestSum = sum;
            }
        } else if (!v.sample && firstFree < 0) {
            firstFree = i;
        }
    }
    // Below its limit a sample takes a free voice; at its limit it restarts
    // its own quietest voice. It never takes another sample's voice.
    const int voice = count < sample->maxVoices ? firstFree : quietest;
    // Reached when all 32 voices are busy although the sample is below its limit, or when its
    // limit is 0.
    if (voice < 0) return -1;
    // Written as a negated test so that a pan that is not a number is centred too, like one
    // outside -1 to 1.
    if (!(std::fabs(pan) <= 1.0f)) pan = 0.0f;
    MixerVoice& v = state.voices[voice];
    // Resetting the whole voice drops the position and any slide left from its previous use.
    v = MixerVoice{};
    v.sample = sample;
    v.step = stepFor(*sample, frequency);
    // Pan lowers the opposite side and leaves the near one at full: 0.25 gives left 0.75 and right
    // 1. The factors are stored so that a later volume slide keeps the pan.
    v.panLeft = pan > 0.0f ? 1.0f - pan : 1.0f;
    v.panRight = pan < 0.0f ? 1.0f + pan : 1.0f;
    v.volumeLeft = v.panLeft * volume;
    v.volumeRight = v.panRight * volume;
    v.looping = looping ? 1 : 0;
    v.serial = serial;
    return voice;
}

// The low 6 bits hold the voice number plus 1 and the serial lies above them: serial 5 on voice 2
// gives 320 + 3 = 323. Because the low bits are at least 1, 0 never names a voice and can mean
// none.
int handleOf(const MixerState& state, int voice) {
    if (voice < 0 || voice >= kVoiceCount) return 0;
    return static_cast<int>((state.voices[voice].serial << 6) | static_cast<uint32_t>(voice + 1));
}

// Rebuilds the handle from the voice's present serial and compares the whole value. The serial's
// top 6 bits are lost in the shift, so it is compared shifted, not by itself. A voice that has
// ended still matches until it is reused, which is why the slides also test its sample.
int voiceOfHandle(const MixerState& state, int handle) {
    const uint32_t h = static_cast<uint32_t>(handle);
    const uint32_t low = h & 63u;
    if (h == 0 || low < 1 || low > kVoiceCount) return -1;
    const int voice = static_cast<int>(low) - 1;
    if (((state.voices[voice].serial << 6) | low) != h) return -1;
    return voice;
}

// Spreads the way from the current volume to the target evenly over the frames: from 1 to 0 in 100
// ms is 4410 steps of -1/4410. A new slide replaces one under way, starting from where that had
// got to. Reaching 0 does not free the voice.
void slideVolume(MixerState& state, int handle, float volume, int ms) {
    const int voice = voiceOfHandle(state, handle);
    if (voice < 0 || !state.voices[voice].sample) return;
    MixerVoice& v = state.voices[voice];
    const float targetLeft = v.panLeft * volume, targetRight = v.panRight * volume;
    const int32_t frames = slideFrames(ms);
    if (frames > 0) {
        v.volumeStepLeft = (targetLeft - v.volumeLeft) / static_cast<float>(frames);
        v.volumeStepRight = (targetRight - v.volumeRight) / static_cast<float>(frames);
        v.volumeFramesLeft = frames;
    } else {
        v.volumeLeft = targetLeft;
        v.volumeRight = targetRight;
        v.volumeFramesLeft = 0;
    }
}

void slideFrequency(MixerState& state, int handle, int hz, int ms) {
    // Ignored here because stepFor would take 0 or less as the sample's own rate.
    if (hz <= 0) return;
    const int voice = voiceOfHandle(state, handle);
    if (voice < 0 || !state.voices[voice].sample) return;
    MixerVoice& v = state.voices[voice];
    const double target = stepFor(*v.sample, hz);
    const int32_t frames = slideFrames(ms);
    if (frames > 0) {
        v.stepDelta = (target - v.step) / frames;
        v.stepFramesLeft = frames;
    } else {
        v.step = target;
        v.stepFramesLeft = 0;
    }
}

void stopChannel(MixerState& state, int handle) {
    const int voice = voiceOfHandle(state, handle);
    if (voice >= 0) state.voices[voice].sample = nullptr;
}

void stopVoicesOf(MixerState& state, const Sample* sample) {
    for (MixerVoice& v : state.voices)
        if (v.sample == sample) v.sample = nullptr;
}

void stopVoices(MixerState& state) {
    for (MixerVoice& v : state.voices) v.sample = nullptr;
}

// Loads the module into the music's context and starts its player. The order matters: the old
// module is ended and released before the context takes another. On failure no music is playing.
bool startModule(Music& music, const uint8_t* data, size_t size, const char* name) {
    stopMusic(music);
    if (!music.xmp || !data || size == 0 ||
        size > static_cast<size_t>(std::numeric_limits<long>::max()) ||
        xmp_load_module_from_memory(ctx(music), data, static_cast<long>(size)) != 0) {
        SDL_Log("could not load module %s", name);
        return false;
    }
    // The module is loaded by now, so a player that does not start must give it back here;
    // stopMusic would not, as modulePlaying is still false.
    if (xmp_start_player(ctx(music), kRate, 0) != 0) {
        xmp_release_module(ctx(music));
        SDL_Log("could not load module %s", name);
        return false;
    }
    music.modulePlaying = true;
    xmp_module_info info{};
    xmp_get_module_info(ctx(music), &info);
    // The name and type are the module file's own text, which a wave pack may carry.
    if (info.mod)
        SDL_Log("module '%s' (%s), %d channels", LogText::printable(info.mod->name).c_str(),
                LogText::printable(info.mod->type).c_str(), info.mod->chn);
    xmp_frame_info frame{};
    xmp_get_frame_info(ctx(music), &frame);
    music.lengthMs = frame.total_time;
    return true;
}

// Takes over the file bytes before opening, because the decoder is given a pointer into them. They
// stay in streamFile until stopMusic has closed the decoder.
bool startStream(Music& music, std::vector<uint8_t>& file, bool& decoderOpened) {
    stopMusic(music);
    music.streamFile.swap(file);
    decoderOpened = Mp3::open(music.mp3, music.streamFile.data(), music.streamFile.size());
    if (!decoderOpened) {
        // Swapping with an empty vector gives the memory back, where clear() would keep it
        // reserved.
        std::vector<uint8_t>().swap(music.streamFile);
        return false;
    }
    const SDL_AudioSpec from{SDL_AUDIO_F32, music.mp3.channels, music.mp3.rate};
    const SDL_AudioSpec to{SDL_AUDIO_F32, 2, kRate};
    // The converter is made anew for each stream, since the file's rate and channel count may
    // differ from the last one's.
    if (music.streamConvert) SDL_DestroyAudioStream(music.streamConvert);
    music.streamConvert = SDL_CreateAudioStream(&from, &to);
    if (!music.streamConvert) {
        Mp3::close(music.mp3);
        std::vector<uint8_t>().swap(music.streamFile);
        return false;
    }
    music.streamChannels = music.mp3.channels;
    music.streamRate = music.mp3.rate;
    music.streamChunk.resize(static_cast<size_t>(kStreamChunkFrames) * music.streamChannels);
    music.streamPlaying = true;
    music.lengthMs = music.streamRate > 0 ? static_cast<int64_t>(Mp3::frameCount(music.mp3)) *
                                                1000 / music.streamRate
                                          : 0;
    return true;
}

// An empty track just stops the music. The length comes from floats: 88200 are 44100 frames, 1000
// ms.
void startDecoded(Music& music, std::vector<float>& track) {
    stopMusic(music);
    if (track.empty()) return;
    music.decoded.swap(track);
    music.decodedPlaying = true;
    music.lengthMs = static_cast<int64_t>(music.decoded.size() / 2) * 1000 / kRate;
}

// Can be called in any state. The player ends before its module is released, and the decoder
// closes before its file bytes are freed. The converter is emptied, not destroyed, and the context
// and volume are kept; releaseMusic frees the first two.
void stopMusic(Music& music) {
    if (music.modulePlaying) {
        xmp_end_player(ctx(music));
        xmp_release_module(ctx(music));
        music.modulePlaying = false;
    }
    if (music.streamPlaying) {
        Mp3::close(music.mp3);
        music.streamPlaying = false;
    }
    if (music.streamConvert) SDL_ClearAudioStream(music.streamConvert);
    std::vector<uint8_t>().swap(music.streamFile);
    music.streamPos = 0;
    music.decodedPlaying = false;
    music.decoded.clear();
    music.lengthMs = 0;
}

void releaseMusic(Music& music) {
    stopMusic(music);
    if (music.streamConvert) SDL_DestroyAudioStream(music.streamConvert);
    music.streamConvert = nullptr;
    if (music.xmp) xmp_free_context(ctx(music));
    music.xmp = nullptr;
}

int64_t musicPosition(const Music& music) {
    if (music.modulePlaying) {
        xmp_frame_info frame{};
        xmp_get_frame_info(ctx(music), &frame);
        // Milliseconds become bytes of 16-bit stereo, 4 per frame: 1500 ms are 66150 frames,
        // 264600 bytes.
        return static_cast<int64_t>(frame.time) * kRate / 1000 * 4;
    }
    // One output float stands for 2 bytes of 16-bit sound; the mask rounds down to a whole frame.
    if (music.streamPlaying || music.decodedPlaying) return (music.streamPos * 2) & ~int64_t{3};
    return -1;
}

void setMusicPosition(Music& music, int64_t position) {
    if (position < 0) return;
    const int64_t frames = position / 4;
    if (music.modulePlaying) {
        const int64_t ms = frames * 1000 / kRate;
        xmp_seek_time(ctx(music), ms > std::numeric_limits<int>::max()
                                      ? std::numeric_limits<int>::max()
                                      : static_cast<int>(ms));
    } else if (music.streamPlaying) {
        // The wanted frame is counted at 44100 Hz and must be scaled to the file's rate: 66150
        // becomes 33075 in a 22050 Hz file. The converter is cleared because it still holds sound
        // from the old place. If the seek fails, position and queued sound stay as they are.
        if (Mp3::seekToFrame(music.mp3, static_cast<uint64_t>(frames * music.streamRate / kRate))) {
            SDL_ClearAudioStream(music.streamConvert);
            music.streamPos = frames * 2;
        }
    } else if (music.decodedPlaying) {
        const int64_t size = static_cast<int64_t>(music.decoded.size());
        music.streamPos = frames * 2 < size ? frames * 2 : size;
    }
}

bool decodeFile(const char* path, const uint8_t* data, size_t size, bool toRate44100,
                std::vector<float>& out, int& rate) {
    out.clear();
    if (!data || size == 0) return false;
    const int toRate = toRate44100 ? kRate : 0;
    if (endsWith(path, ".ogg")) {
        if (size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
        // This must come before decodeVorbis, which hands the bytes straight to stb_vorbis.
        if (!vorbisCommentsFit(data, size)) return false;
        int channels = 0, fileRate = 0;
        std::vector<float> pcm;
        if (!decodeVorbis(data, static_cast<int>(size), channels, fileRate, pcm)) return false;
        if (pcm.empty() || channels <= 0 || fileRate <= 0) return false;
        const SDL_AudioSpec from{SDL_AUDIO_F32, channels, fileRate};
        if (!toStereoFloat(from, pcm.data(), pcm.size() * sizeof(float), toRate, out)) return false;
        rate = toRate > 0 ? toRate : fileRate;
        return true;
    }
    if (endsWith(path, ".wav")) {
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        SDL_IOStream* io = SDL_IOFromConstMem(data, size);
        // The true argument makes SDL close the stream itself, on failure too; the sample buffer
        // it returns is ours to free.
        if (!io || !SDL_LoadWAV_IO(io, true, &spec, &buffer, &bytes)) return false;
        const bool ok = spec.freq > 0 && toStereoFloat(spec, buffer, bytes, toRate, out);
        rate = toRate > 0 ? toRate : spec.freq;
        SDL_free(buffer);
        return ok;
    }
    // Any other extension is taken as MP3. The decoded floats keep the file's channels and rate
    // until toStereoFloat brings them to stereo.
    std::vector<float> pcm;
    int channels = 0, fileRate = 0;
    if (!Mp3::decodeAll(data, size, pcm, channels, fileRate)) return false;
    const SDL_AudioSpec from{SDL_AUDIO_F32, channels, fileRate};
    rate = toRate > 0 ? toRate : fileRate;
    return toStereoFloat(from, pcm.data(), pcm.size() * sizeof(float), toRate, out);
}

}  // namespace Audio
