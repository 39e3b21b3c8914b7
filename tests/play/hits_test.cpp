// Pixel collisions, score awards, kills and the wave-clear rules.
#include "play/hits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A sheet of 8 x 4 mask bytes holding two 4 x 4 frames side by side; rows
// are given top down as strings, '#' solid.
HitMask sheet(const std::vector<std::string>& rows) {
    HitMask m;
    for (const std::string& r : rows) {
        for (char c : r) {
            m.push_back(c == '#' ? 1 : 0);
        }
    }
    return m;
}

const HitMask kSolid = sheet({"########", "########", "########", "########"});
// Frame 1 (columns 4..7) is solid only in its bottom row, frame 0 only in
// its second row.
const HitMask kRows = sheet({"........", "####....", "........", "....####"});
// Frame 0 is solid only in its last column, frame 1 only in its second.
const HitMask kCols = sheet({"...#.#..", "...#.#..", "...#.#..", "...#.#.."});
const HitMask kEmpty;
constexpr int kFrame0[4] = {0, 0, 4, 4};
constexpr int kFrame1[4] = {4, 0, 8, 4};
constexpr int kBelowSheet[4] = {0, 4, 4, 8};
constexpr int kAboveSheet[4] = {0, -4, 4, 0};

struct TouchCase {
    const char* name;
    int ax, ay;                  // A's 4 x 4 box on screen
    int bx, by;                  // B's 4 x 4 box on screen
    const HitMask* maskA;
    const HitMask* maskB;
    const int* rectB;
    int strideB, heightB;
    int detail;
    bool touch;
};

TEST(HitsMasksTouch, Table) {
    const TouchCase cases[] = {
        {"full overlap", 0, 0, 0, 0, &kSolid, &kSolid, kFrame0, 8, 4, 1, true},
        {"two-pixel overlap", 0, 0, 2, 2, &kSolid, &kSolid, kFrame0, 8, 4, 1, true},
        {"one-pixel-wide overlap", 0, 0, 3, 0, &kSolid, &kSolid, kFrame0, 8, 4, 1, false},
        {"one-pixel-high overlap", 0, 0, 0, 3, &kSolid, &kSolid, kFrame0, 8, 4, 1, false},
        {"no overlap at all", 0, 0, 10, 10, &kSolid, &kSolid, kFrame0, 8, 4, 1, false},
        // B one row up: its frame-1 bottom row is the overlap's last row,
        // which is never tested; likewise its frame-0 last column.
        {"touch only in the last row", 0, 0, 0, -1, &kSolid, &kRows, kFrame1, 8, 4, 1, false},
        {"touch only in the last column", 0, 0, -1, 0, &kSolid, &kCols, kFrame0, 8, 4, 1, false},
        {"touch in a tested column", 0, 0, -1, 0, &kSolid, &kCols, kFrame1, 8, 4, 1, true},
        // B two rows up: frame 0's second row is the overlap's first row.
        {"touch in a tested row", 0, 2, 0, 1, &kSolid, &kRows, kFrame0, 8, 4, 1, true},
        {"empty mask hits", 0, 0, 10, 10, &kSolid, &kEmpty, kFrame0, 8, 4, 1, true},
        {"null mask hits", 0, 0, 10, 10, nullptr, &kSolid, kFrame0, 8, 4, 1, true},
        {"detail 0 hits", 0, 0, 10, 10, &kSolid, &kRows, kFrame0, 8, 4, 0, true},
        // The frame lies outside the mask's bytes: they are skipped, not read.
        {"rows past the mask's end", 0, 0, 0, 0, &kSolid, &kSolid, kBelowSheet, 8, 9, 1, false},
        {"rows before the mask's start", 0, 0, 0, 0, &kSolid, &kSolid, kAboveSheet, 8, 4, 1, false},
        // The overlap would run below the sheet's height.
        {"overlap past the sheet height", 0, 0, 0, 0, &kSolid, &kSolid, kFrame0, 8, 1, 1, false},
    };
    for (const TouchCase& c : cases) {
        const bool got = Hits::masksTouch(c.ax, c.ay, c.ax + 4, c.ay + 4, c.bx, c.by, c.bx + 4,
                                          c.by + 4, c.maskA, c.maskB, kFrame0, c.rectB, 8,
                                          c.strideB, 4, c.heightB, c.detail);
        EXPECT_EQ(got, c.touch) << c.name;
    }
}

TEST(HitsMasksTouch, SourceRectangleSelectsTheFrame) {
    // Frame 0 of kRows has only its second row; frame 1 only its last row.
    // A box overlapping rows 0..2 fully sees frame 0's row but not frame 1's.
    EXPECT_TRUE(Hits::masksTouch(0, 0, 4, 4, 0, 0, 4, 4, &kSolid, &kRows, kFrame0, kFrame0, 8, 8,
                                 4, 4, 1));
    EXPECT_FALSE(Hits::masksTouch(0, 0, 4, 4, 0, 0, 4, 4, &kSolid, &kRows, kFrame0, kFrame1, 8,
                                  8, 4, 4, 1));
}

}  // namespace
