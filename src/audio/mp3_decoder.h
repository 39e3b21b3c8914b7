#pragma once
// MP3 decoding for the mixer: a stream decoder over a file held in memory
// (float frames, seeking to a PCM frame, the frame count) and whole-file
// decoding of a sample. The rest of the mixer does not know which library
// does the work.
#include <cstddef>
#include <cstdint>
#include <vector>

struct mpg123_handle_struct;

namespace Mp3 {

struct Decoder {
    mpg123_handle_struct* handle = nullptr;
    const uint8_t* data = nullptr;   // the caller keeps the bytes alive while open
    size_t size = 0;
    int64_t readPos = 0;             // the library's read position in data
    int channels = 0;                // 1 or 2
    int rate = 0;                    // frames per second of the file
};

// Opens a decoder over the bytes; false when they hold no MP3 stream.
bool open(Decoder& decoder, const uint8_t* data, size_t size);
void close(Decoder& decoder);
bool isOpen(const Decoder& decoder);

// Decodes up to maxFrames frames of decoder.channels floats into out; the
// number of frames written, 0 at the end of the stream or on an error.
uint64_t readFrames(Decoder& decoder, float* out, uint64_t maxFrames);

// Moves to the PCM frame; false when the stream cannot seek there.
bool seekToFrame(Decoder& decoder, uint64_t frame);

// Total PCM frames of the stream (0 when unknown).
uint64_t frameCount(Decoder& decoder);

// Decodes a whole file to interleaved floats; false when nothing decodes.
bool decodeAll(const uint8_t* data, size_t size, std::vector<float>& out, int& channels, int& rate);

}  // namespace Mp3
