#pragma once
// Writes FastTracker 2 extended modules (.xm), the tracker format the game's
// music files use: patterns of note cells and instruments of one 16-bit
// sample each with a volume envelope.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace DevData::Xm {

constexpr uint8_t kKeyOff = 97;

// Note numbers: 1 is C-0, 49 is C-4 (played at the instrument's root pitch).
inline uint8_t noteFromMidi(int midi) {
    int n = midi - 11;
    return uint8_t(n < 1 ? 1 : n > 96 ? 96 : n);
}

struct Cell {
    uint8_t note = 0;        // 0 none, 1..96, kKeyOff
    uint8_t instrument = 0;  // 1-based, 0 none
    uint8_t volume = 0;      // volume column: 0x10..0x50 sets 0..64, 0 none
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct Pattern {
    int rows = 64;
    std::vector<Cell> cells;  // rows x channels, row major
};

struct Envelope {
    std::vector<std::pair<uint16_t, uint16_t>> points;  // (tick, level 0..64)
    int sustain = -1;                                   // point index, -1 none
};

struct Instrument {
    std::string name;
    std::vector<int16_t> pcm;  // mono
    int rate = 22050;          // frames a second of pcm
    double rootHz = 261.6256;  // pitch heard at pcm's own rate; C-4 plays it as middle C
    uint32_t loopStart = 0, loopLength = 0;  // frames; length 0 = no loop
    uint8_t volume = 64;
    uint8_t panning = 128;
    Envelope envelope;
    uint16_t fadeout = 0;
    uint8_t vibratoDepth = 0, vibratoRate = 0;  // automatic vibrato, 0 = off
};

struct Module {
    std::string name;
    int channels = 8;
    int speed = 6;  // ticks a row
    int bpm = 125;
    std::vector<uint8_t> order;  // pattern numbers
    int restart = 0;
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

// Relative note and finetune that make C-4 play `pcm` at its root pitch as
// middle C, for the linear frequency table (C-4 = 8363 Hz).
void tuning(const Instrument& inst, int8_t& relativeNote, int8_t& finetune);

std::vector<uint8_t> write(const Module& module);

}  // namespace DevData::Xm
