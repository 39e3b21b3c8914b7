// Dialog drawing, once per frame: the slide in and out, centred positions
// fixed, the frame, then every item, each dialog flushed on its own so that
// a later slot lies on top of the earlier ones.
#include "dialog/dialogs.h"

#include "dialog/dialog_slots.h"
#include "dialog/milestone_mark.h"
#include "resources/gfx.h"
#include "resources/layers.h"
#include "resources/text.h"

#include <cmath>
#include <cstring>

using Dialogs::Dialog;

namespace {

// Colours up to 4 belong to the small font and higher ones to the B font, so the number alone
// picks the font.
int drawText(const char* text, int x, int y, int colour) {
    return colour <= 4 ? DrawTextSmall(text, x, y, colour) : DrawTextSmallB(text, x, y, colour);
}

int length(const char* text) { return int(std::strlen(text)); }

// ---- frames ----

void drawTiledFrame(int ox, int oy, int w, int h) {
    // Whole tiles only, never cut to size. Rounding down still leaves no gap, because the last
    // tile always reaches the border piece: at width 100 the top strip has 68 / 16 = 4 pieces
    // covering 16 to 80, and the right corner starts at 68. The corners come last, over the strip
    // ends.
    Graphic* g = Gfx::div;
    if (w >= 64 && h >= 64)
        for (int i = 0; i < (w - 32) / 32; ++i)
            for (int j = 0; j < (h - 32) / 32; ++j)
                BlitClipped(ox + 32 + 32 * i, oy + 32 + 32 * j, g, 112, 190, 32, 32);
    if (w - 32 >= 16)
        for (int k = 0; k < (w - 32) / 16; ++k) {
            BlitClipped(ox + 16 + 16 * k, oy, g, 32, 190, 16, 32);
            BlitClipped(ox + 16 + 16 * k, oy + h - 32, g, 32, 222, 16, 32);
        }
    if (h - 32 >= 16)
        for (int k = 0; k < (h - 32) / 16; ++k) {
            BlitClipped(ox, oy + 16 + 16 * k, g, 80, 206, 32, 16);
            BlitClipped(ox + w - 32, oy + 16 + 16 * k, g, 80, 190, 32, 16);
        }
    BlitClipped(ox, oy, g, 0, 190, 32, 32);
    BlitClipped(ox + w - 32, oy, g, 48, 190, 32, 32);
    BlitClipped(ox, oy + h - 32, g, 0, 222, 32, 32);
    BlitClipped(ox + w - 32, oy + h - 32, g, 48, 222, 32, 32);
}

// The window skin: a header badge and its clasp unscaled, twelve pieces
// stretched to the dialog's size around them.
void drawSlidingFrame(const Dialog& d) {
    // The frame is flushed before any item is queued, so even the dialog's stretched pictures,
    // which flushDialog puts lowest, lie above it. The unscaled parts use the offset cut to whole
    // pixels, the stretched ones the exact value.
    Graphic* g = Gfx::newscreen;
    const float x = float(d.x), y = float(d.y), w = float(d.width), h = float(d.height),
                o = d.slideOffset;
    const int di = int(d.slideOffset);
    BlitClipped(d.x + di - 90, d.y - 81, g, 83, 0, 165, 81);
    BlitClipped(d.x + di - 43, d.y, g, 130, 82, 43, 71);
    struct Piece {
        float dx, dy, dw, dh, sx, sy, sw, sh;
    };
    const Piece pieces[] = {
        {x - 320 + o, y - 73, 230, 31, 0, 8, 83, 31},
        {x + o, y, w, h, 173, 82, 504, 498},
        {x + 75 + o, y - 13, w - 72, 13, 249, 68, 424, 13},
        {x + 75 + o, y - 36, w - 100, 21, 249, 45, 417, 21},
        {x - 15 + o, y + 71, 15, h - 72, 158, 153, 15, 424},
        {x - 35 + o, y + 71, 18, h - 100, 138, 153, 18, 371},
        {x - 35 + o, y + h - 29, 18, 35, 138, 525, 18, 50},
        {x - 19 + o, y + h - 4, 20, 22, 154, 576, 20, 22},
        {x + 1 + o, y + h, w - 3, 14, 174, 580, 500, 14},
        {x + w - 3 + o, y + h - 3, 21, 21, 675, 577, 21, 21},
        {x + w - 3 + o, y - 17, 19, 19, 675, 64, 19, 19},
        {x + w - 1 + o, y + 2, 15, h - 3, 677, 82, 15, 495},
    };
    for (const Piece& p : pieces)
        QueueStretchRect(p.dx, p.dy, p.dw, p.dh, g, p.sx, p.sy, p.sw, p.sh);
    // The stretched pieces first, so that the badge and the clasp lie above
    // them (the fixed flush order would put the blit layer underneath).
    FlushStretchLayer();
    FlushAllLayers();
}

// ---- buttons ----

struct ButtonLook {
    // sx is the left cap in Gfx::div; the middle piece lies 8 to its right and the right cap 16.
    // The rows are source y positions.
    int sx, normalRow, litRow;
    bool bFont;
    int colour;
};

// An unknown style returns false and leaves out unset, so the caller must not read it; drawButtons
// skips such a button altogether.
bool buttonLook(int style, ButtonLook& out) {
    switch (style) {
        case Dialogs::ButtonStyle::Blue:
            out = {0, 254, 269, false, 4};
            return true;
        case Dialogs::ButtonStyle::Green:
            out = {24, 254, 269, false, 3};
            return true;
        case Dialogs::ButtonStyle::Orange:
            out = {48, 254, 269, false, 2};
            return true;
        case Dialogs::ButtonStyle::Teal:
            out = {96, 120, 135, true, 9};
            return true;
        case Dialogs::ButtonStyle::Violet:
            out = {64, 57, 72, true, 9};
            return true;
        case Dialogs::ButtonStyle::Red:
            out = {96, 150, 165, true, 9};
            return true;
        default:
            return false;
    }
}

// The width is labelLength + 2 pieces of 8 pixels, so a label of 5 characters makes a 56 pixel
// button. The text itself comes from label, so labelLength has to agree with it or the text and
// its background part ways.
void drawButton(const Dialogs::ButtonItem& b, const ButtonLook& look, int x, int y, bool lit) {
    const int row = lit ? look.litRow : look.normalRow;
    BlitClipped(x, y, Gfx::div, look.sx, row, 8, 15);
    for (int k = 0; k < b.labelLength; ++k)
        BlitClipped(x + 8 + 8 * k, y, Gfx::div, look.sx + 8, row, 8, 15);
    BlitClipped(x + 8 + 8 * b.labelLength, y, Gfx::div, look.sx + 16, row, 8, 15);
    if (look.bFont)
        DrawTextSmallB(b.label, x + 8, y + 4, look.colour);
    else
        DrawTextSmall(b.label, x + 8, y + 4, look.colour);
}

void drawButtons(Dialog& d, int ox, int oy) {
    bool anySelected = false;
    for (int i = 0; i < d.buttonCount; ++i) anySelected = anySelected || d.buttons[i].selected;
    const float scale = Dialogs::hooks().buttonScale();
    for (int i = 0; i < d.buttonCount; ++i) {
        Dialogs::ButtonItem& b = d.buttons[i];
        ButtonLook look;
        if (!buttonLook(b.style, look)) continue;
        // The computed place is stored in the button, so it is worked out once and stays put even
        // if the dialog's width changes later.
        if (b.x == Dialogs::kCentred) b.x = Dialogs::buttonX(d, b);
        const int x = ox + b.x, y = oy + b.y;
        // A selected button takes the light away from a hovered one, so the two are not lit side
        // by side unless both are selected.
        const bool lit = b.selected || (b.hovered && !anySelected);
        const float f = Dialogs::buttonZoom(d, i, scale);
        if (f <= 1.0f) {
            drawButton(b, look, x, y, lit);
            continue;
        }
        // The zoom applies to what is drawn while it is in force, not to what is queued. Flushing
        // first keeps earlier items at normal size, and flushing again before endZoom gets this
        // button drawn enlarged.
        FlushAllLayers();
        Dialogs::hooks().beginZoom(float(x) + b.width / 2.0f, float(y) + b.height / 2.0f, f);
        drawButton(b, look, x, y, lit);
        FlushAllLayers();
        Dialogs::hooks().endZoom();
    }
}

// ---- the other items ----

void drawTooltip(const char* text, int x, int y) {
    DrawDivDigits(text, x, y);
    DrawTextSmallB(text, x, y, 5);
}

void drawMilestones(const Dialog& d, int ox, int oy) {
    // May be null, in which case the unlit mark comes from Gfx::div instead.
    Graphic* unlit = MilestoneMark::unlit();
    for (int i = 0; i < d.milestoneCount; ++i) {
        const Dialogs::MilestoneItem& m = d.milestones[i];
        if (m.lit)
            BlitClipped(ox + m.x, oy + m.y, Gfx::div, 10, 78, 8, 11);
        else if (unlit)
            BlitClipped(ox + m.x, oy + m.y, unlit, 0, 0, 7, 11);
        else
            BlitClipped(ox + m.x, oy + m.y, Gfx::div, 2, 78, 7, 11);
    }
    // A tooltip is kept inside the clip rectangle, 15 pixels from its edges.
    for (int i = 0; i < d.milestoneCount; ++i) {
        const Dialogs::MilestoneItem& m = d.milestones[i];
        if (!m.tooltipShown || !m.hasTooltip) continue;
        const int n = length(m.tooltip);
        // Worked out at the dialog's resting place, then shifted by ox - d.x, so the tooltip
        // slides along with the window instead of sticking to the clip edge. With clipRight 800,
        // ten characters centred on 780 would end at 820, so left becomes 785 - 80 = 705. A text
        // too wide for both sides keeps its left edge.
        const int cx = d.x + m.x + m.width / 2;
        int left = cx - 4 * n;
        if (left < Render::clipLeft + 15)
            left = Render::clipLeft + 15;
        else if (cx + 4 * n > Render::clipRight - 15)
            left = Render::clipRight - 15 - 8 * n;
        drawTooltip(m.tooltip, left + (ox - d.x), oy + m.y - 12);
    }
}

void drawInputs(const Dialog& d, int ox, int oy) {
    for (int i = 0; i < d.inputCount; ++i) {
        const Dialogs::InputItem& in = d.inputs[i];
        const int x = ox + in.x, y = oy + in.y;
        // The cursor doubles as the length typed: with cursor 3 and maxLength 8, underscores fill
        // cells 3 to 7. A masked input draws that many stars and never passes its text on.
        for (int k = in.cursor; k < in.maxLength; ++k) drawText("_", x + 8 * k, y, in.colour);
        if (in.masked) {
            for (int k = 0; k < in.cursor; ++k) drawText("*", x + 8 * k, y, in.colour);
        } else {
            drawText(in.text, x, y, in.colour);
        }
        if (d.cursorVisible && d.focusedInput != -1 && in.showsCursor)
            drawText("#", x + 8 * in.cursor, y, in.colour);
    }
}

// Counts drawn frames, not time. From 25 the timer falls below zero on the 26th call, so the
// cursor changes every 26 frames. It runs after drawInputs, so a change shows in the next frame.
void blinkCursor(Dialog& d) {
    d.cursorBlinkTimer -= 1.0f;
    if (d.cursorBlinkTimer < 0.0f) {
        d.cursorBlinkTimer = 25.0f;
        d.cursorVisible = !d.cursorVisible;
    }
}

void drawPictures(const Dialog& d, int ox, int oy) {
    for (int i = 0; i < d.imageCount; ++i) {
        const Dialogs::ImageItem& im = d.images[i];
        // Centred on what is shown: the item's block of the picture.
        const int x = im.x == Dialogs::kCentred ? d.width / 2 - im.width / 2 : im.x;
        BlitClipped(ox + x, oy + im.y, im.picture, 0, 0, im.width, im.height);
    }
    for (int i = 0; i < d.stretchCount; ++i) {
        const Dialogs::StretchItem& s = d.stretches[i];
        QueueStretchRect(float(ox + s.dstX), float(oy + s.dstY), float(s.dstWidth),
                         float(s.dstHeight), s.picture, float(s.srcX), float(s.srcY),
                         float(s.srcWidth), float(s.srcHeight));
    }
    for (int i = 0; i < d.medalCount; ++i) {
        const Dialogs::MedalItem& m = d.medals[i];
        BlitClipped(ox + m.x, oy + m.y, Gfx::medaljer, m.srcX, m.srcY, m.width, m.height);
        if (m.tooltipShown)
            drawTooltip(m.tooltip, ox + m.x + m.width / 2 - 4 * length(m.tooltip), oy + m.y - 12);
    }
}

// Stretched pieces first, beneath everything else of the dialog.
void flushDialog() {
    // Spelled out rather than left to FlushAllLayers, whose order puts the blit layer beneath the
    // stretched pieces.
    FlushStretchLayer();
    FlushBlitLayer();
    FlushSpriteLayer();
    FlushRotatedLowLayer();
    FlushSpriteIntLayer();
    FlushRotatedLayer();
    FlushBlitTopLayer();
}

// False when the dialog has slid out: its slot is free again.
bool slide(Dialog& d) {
    // A factor below 1 brings the dialog to rest: at 0.8, an offset of -10 becomes -8, and below
    // 0.1 it snaps to 0. A factor above 1 drives a negative offset out past -750. Zero stays zero
    // whatever the factor, so a resting dialog leaves only once its offset has been set to a
    // negative value too, big enough not to snap back.
    d.slideOffset *= d.slideFactor;
    if (d.slideOffset < -750.0f) {
        d.open = 0;
        // Its lists stay as they were, but nothing typed outlives the window.
        Dialogs::wipeInputs(d);
        return false;
    }
    if (std::fabs(d.slideOffset) < 0.1f) d.slideOffset = 0.0f;
    return true;
}

void drawDialog(Dialog& d) {
    if (!slide(d)) return;
    // Stored in the dialog on its first drawn frame, so it must come before ox and everything
    // placed from d.x. 400 and 300 are the middle of the 800 by 600 screen.
    if (d.x == Dialogs::kCentred) d.x = 400 - d.width / 2;
    if (d.y == Dialogs::kCentred) d.y = 300 - d.height / 2;
    const int ox = d.x + int(d.slideOffset), oy = d.y;
    if (d.style == Dialogs::Style::Tiled)
        drawTiledFrame(ox, oy, d.width, d.height);
    else if (d.style == Dialogs::Style::Sliding)
        drawSlidingFrame(d);
    for (int i = 0; i < d.textCount; ++i) {
        const Dialogs::TextItem& t = d.texts[i];
        // Unlike the dialog's own place, this is worked out anew each frame, so a changed text
        // stays centred. Ten characters in a width of 200 start at 100 - 40 = 60.
        const int x = t.x == Dialogs::kCentred ? d.width / 2 - 4 * length(t.text) : t.x;
        drawText(t.text, ox + x, oy + t.y, t.colour);
    }
    for (int i = 0; i < d.linkCount; ++i) {
        const Dialogs::LinkItem& l = d.links[i];
        // In the B font the hover colour is found 4 above the normal one, and hoverColour is used
        // only by links in the small font.
        if (l.colour > 4)
            DrawTextSmallB(l.label, ox + l.x, oy + l.y, l.hovered ? l.colour + 4 : l.colour);
        else
            DrawTextSmall(l.label, ox + l.x, oy + l.y, l.hovered ? l.hoverColour : l.colour);
    }
    drawButtons(d, ox, oy);
    drawMilestones(d, ox, oy);
    drawInputs(d, ox, oy);
    blinkCursor(d);
    drawPictures(d, ox, oy);
    flushDialog();
}

}  // namespace

void DialogDrawAll() {
    // Drawing also moves the slides and the cursor blink on, so a second call in the same frame
    // would run both at double speed.
    for (int s = 0; s < Dialogs::kSlots; ++s) {
        Dialog& d = Dialogs::table(s);
        if (d.open) drawDialog(d);
    }
}
