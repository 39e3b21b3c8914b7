// One offscreen picture of a tiled and a sliding dialog drawn with the
// generated install's pictures, checked for the frame pieces at their places.
#include "dialog/dialog_fixture.h"

#include "resources/graphics_fixture.h"
#include "resources/image_decode.h"
#include "resources/pac.h"
#include "support/test_support.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using DialogCapture = DialogFixture::Dialogs;

struct Sheet {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    // The pixel as the screen shows it over black.
    std::vector<int> over(int x, int y) const {
        const uint8_t* p = &px[(size_t(y) * w + x) * 4];
        return {p[0] * p[3] / 255, p[1] * p[3] / 255, p[2] * p[3] / 255};
    }
};

void expectNear(const std::vector<int>& got, const std::vector<int>& want, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_GE(got.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 4) << "channel " << i;
}

TEST_F(DialogCapture, TiledAndSlidingFramesLieWhereTheirPiecesBelong) {
    GraphicsFixture::Screen screen;
    ASSERT_NE(screen.renderer, nullptr);
    Pac pack;
    ASSERT_TRUE(pack.open(TestSupport::gamedataPack()));
    Graphic font, sheet, skin, medalSheet;
    ASSERT_TRUE(font.load(pack, "abcd_2.tga"));
    ASSERT_TRUE(sheet.load(pack, "div.tga"));
    ASSERT_TRUE(skin.load(pack, "newscreen.png"));
    ASSERT_TRUE(medalSheet.load(pack, "medaljer.tga"));
    Gfx::abcd2 = &font;
    Gfx::div = &sheet;
    Gfx::newscreen = &skin;
    Gfx::medaljer = &medalSheet;
    Sheet divPx, skinPx;
    for (auto [name, out] : {std::pair{"div.tga", &divPx}, std::pair{"newscreen.png", &skinPx}}) {
        const std::vector<uint8_t> bytes = pack.read(name);
        ASSERT_TRUE(ImageDecode::rgba(bytes.data(), bytes.size(), out->px, out->w, out->h)) << name;
    }

    const int tiled = DialogCreate(40, 300, 320, 160, 1);
    DialogAddText(-5000, 40, tiled, "PILOT NAME", 4);
    DialogAddInput(60, 70, tiled, 20, false, 3, true);
    DialogAddButton(40, 120, tiled, 1, "  OK  ", 3);
    DialogAddButton(200, 120, tiled, 2, "CANCEL", 3);
    const int sliding = DialogCreate(520, 140, 240, 200, 2);
    DialogAddText(-5000, 20, sliding, "QUIT GAME?", 4);
    DialogAddButton(-5000, 60, sliding, 200, "QUIT CURRENT GAME", 3);
    DialogAddButton(-5000, 80, sliding, 202, "  CONTINUE GAME  ", 3);
    DialogAddInput(40, 120, sliding, 10, true, 3, true);
    for (int i = 0; i < 60; ++i) {
        screen.clear(0, 0, 0);
        DialogDrawAll();
    }
    ASSERT_EQ(slot(sliding).slideOffset, 0.0f);
    SDL_FlushRenderer(screen.renderer);
    if (const char* dir = std::getenv("KORVANTH_TEST_CAPTURES"))
        SDL_SaveBMP(screen.surface, (std::string(dir) + "/dialogs.bmp").c_str());

    // Tiled: the corners, an edge and the interior from their tiles.
    expectNear(screen.pixel(40 + 3, 300 + 12), divPx.over(3, 190 + 12), "top-left corner");
    expectNear(screen.pixel(40 + 320 - 32 + 28, 300 + 160 - 32 + 20), divPx.over(48 + 28, 222 + 20),
               "bottom-right corner");
    expectNear(screen.pixel(40 + 16 + 16 * 3 + 5, 300 + 2), divPx.over(32 + 5, 190 + 2),
               "top edge");
    expectNear(screen.pixel(40 + 32 + 32 * 2 + 9, 300 + 32 + 9), divPx.over(112 + 9, 190 + 9),
               "interior");
    // Its first button in the plain look, the left cap at the button's place.
    expectNear(screen.pixel(40 + 40 + 4, 300 + 120 + 7), divPx.over(48 + 4, 254 + 7), "button cap");

    // Sliding: the badge and the clasp unscaled, the body stretched.
    const int x = 520, y = 140;
    expectNear(screen.pixel(x - 90 + 77, y - 81 + 40), skinPx.over(160 + 7, 40), "badge emblem");
    expectNear(screen.pixel(x - 90 + 40, y - 81 + 30), skinPx.over(83 + 40, 30), "badge plate");
    expectNear(screen.pixel(x - 43 + 25, y + 30), skinPx.over(130 + 25, 82 + 30), "clasp");
    const std::vector<int> body = screen.pixel(x + 180, y + 170);
    EXPECT_GT(body[2], body[0]);  // the dark blue of the body, not black
    EXPECT_GT(body[2], 15);
    // The spar reaches to the far left, where little of it is opaque.
    bool sparSeen = false;
    for (int yy = y - 73; yy < y - 42; ++yy)
        sparSeen = sparSeen || screen.pixel(x - 200, yy)[2] > 40;
    EXPECT_TRUE(sparSeen);
    EXPECT_LT(screen.pixel(x - 200, y - 70)[2], 40);
}

}  // namespace
