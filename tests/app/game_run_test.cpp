// A scripted game on the generated install: test mode starts level 1, the
// ship fires and steers for a minute, captures show the play field, and
// the quit dialog ends the run.
#include "support/bitmap.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

using TestSupport::Bitmap;
using TestSupport::readBitmap;

TEST(GameRun, ScriptedLevelOnePlaysForAMinuteAndQuitsThroughTheQuitDialog) {
    TempDir work, data;
    // Fire (left Ctrl) tapped six times a second, since a held key fires
    // once; the ship steered left and right in turns; after a minute of play
    // (60 frames a second) the quit dialog's third button. God mode (F10 in
    // debug mode) keeps the ship alive: a game lost to the aliens' aim would
    // end in game over before the last capture.
    std::string keys = "1-5:9,10-15:19";
    for (int f = 150; f < 3600; f += 10)
        keys += "," + std::to_string(f) + "-" + std::to_string(f + 4) + ":9";
    for (int f = 300; f < 3600; f += 400)
        keys += "," + std::to_string(f) + "-" + std::to_string(f + 90) + ":" +
                ((f / 400) % 2 ? "0" : "3");
    keys += ",3700-3705:24,3715-3720:2,3730-3735:2,3745-3750:7";
    std::vector<std::string> env = {
        "SDL_VIDEO_DRIVER=offscreen",
        "SDL_RENDER_DRIVER=software",
        "SDL_AUDIO_DRIVER=dummy",
        "KORVANTH_BACKGROUND=1",
        "KORVANTH_MUTE=1",
        "KORVANTH_DATA=" + data.path(),
        "KORVANTH_DIR=/nonexistent-korvanth-dir",
        "KORVANTH_EDITION=",
        "KORVANTH_WAVEPACK=",
        "KORVANTH_DEBUG=0",
        "KORVANTH_LEVEL=",
        "KORVANTH_MOUSE=",
        "KORVANTH_KEYS=" + keys,
        "KORVANTH_SHOTS=20,900,3650",
    };
    // The script ends the run; the limit only catches a game that hangs.
    RunResult r = TestSupport::run({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--test", "--debug"}, env,
                                   work.path(), 240000);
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
        EXPECT_GT(shot.lit(0, 0, 64, 600), 64 * 600 / 20);
        EXPECT_GT(shot.lit(736, 0, 800, 600), 64 * 600 / 20);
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
        ships += shot.lit(64, 520, 736, 600) > 300;
        formations += shot.lit(64, 0, 736, 300) > 1000;
    }
    if (!stage) {
        EXPECT_GE(ships, 2);
        EXPECT_GE(formations, 1);
    }
    // The get ready of level 1 shows its texts in the middle of the field.
    EXPECT_GT(readBitmap(work.file("shot_00020.bmp")).lit(200, 240, 600, 320), 100);
}

}  // namespace
