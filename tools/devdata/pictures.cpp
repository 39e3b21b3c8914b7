// The development pictures: every fixed picture of the game's picture table
// (the fonts come from fonts.cpp), the two splash pictures and the hit masks,
// painted by code. A mask is taken from the very canvas that is encoded, so it
// matches the picture's opaque pixels.
//
// For looking at the art: KORVANTH_DEVDATA_SHEET=<prefix> writes contact sheets
// <prefix>_<n>.png of every picture of the pack, and KORVANTH_DEVDATA_DUMP=<dir>
// writes each picture as its own PNG.
#include "devdata.h"
#include "paint.h"
#include "picture_art.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace DevData {
namespace {

using Paint::Canvas;

// The two kinds of mask act at different stages: White changes the canvas itself in paintRow,
// while Hma leaves it alone and makes addPictures append a second entry.
enum class Mask : uint8_t { None, Hma, White };

// The file name is the lookup key for paintPicture, the name of the pack entry and the source of
// the mask's name, so it must be unique. Painters are plain function pointers taking an int, which
// is why those without variants still accept one.
struct PictureRow {
    const char* file;
    Canvas (*paint)(int);
    // Handed to the painter as it stands. Its meaning is the painter's own: a number for the
    // flares, a player for the fighters, shadow or not for the logo fighter.
    int variant;
    Mask mask;  // Hma: also write <stem>.hma; White: the picture is the white silhouette
};

// In the order of the picture table, then the splash pictures.
const PictureRow kPictures[] = {
    {"fighter1.tga", Art::fighter, 0, Mask::Hma},
    {"fighter2.tga", Art::fighter, 1, Mask::Hma},
    {"sparks.tga", Art::sparks, 0, Mask::None},
    {"div.tga", Art::interfaceSheet, 0, Mask::None},
    {"flare1.tga", Art::flare, 1, Mask::None},
    {"flare2.tga", Art::flare, 2, Mask::None},
    {"flare3.tga", Art::flare, 3, Mask::None},
    {"flare4.tga", Art::flare, 4, Mask::None},
    {"flare5.tga", Art::flare, 5, Mask::None},
    {"flare6.tga", Art::flare, 6, Mask::None},
    {"flare7.tga", Art::flare, 7, Mask::None},
    {"flare8.tga", Art::flare, 8, Mask::None},
    {"flare9.tga", Art::flare, 9, Mask::None},
    {"flare10.tga", Art::flare, 10, Mask::None},
    {"flare11.tga", Art::flare, 11, Mask::None},
    {"flare12.tga", Art::flare, 12, Mask::None},
    {"flare13.tga", Art::flare, 13, Mask::None},
    {"flare14.tga", Art::flare, 14, Mask::None},
    {"flare15.tga", Art::flare, 15, Mask::None},
    {"flare16.tga", Art::flare, 16, Mask::None},
    {"flare17.tga", Art::flare, 17, Mask::None},
    {"flare18.tga", Art::flare, 18, Mask::None},
    {"flare19.tga", Art::flare, 19, Mask::None},
    {"flare20.tga", Art::flare, 20, Mask::None},
    {"flare21.tga", Art::flare, 21, Mask::None},
    {"flare23.tga", Art::flare, 23, Mask::None},
    {"flare24.tga", Art::flare, 24, Mask::None},
    {"flare25.tga", Art::flare, 25, Mask::None},
    {"flare26.tga", Art::flare, 26, Mask::None},
    {"flare27.tga", Art::flare, 27, Mask::None},
    {"flare28.tga", Art::flare, 28, Mask::None},
    {"flare29.tga", Art::flare, 29, Mask::None},
    {"flare30.tga", Art::flare, 30, Mask::None},
    {"flare31.tga", Art::flare, 31, Mask::None},
    {"flare32.tga", Art::flare, 32, Mask::None},
    {"flare33.tga", Art::flare, 33, Mask::None},
    {"flare34.tga", Art::flare, 34, Mask::None},
    {"flareplanet.tga", Art::namedFlare, 0, Mask::None},
    {"star_1.tga", Art::star, 1, Mask::None},
    {"star_2.tga", Art::star, 2, Mask::None},
    {"star_3.tga", Art::star, 3, Mask::None},
    {"border_easy.jpg", Art::border, 0, Mask::None},
    {"border.jpg", Art::border, 1, Mask::None},
    {"border_hard.jpg", Art::border, 2, Mask::None},
    {"border_ace.jpg", Art::border, 3, Mask::None},
    {"weapons_big.tga", Art::weapons, 0, Mask::Hma},
    {"bonuses.tga", Art::bonuses, 0, Mask::Hma},
    {"diamant.tga", Art::diamonds, 0, Mask::Hma},
    {"diamantbig.tga", Art::diamondsBig, 0, Mask::Hma},
    {"marks.tga", Art::marks, 0, Mask::Hma},
    {"newlogo3.tga", Art::wordmark, 0, Mask::None},
    {"newlogo3_glow_dranvik.tga", Art::logoGlow, 0, Mask::None},
    {"korvanth_logo_bird.tga", Art::logoBird, 0, Mask::None},
    {"korvanth_logo_bird_flare.tga", Art::birdFlare, 0, Mask::None},
    {"stars1.jpg", Art::starfield, 1, Mask::None},
    {"stars2.jpg", Art::starfield, 2, Mask::None},
    {"stars3.jpg", Art::starfield, 3, Mask::None},
    {"stars4.jpg", Art::starfield, 4, Mask::None},
    {"stars5.jpg", Art::starfield, 5, Mask::None},
    {"pause4.tga", Art::pauseWord, 0, Mask::None},
    {"gameover.tga", Art::gameOverWord, 0, Mask::None},
    {"skalle.tga", Art::skull, 0, Mask::None},
    {"ranks2.tga", Art::ranksBig, 0, Mask::None},
    {"ranks3.tga", Art::ranksSmall, 0, Mask::None},
    {"mothership2.png", Art::mothership, 0, Mask::None},
    {"mothership2_mask.png", Art::mothership, 0, Mask::White},
    {"beam.tga", Art::beam, 0, Mask::None},
    {"bird.tga", Art::promotionBird, 0, Mask::None},
    {"sverd.tga", Art::promotionSword, 0, Mask::None},
    {"planeter.tga", Art::planets, 0, Mask::None},
    {"butikk3.png", Art::shopPanel, 0, Mask::None},
    {"explo.tga", Art::explosion, 0, Mask::None},
    {"expl_small.tga", Art::explosionSmall, 0, Mask::None},
    {"flare_2.tga", Art::namedFlare, 1, Mask::None},
    {"flare_atmos.tga", Art::namedFlare, 2, Mask::None},
    {"flare_line.tga", Art::namedFlare, 3, Mask::None},
    {"flare_scoop.tga", Art::namedFlare, 4, Mask::None},
    {"flare_streak.tga", Art::namedFlare, 5, Mask::None},
    {"flare_streak_big.tga", Art::namedFlare, 6, Mask::None},
    {"flare_streak_guard.tga", Art::namedFlare, 7, Mask::None},
    {"flare_laser.tga", Art::namedFlare, 8, Mask::None},
    {"flarebomb.tga", Art::namedFlare, 9, Mask::None},
    {"flarebomb2.tga", Art::namedFlare, 10, Mask::None},
    {"flarebomb3.tga", Art::namedFlare, 11, Mask::None},
    {"korvanth_logo_fighter.tga", Art::logoFighter, 0, Mask::None},
    {"korvanth_logo_fightershadow.tga", Art::logoFighter, 1, Mask::None},
    {"memoryblocks.tga", Art::memoryBlocks, 0, Mask::None},
    {"guard.tga", Art::guard, 0, Mask::Hma},
    {"guardmask.tga", Art::guard, 0, Mask::White},
    {"medaljer.tga", Art::medals, 0, Mask::None},
    {"meteors.png", Art::stormRocks, 0, Mask::Hma},
    {"meteorbonuses.tga", Art::stormBonuses, 0, Mask::None},
    {"meteormeter2.tga", Art::meteorMeter, 0, Mask::None},
    {"moneyship.tga", Art::moneyship, 0, Mask::Hma},
    {"moneyship_mask.tga", Art::moneyship, 0, Mask::White},
    {"moneysucker2.tga", Art::moneysucker, 0, Mask::Hma},
    {"moneysucker2_mask.tga", Art::moneysucker, 0, Mask::White},
    {"numbers.tga", Art::numbers, 0, Mask::None},
    {"rocket.tga", Art::rocket, 0, Mask::Hma},
    {"shield_new.tga", Art::shield, 0, Mask::None},
    {"korvanth_logo_sword.tga", Art::logoSword, 0, Mask::None},
    {"korvanth_logo_sword_glow.tga", Art::swordGlow, 0, Mask::None},
    {"figterfire2.tga", Art::fighterFire, 0, Mask::None},
    {"newscreen.png", Art::windowSkin, 0, Mask::None},
    {"divodorozev.jpg", Art::makerSplash, 0, Mask::None},
    {"splashscreen.jpg", Art::titleSplash, 0, Mask::None},
};

// Turns "guard.tga" into "guard". A name without a dot comes back whole, because rfind then gives
// npos and substr takes everything.
std::string stemOf(const std::string& file) { return file.substr(0, file.rfind('.')); }

// A white silhouette that keeps the picture's alpha: the hit-flash pictures.
Canvas whiteSilhouette(const Canvas& c) { return Paint::silhouette(c, Paint::rgb(1, 1, 1)); }

bool endsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    // The length test must come first: for a name shorter than the tail the subtraction would wrap
    // round and compare would throw.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// ---- looking at the art ----

bool decode(const std::vector<uint8_t>& bytes, Canvas& out) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, so the loop can step four bytes per
    // pixel; n still reports the file's own channel count and is not needed. On failure the result
    // is null and out keeps its old content.
    unsigned char* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!px) return false;
    out = Canvas(w, h);
    for (int i = 0; i < w * h; ++i)
        out.px[size_t(i)] = {px[i * 4] / 255.f, px[i * 4 + 1] / 255.f, px[i * 4 + 2] / 255.f,
                             px[i * 4 + 3] / 255.f};
    stbi_image_free(px);
    return true;
}

// Goes by name alone and affects only the contact sheets. The prefix "star_" includes its
// underscore so that stars1.jpg and the other backgrounds stay out. The bird's flare has to be
// listed because its name does not begin with "flare".
bool isAdditive(const std::string& name) {
    return name.rfind("flare", 0) == 0 || name.rfind("star_", 0) == 0 || name == "pause4.tga" ||
           name == "skalle.tga" || name == "explo.tga" || name == "expl_small.tga" ||
           name == "shield_new.tga" || name == "newlogo3_glow_dranvik.tga" ||
           name == "korvanth_logo_bird_flare.tga";
}

// Lays the pictures out in pages of 6 by 4 cells, each with a caption. The list holds pointers
// into the pack, so the pack must not change while the sheets are written.
void writeContactSheets(const PackEntries& pack, const std::string& prefix) {
    const int cellW = 300, cellH = 230, cols = 6, rows = 4;
    std::vector<const PackEntry*> pictures;
    for (const PackEntry& e : pack)
        if (!endsWith(e.name, ".hma")) pictures.push_back(&e);
    const Paint::Font& label = Paint::font("DejaVuSans.ttf");
    // Pages count from 0 and the last may be partly filled: 50 pictures give pages 0, 1 and 2 with
    // 24, 24 and 2 cells.
    for (size_t first = 0, page = 0; first < pictures.size(); first += cols * rows, ++page) {
        Canvas sheet(cellW * cols, cellH * rows, Paint::rgb(0.02f, 0.02f, 0.03f));
        for (size_t k = 0; k < size_t(cols * rows) && first + k < pictures.size(); ++k) {
            const PackEntry& e = *pictures[first + k];
            // Cells fill row by row: k = 8 gives column 2, row 1, at (600, 230).
            const int cx = int(k % cols) * cellW, cy = int(k / cols) * cellH;
            Canvas pic;
            // A picture that cannot be decoded leaves its cell blank, and the others keep their
            // places.
            if (!decode(e.bytes, pic)) continue;
            // Capped at 1, so small pictures are never enlarged. The 30 taken from the height
            // leaves room for the caption: the 128 by 1280 money ship is limited by 200 / 1280 and
            // comes out 20 by 200.
            const float fit = std::min({1.f, float(cellW - 10) / pic.w, float(cellH - 30) / pic.h});
            const float w = pic.w * fit, h = pic.h * fit;
            const float x = cx + (cellW - w) / 2, y = cy + 5 + (cellH - 30 - h) / 2;
            // Checks show what is transparent.
            for (int j = 0; j < int(h); ++j)
                for (int i = 0; i < int(w); ++i)
                    sheet.at(int(x) + i, int(y) + j) = ((i / 8 + j / 8) & 1)
                                                           ? Paint::rgb(0.16f, 0.16f, 0.18f)
                                                           : Paint::rgb(0.1f, 0.1f, 0.12f);
            // Glow pictures are shown over black instead of the checks, which would shine through
            // their dim parts.
            if (isAdditive(e.name)) {
                // The extra pixel each way makes room for the fraction that int(w) and int(h) cut
                // off.
                Canvas lit(int(w) + 1, int(h) + 1, Paint::rgb(0, 0, 0));
                Paint::blitScaled(lit, pic, 0, 0, w, h);
                Paint::blit(sheet, lit, int(x), int(y));
            } else {
                Paint::blitScaled(sheet, pic, x, y, w, h);
            }
            char caption[96];
            // A name too long for the buffer is cut short but still terminated, so the caption can
            // lose its size but cannot run over.
            std::snprintf(caption, sizeof caption, "%s %dx%d", e.name.c_str(), pic.w, pic.h);
            Paint::text(sheet, label, caption, cx + cellW / 2.f, cy + cellH - 9.f, 8,
                        Paint::rgb(0.8f, 0.85f, 0.9f));
        }
        char path[512];
        std::snprintf(path, sizeof path, "%s_%zu.png", prefix.c_str(), page);
        writeFile(path, Paint::encodePng(sheet));
    }
}

void dumpPictures(const PackEntries& pack, const std::string& dir) {
    // The directory is made first because the writes below go straight into it.
    makeDirs(dir);
    for (const PackEntry& e : pack) {
        Canvas pic;
        // The name is tested before decoding, so hit masks never reach the image loader.
        if (endsWith(e.name, ".hma") || !decode(e.bytes, pic)) continue;
        // The extension is dropped, so two entries that differ only in it would overwrite each
        // other here.
        writeFile(dir + "/" + stemOf(e.name) + ".png", Paint::encodePng(pic));
        // Only the enlargement is skipped for large pictures; the plain PNG has already been
        // written.
        if (pic.w > 700 || pic.h > 400) continue;
        // A nearest-neighbour enlargement over dark grey, for the small sheets.
        const int k = pic.w * 3 <= 2000 ? 3 : 2;
        Canvas big(pic.w * k, pic.h * k, Paint::rgb(0.2f, 0.2f, 0.22f));
        for (int y = 0; y < big.h; ++y)
            for (int x = 0; x < big.w; ++x) Paint::over(big, x, y, pic.at(x / k, y / k));
        writeFile(dir + "/" + stemOf(e.name) + "_zoom.png", Paint::encodePng(big));
    }
}

// The single way from a table row to a finished canvas. Both paintPicture and addPictures use it,
// so a picture asked for by name matches the one in the pack before encoding.
Canvas paintRow(const PictureRow& row) {
    Canvas c = row.paint(row.variant);
    if (row.mask == Mask::White) c = whiteSilhouette(c);
    return c;
}

}  // namespace

// Paints one picture on demand, found by its exact name, extension included. For an unknown name
// it returns false and leaves out untouched; the .hma masks have no rows of their own and count as
// unknown.
bool paintPicture(const std::string& file, Canvas& out) {
    for (const PictureRow& row : kPictures)
        if (file == row.file) {
            out = paintRow(row);
            return true;
        }
    return false;
}

// Appends to whatever the pack already holds, in table order, with each hit mask directly behind
// its picture: fighter1.tga is followed by fighter1.hma.
void addPictures(PackEntries& pack) {
    for (const PictureRow& row : kPictures) {
        const Canvas c = paintRow(row);
        pack.push_back({row.file, Paint::encodeFor(row.file, c)});
        if (row.mask == Mask::Hma) pack.push_back({stemOf(row.file) + ".hma", Paint::hitMask(c)});
    }
    const char* sheet = std::getenv("KORVANTH_DEVDATA_SHEET");
    const char* dump = std::getenv("KORVANTH_DEVDATA_DUMP");
    // A variable set to an empty string counts as unset. The pointer is tested first because
    // getenv returns null for a missing one.
    if ((sheet && *sheet) || (dump && *dump)) {
        // Works on a copy, so the fonts added for viewing do not end up in the caller's pack.
        PackEntries all = pack;
        addFonts(all);
        if (sheet && *sheet) writeContactSheets(all, sheet);
        if (dump && *dump) dumpPictures(all, dump);
    }
}

}  // namespace DevData
