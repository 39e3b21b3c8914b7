#include "audio/mp3_decoder.h"

namespace Mp3 {

bool open(Decoder&, const uint8_t*, size_t) { return false; }
void close(Decoder&) {}
bool isOpen(const Decoder& decoder) { return decoder.handle != nullptr; }
uint64_t readFrames(Decoder&, float*, uint64_t) { return 0; }
bool seekToFrame(Decoder&, uint64_t) { return false; }
uint64_t frameCount(Decoder&) { return 0; }
bool decodeAll(const uint8_t*, size_t, std::vector<float>&, int&, int&) { return false; }

}  // namespace Mp3
