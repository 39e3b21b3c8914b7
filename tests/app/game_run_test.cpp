// A scripted game on the generated install: test mode starts level 1, the
// ship fires and steers for a minute, captures show the play field, and
// scripted Escape ends the run.
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // The sum of the channels of a pixel, or -1 outside the picture.
    int light(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return -1;
        const uint8_t* p = &rgb[3 * ((size_t)y * width + x)];
        return p[0] + p[1] + p[2];
    }
};

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

// The frame captures are uncompressed 24- or 32-bit bitmaps.
Bitmap readBitmap(const std::string& path) {
    Bitmap out;
    std::vector<uint8_t> b = TestSupport::readFile(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return out;
    uint32_t offset = le32(b, 10);
    int w = (int)le32(b, 18);
    int h = (int)le32(b, 22);
    int bytes = (b[28] | b[29] << 8) / 8;
    bool bottomUp = h > 0;
    if (h < 0) h = -h;
    if (w <= 0 || h <= 0 || (bytes != 3 && bytes != 4)) return out;
    size_t stride = ((size_t)w * bytes + 3) & ~size_t(3);
    if (offset + stride * h > b.size()) return out;
    out.width = w;
    out.height = h;
    out.rgb.resize((size_t)w * h * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &b[offset + stride * (bottomUp ? h - 1 - y : y)];
        for (int x = 0; x < w; ++x) {
            uint8_t* o = &out.rgb[3 * ((size_t)y * w + x)];
            o[0] = row[x * bytes + 2];
            o[1] = row[x * bytes + 1];
            o[2] = row[x * bytes];
        }
    }
    return out;
}

int litPixels(const Bitmap& bmp, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += bmp.light(x, y) > 60;
    return n;
}

TEST(GameRun, ScriptedLevelOnePlaysForAMinuteAndQuitsThroughTheQuitDialog) {
    TempDir work, data;
    // Fire (left Ctrl) tapped six times a second, since a held key fires
    // once; the ship steered left and right in turns; after a minute of play
    // (60 frames a second) the quit dialog's third button. God mode (F10 in
    // debug mode) keeps the ship alive: a game lost to the aliens' aim would
    // end in game over before the last capture.
    std::string keys = "1-5:9,10-15:19";
    for (int f = 150; f < 3600; f += 10) keys += "," + std::to_string(f) + "-" + std::to_string(f + 4) + ":9";
    for (int f = 300; f < 3600; f += 400)
        keys += "," + std::to_string(f) + "-" + std::to_string(f + 90) + ":" + ((f / 400) % 2 ? "0" : "3");
    keys += ",3700-3705:24,3715-3720:2,3730-3735:2,3745-3750:7";
    std::vector<std::string> env = {
        "SDL_VIDEO_DRIVER=offscreen", "SDL_RENDER_DRIVER=software", "SDL_AUDIO_DRIVER=dummy",
        "KORVANTH_BACKGROUND=1", "KORVANTH_MUTE=1", "KORVANTH_DATA=" + data.path(),
        "KORVANTH_DIR=/nonexistent-korvanth-dir", "KORVANTH_EDITION=", "KORVANTH_WAVEPACK=",
        "KORVANTH_DEBUG=0", "KORVANTH_LEVEL=", "KORVANTH_MOUSE=", "KORVANTH_KEYS=" + keys,
        "KORVANTH_SHOTS=20,900,3650",
    };
    RunResult r = TestSupport::run({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--test", "--debug"}, env, work.path(), 240000);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("game: mode 0 starts at level 1"), std::string::npos) << r.output;

    // The game was never lost, nor left for the title, before the dialog.
    EXPECT_EQ(r.output.find("OPENING SONG hiscore"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("OPENING SONG title"), std::string::npos) << r.output;
    for (const char* name : {"shot_00020.bmp", "shot_00900.bmp", "shot_03650.bmp"}) {
        SCOPED_TRACE(name);
        Bitmap shot = readBitmap(work.file(name));
        ASSERT_EQ(shot.width, 800) << r.output;
        ASSERT_EQ(shot.height, 600);
    }
    // Early on the play field's side borders are drawn; later captures may
    // fall on a shop or a bonus stage, which have screens of their own.
    for (const char* name : {"shot_00020.bmp", "shot_00900.bmp"}) {
        SCOPED_TRACE(name);
        Bitmap shot = readBitmap(work.file(name));
        EXPECT_GT(litPixels(shot, 0, 0, 64, 600), 64 * 600 / 20);
        EXPECT_GT(litPixels(shot, 736, 0, 800, 600), 64 * 600 / 20);
    }
    // In play the ship with its flame stands at the bottom, and aliens fill
    // the upper field; a capture may fall on a lost ship or between two
    // waves, so not every one needs to show both. A collected pickup may
    // start a bonus stage, whose screens show neither.
    const bool stage = r.output.find("OPENING SONG memory") != std::string::npos ||
                       r.output.find("OPENING SONG meteor") != std::string::npos ||
                       r.output.find("OPENING SONG gems") != std::string::npos;
    int ships = 0, formations = 0;
    for (const char* name : {"shot_00020.bmp", "shot_00900.bmp", "shot_03650.bmp"}) {
        Bitmap shot = readBitmap(work.file(name));
        ships += litPixels(shot, 64, 520, 736, 600) > 300;
        formations += litPixels(shot, 64, 0, 736, 300) > 1000;
    }
    if (!stage) {
        EXPECT_GE(ships, 2);
        EXPECT_GE(formations, 1);
    }
    // The get ready of level 1 shows its texts in the middle of the field
    // (for two seconds: an early frame, so a busy machine still meets it).
    EXPECT_GT(litPixels(readBitmap(work.file("shot_00020.bmp")), 200, 240, 600, 320), 100);
}

}  // namespace
