// Player shots against the aliens, kills and score awards.
#include "play/hits.h"

#include <algorithm>

namespace Hits {

int hitCount = 0;
int scoreError = 0;

void addScore(int player, int64_t award, int site) {
    (void)player;
    (void)award;
    (void)site;
}

void countKill(int player) { (void)player; }

bool medal(int n) {
    (void)n;
    return false;
}

bool masksTouch(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1,
                const HitMask* maskA, const HitMask* maskB, const int* srcRectA,
                const int* srcRectB, int strideA, int strideB, int heightA, int heightB,
                int detail) {
    if (!maskA || !maskB || maskA->empty() || maskB->empty() || detail == 0) {
        return true;
    }
    const int64_t left = std::max(ax0, bx0);
    const int64_t right = std::min(ax1, bx1);
    const int64_t top = std::max(ay0, by0);
    const int64_t bottom = std::min(ay1, by1);
    const int64_t h = bottom - top;
    const int64_t w = right - left;
    if (h + (top - ay0) > int64_t(srcRectA[3]) - srcRectA[1]) {
        return false;
    }
    if (h + (top - by0) > int64_t(srcRectB[3]) - srcRectB[1]) {
        return false;
    }
    const int64_t startA =
        (int64_t(srcRectA[1]) + top - ay0) * strideA + (left - ax0) + srcRectA[0];
    const int64_t startB =
        (int64_t(srcRectB[1]) + top - by0) * strideB + (left - bx0) + srcRectB[0];
    if (int64_t(strideA) * (h - 1) + w > int64_t(strideA) * heightA) {
        return false;
    }
    if (int64_t(strideB) * (h - 1) + w > int64_t(strideB) * heightB) {
        return false;
    }
    if (h < 2 || w < 2) {
        return false;
    }
    // The last row and column of the overlap are left out, as the older
    // program did; a one-pixel overlap therefore never touches.
    const int64_t sizeA = int64_t(maskA->size());
    const int64_t sizeB = int64_t(maskB->size());
    for (int64_t row = 0; row < h - 1; ++row) {
        for (int64_t col = 0; col < w - 1; ++col) {
            const int64_t ia = startA + row * strideA + col;
            const int64_t ib = startB + row * strideB + col;
            if (ia < 0 || ia >= sizeA || ib < 0 || ib >= sizeB) {
                continue;
            }
            if ((*maskA)[size_t(ia)] != 0 && (*maskB)[size_t(ib)] != 0) {
                return true;
            }
        }
    }
    return false;
}

void spendShot(Shot& shot, bool survived) {
    (void)shot;
    (void)survived;
}

void resetThrottles() { }

}  // namespace Hits

void PlayerShotsVsEnemies() { }
void TractorBeam() { }
void CheckWaveCleared() { }
