/*
 * Draws a row of medals from a shared sheet, or nothing while the sheet is null.
 */
#include "game/medals.h"

#include "resources/gfx.h"
#include "resources/layers.h"

void DrawMedals(int x, int y, int kind, int count) {
    if (!Gfx::div) return;
    // Kind picks the 16-pixel column: gold, 2, reads from x 32. A count of 0 or less draws
    // nothing.
    for (int i = 0; i < count; ++i) BlitClipped(x + 19 * i, y, Gfx::div, kind * 16, 160, 16, 15);
}
