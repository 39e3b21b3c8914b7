// The game's random generator. The step and the seeding are those of the
// older program, bit for bit: the duel replays the same draws on two devices.
#include "resources/random.h"

#include "resources/hooks.h"

#include <cstring>

namespace {

uint32_t gX = 0, gY = 0, gZ = 0, gW = 0, gV = 0;

uint32_t step() {
    uint32_t t = gY ^ (gY << 11);
    gX -= t;
    gY = gZ;
    gZ = gW;
    gW = gV;
    gV = gX ^ (gX >> 8) ^ gW ^ (gW >> 19);
    return gV;
}

uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace

void RandomSeed(uint32_t seed) {
    uint32_t q = seed;
    uint32_t r[3];
    for (uint32_t& ri : r) {
        q = q * 214013u + 2531011u;
        ri = (q >> 16) & 0x7FFFu;
    }
    gY = r[0];
    gZ = r[0] * r[1];
    gW = r[0] * (r[1] + r[2]);
}

uint32_t RandomNext() {
    if (ResourcesHooks::randomTrace) ResourcesHooks::randomTrace('N', 0, 0);
    return step();
}

int RandomInt(int lo, int hi) {
    if (ResourcesHooks::randomTrace) ResourcesHooks::randomTrace('I', uint32_t(lo), uint32_t(hi));
    uint32_t d = uint32_t(hi) - uint32_t(lo);
    // An empty range answers 0, not lo, and draws nothing: callers rely on it.
    if (d == 0) return 0;
    return int(uint32_t(lo) + step() % d);
}

float RandomFloat(float lo, float hi) {
    if (ResourcesHooks::randomTrace) ResourcesHooks::randomTrace('F', floatBits(lo), floatBits(hi));
    uint32_t v = step();
    float range = hi - lo;
    return float(double(lo) + double(v) * double(range) * (1.0 / 4294967296.0));
}

void RandomGetState(uint32_t out[5]) {
    out[0] = gX;
    out[1] = gY;
    out[2] = gZ;
    out[3] = gW;
    out[4] = gV;
}

void RandomSetState(const uint32_t in[5]) {
    gX = in[0];
    gY = in[1];
    gZ = in[2];
    gW = in[3];
    gV = in[4];
}
