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

struct Source;  // the bytes the library reads, and its position in them

// Movable while open: the library holds only the Source, not the Decoder.
struct Decoder {
    mpg123_handle_struct* handle = nullptr;
    Source* source = nullptr;  // the caller keeps the bytes alive while open
    int channels = 0;          // 1 or 2
    int rate = 0;              // frames per second of the file
    bool ended = false;        // the stream's real end was reached
};

// Opens a decoder over the bytes; false when they hold no MP3 stream.
bool open(Decoder& decoder, const uint8_t* data, size_t size);
void close(Decoder& decoder);
bool isOpen(const Decoder& decoder);

// Decodes up to maxFrames frames of decoder.channels floats into out; the
// number of frames written. A damaged frame is skipped (the decoder finds
// the next one); decoder.ended tells the real end from a stretch that gave
// nothing.
uint64_t readFrames(Decoder& decoder, float* out, uint64_t maxFrames);

// Moves to the PCM frame; false when the stream cannot seek there.
bool seekToFrame(Decoder& decoder, uint64_t frame);

// Total PCM frames of the stream (0 when unknown).
uint64_t frameCount(Decoder& decoder);

// Decodes a whole file to interleaved floats; false when nothing decodes.
bool decodeAll(const uint8_t* data, size_t size, std::vector<float>& out, int& channels, int& rate);

}  // namespace Mp3
