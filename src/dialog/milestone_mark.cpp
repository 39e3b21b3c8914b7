// The unlit milestone marker, greyed from the marker block of div.tga
// (columns 2..8, rows 78..88) and kept until the edition changes.
#include "dialog/milestone_mark.h"

#include "game/game.h"
#include "resources/graphic.h"
#include "resources/image_decode.h"
#include "resources/pac.h"

#include <memory>
#include <vector>

namespace {

constexpr int kLeft = 2, kTop = 78, kWidth = 7, kHeight = 11;

// Owned here; a pointer handed out by unlit() dangles once reset() has run.
std::unique_ptr<Graphic> gMark;
// Set before the build, so a failed build is not repeated on later calls. A pack that is not open
// leaves it false, so unlit() tries again once the pack opens.
bool gTried = false;

bool packOpen() { return Game::pac && !Game::pac->files.empty(); }

std::unique_ptr<Graphic> build(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> sheet;
    int w = 0, h = 0;
    if (file.empty() || !ImageDecode::rgba(file.data(), file.size(), sheet, w, h)) return nullptr;
    // The sheet must reach at least 9 x 89 pixels, or the copy below would read past its end.
    if (w < kLeft + kWidth || h < kTop + kHeight) return nullptr;
    uint8_t grey[kWidth * kHeight * 4];
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* from = &sheet[(size_t(kTop + y) * w + (kLeft + x)) * 4];
            uint8_t* to = &grey[(y * kWidth + x) * 4];
            // Red alone sets the grey; the alpha is copied, so the marker keeps its transparency.
            to[0] = to[1] = to[2] = MilestoneMark::greyOf(from[0]);
            to[3] = from[3];
        }
    auto mark = std::make_unique<Graphic>();
    if (!mark->loadPixels(grey, kWidth, kHeight)) return nullptr;
    return mark;
}

}  // namespace

namespace MilestoneMark {

uint8_t greyOf(uint8_t red) {
    if (red <= 61) return 168;
    if (red >= 184) return 255;
    // Red 100 gives 168 + 87 * 39 / 123 = 195, since the integer division drops the fraction.
    return uint8_t(168 + 87 * (red - 61) / 123);
}

Graphic* unlit() {
    if (gMark || gTried || !packOpen()) return gMark.get();
    gTried = true;
    gMark = build(Game::pac->read("div.tga"));
    return gMark.get();
}

void reset() {
    gMark.reset();
    gTried = false;
}

}  // namespace MilestoneMark
