/*
 * Turns a Module into the bytes of an extended module in one forward pass over a growing buffer.
 * write() appends the header and order table, then the patterns, then the instruments, each with
 * its sample data behind its headers. Nothing is patched afterwards, so lengths are worked out
 * before they are written and the order of the calls is the layout of the file.
 */
#include "module_writer.h"

#include <algorithm>
#include <cmath>

namespace DevData::Xm {

namespace {

struct Out {
    std::vector<uint8_t> bytes;
    void u8(uint32_t v) { bytes.push_back(uint8_t(v)); }
    void u16(uint32_t v) {
        u8(v & 0xff);
        u8((v >> 8) & 0xff);
    }
    void u32(uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    // Writes exactly `width` bytes: longer text is cut, shorter text is filled with zeros. Text
    // that fills the field gets no terminating zero.
    void text(const std::string& s, size_t width) {
        for (size_t i = 0; i < width; ++i) u8(i < s.size() ? uint8_t(s[i]) : 0);
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
};

// Sizes fixed by the format.
constexpr uint32_t kHeaderSize = 276;  // from the header-size field to the order table's end
constexpr uint32_t kInstrumentHeaderSize = 263;
constexpr uint32_t kSampleHeaderSize = 40;

// Packs the cells into a buffer of their own first, because their total size goes in front of
// them.
void writePattern(Out& o, const Pattern& p, int channels) {
    Out packed;
    for (int r = 0; r < p.rows; ++r)
        for (int c = 0; c < channels; ++c) {
            size_t at = size_t(r) * size_t(channels) + size_t(c);
            // Cells missing at the end of the pattern count as empty.
            Cell cell = at < p.cells.size() ? p.cells[at] : Cell{};
            // Packed cells: a flag byte says which of the five fields follow.
            uint8_t flags = 0x80;
            if (cell.note) flags |= 1;
            if (cell.instrument) flags |= 2;
            if (cell.volume) flags |= 4;
            if (cell.effect) flags |= 8;
            if (cell.param) flags |= 16;
            // Note 49 on instrument 1 with nothing else gives the bytes 0x83, 49, 1. An empty cell
            // is the single byte 0x80.
            packed.u8(flags);
            if (cell.note) packed.u8(cell.note);
            if (cell.instrument) packed.u8(cell.instrument);
            if (cell.volume) packed.u8(cell.volume);
            if (cell.effect) packed.u8(cell.effect);
            if (cell.param) packed.u8(cell.param);
        }
    o.u32(9);  // pattern header length
    o.u8(0);   // packing type
    o.u16(uint32_t(p.rows));
    o.u16(uint32_t(packed.bytes.size()));
    o.bytes.insert(o.bytes.end(), packed.bytes.begin(), packed.bytes.end());
}

void writeInstrument(Out& o, const Instrument& in) {
    o.u32(kInstrumentHeaderSize);
    o.text(in.name, 22);
    o.u8(0);   // type
    o.u16(1);  // one sample
    o.u32(kSampleHeaderSize);
    o.zeros(96);  // every note plays sample 0
    size_t points = std::min<size_t>(in.envelope.points.size(), 12);
    for (size_t i = 0; i < 12; ++i) {
        o.u16(i < points ? in.envelope.points[i].first : 0);
        o.u16(i < points ? in.envelope.points[i].second : 0);
    }
    o.zeros(48);  // no panning envelope
    o.u8(uint32_t(points));
    o.u8(0);
    o.u8(in.envelope.sustain >= 0 ? uint32_t(in.envelope.sustain) : 0);
    o.u8(0);  // volume loop start
    o.u8(0);  // volume loop end
    o.u8(0);
    o.u8(0);
    o.u8(0);
    uint8_t type = points > 0 ? 1 : 0;
    if (points > 0 && in.envelope.sustain >= 0) type |= 2;
    o.u8(type);
    o.u8(0);  // panning envelope off
    o.u8(0);  // vibrato: sine
    o.u8(0);  // vibrato sweep
    o.u8(in.vibratoDepth);
    o.u8(in.vibratoRate);
    o.u16(in.fadeout);
    // The fields above take 241 bytes, so this adds 22. A field added above must raise that number
    // too.
    o.zeros(kInstrumentHeaderSize - 241);  // reserved to the header's end

    int8_t relative = 0, fine = 0;
    tuning(in, relative, fine);
    uint32_t frames = uint32_t(in.pcm.size());
    uint32_t loopStart = std::min(in.loopStart, frames);
    // The start is already cut to `frames`, so the subtraction cannot wrap. With 100 frames, start
    // 80 and length 50, the loop becomes 20 long.
    uint32_t loopLength = std::min(in.loopLength, frames - loopStart);
    o.u32(frames * 2);  // lengths in bytes for 16-bit data
    o.u32(loopStart * 2);
    o.u32(loopLength * 2);
    o.u8(in.volume);
    o.u8(uint8_t(fine));
    o.u8((loopLength > 0 ? 1 : 0) | 0x10);  // forward loop, 16-bit
    o.u8(in.panning);
    o.u8(uint8_t(relative));
    o.u8(0);
    o.text(in.name, 22);
    int16_t last = 0;  // sample data is stored as deltas
    for (int16_t s : in.pcm) {
        // Differences wrap at 16 bits: from -30000 to 30000 is stored as -5536, and adding it with
        // the same wrap gives 30000 again.
        o.u16(uint16_t(int16_t(s - last)));
        last = s;
    }
}

}  // namespace

// Rate and root pitch must be above zero for the logarithm. At 22050 frames a second and a root of
// 261.6256 Hz the distance is about 16.78 semitones, which gives note 17 and finetune -28.
void tuning(const Instrument& inst, int8_t& relativeNote, int8_t& finetune) {
    double playRate = inst.rate * 261.6256 / inst.rootHz;
    double semitones = 12.0 * std::log2(playRate / 8363.0);
    int whole = int(std::lround(semitones));
    int fine = int(std::lround((semitones - whole) * 128.0));
    relativeNote = int8_t(std::clamp(whole, -96, 95));
    finetune = int8_t(std::clamp(fine, -128, 127));
}

std::vector<uint8_t> write(const Module& m) {
    Out o;
    o.text("Extended Module: ", 17);
    o.text(m.name, 20);
    o.u8(0x1a);
    o.text("korvanth devdata", 20);
    o.u16(0x0104);
    o.u32(kHeaderSize);
    o.u16(uint32_t(m.order.size()));
    o.u16(uint32_t(m.restart));
    o.u16(uint32_t(m.channels));
    o.u16(uint32_t(m.patterns.size()));
    o.u16(uint32_t(m.instruments.size()));
    o.u16(1);  // linear frequency table
    o.u16(uint32_t(m.speed));
    o.u16(uint32_t(m.bpm));
    // The table always fills 256 bytes; entries beyond that are dropped.
    for (size_t i = 0; i < 256; ++i) o.u8(i < m.order.size() ? m.order[i] : 0);
    for (const Pattern& p : m.patterns) writePattern(o, p, m.channels);
    for (const Instrument& in : m.instruments) writeInstrument(o, in);
    return o.bytes;
}

}  // namespace DevData::Xm
