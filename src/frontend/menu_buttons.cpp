/*
 * Keeps the title's text buttons in one fixed table, lays them out and draws them.
 * BuildMenuButtons frees the table, then adds the bar and after it the settings panel. AddButton
 * records where each new button went and the next one is placed from that record, so the order of
 * the adding calls is the layout. DrawMenuButtons takes one group, marks in the table which
 * buttons are hovered and visible, and draws the visible ones. MenuBarShown reads and clears a
 * flag that DrawMenuButtons raises for the bar.
 */
#include "frontend/menu_buttons.h"

#include <algorithm>
#include <cstring>

#include "game/game.h"
#include "content/edition.h"
#include "dialog/dialogs.h"
#include "flow/hooks.h"
#include "platform/platform.h"
#include "resources/gfx.h"
#include "resources/layers.h"
#include "resources/settings.h"
#include "resources/text.h"
#include "frontend/hooks.h"

MenuButton menuButtons[MenuButtons::kSlots];

namespace {

// Builder state: the last top-level button and the last submenu entry.
int gNextId = 0;
// Edges of the last top-level button, bar or panel. A submenu entry leaves them alone, so the next
// bar button follows its neighbour and not the neighbour's submenu.
int gTopLeft = 0, gTopRight = 0, gTopY = 0, gTopBottom = 0;
int gSubY = 0;
bool gMenuBarDrawn = false;

constexpr int kBarY = 582;
constexpr int kBarHeight = 15;
constexpr int kPanelX = 620;
constexpr int kPanelHeight = 11;
constexpr int kSliceSide = 8;

// Eight pixels a letter plus an 8 pixel cap at each end: START is 5 * 8 + 16 = 56 wide.
int labelWidth(const char* text) {
    return 8 * int(std::min(std::strlen(text), size_t(MenuButtons::kMaxLabel))) + 16;
}

// Top-level bar buttons follow each other 2 pixels apart; submenus grow
// upwards from their parent.
void barButton(const char* text, int id, int style = 1) {
    AddMenuButton(gTopRight + 2, gTopY, text, 0, id, -1, style);
}
void subButton(const char* text, int id, int parent, int style = 1) {
    AddMenuButton(gTopLeft, gSubY - kBarHeight, text, 0, id, parent, style);
}
// Has to come before the next top-level button: gSubY holds the previous submenu's position until
// it is set here. With the bar at 582 the first entry goes to 567 and the next to 552. They touch,
// since a gap would leave the mouse on no button on its way up and close the submenu.
void firstSub(const char* text, int id, int parent, int style = 1) {
    gSubY = gTopY;
    subButton(text, id, parent, style);
}

// One row of the settings panel: pairs of "<" ">", the four "O < > M"
// buttons of a volume row, or one wide button. A gap leaves an empty line.
enum class Row { Pair, Quad, Wide };
struct PanelRow {
    Row kind;
    int id;
    const char* label;  // the wide button's
    bool gap;
};

void panelRow(const PanelRow& row) {
    const int y = gTopBottom + (row.gap ? kPanelHeight : 0);
    auto add = [](int x, int yy, const char* text, int id, int width) {
        // The width goes in twice, as the area hit and as fixedWidth, which makes drawButton
        // stretch the middle and centre the label.
        AddButton(x, yy, text, 1, id, -1, 2, width, kPanelHeight, width);
    };
    switch (row.kind) {
        case Row::Pair:
            add(kPanelX, y, "<", row.id, 80);
            add(gTopRight, gTopY, ">", row.id + 1, 80);
            break;
        case Row::Quad: {
            static const char* const kLabels[] = {"O", "<", ">", "M"};
            add(kPanelX, y, kLabels[0], row.id, 40);
            for (int k = 1; k < 4; ++k) add(gTopRight, gTopY, kLabels[k], row.id + k, 40);
            break;
        }
        case Row::Wide:
            add(kPanelX, y, row.label, row.id, 160);
            break;
    }
}

const char* songModeLabel() {
    return Settings::byteAt(Settings::songRandom)[0] != 0 ? "USE SEQ MODE" : "USE RANDOM MODE";
}

void buildBar() {
    gTopRight = -2;  // START sits at the left edge
    gTopY = kBarY;
    barButton("START", 10);
    firstSub("START 1 PLAYER GAME", 11, 10);
    subButton("START 2 PLAYER GAME", 12, 10);
    subButton("START 2 PLAYER GAME DUEL", 13, 10);
    subButton("                        ", 14, 10);  // an empty entry without action
    subButton("START TIME TRIAL", 15, 10);
    subButton("DEMO GAME", 16, 10);
    subButton("AUTO PLAY - NO HISCORES", 17, 10);
    if (FrontendHooks::duelAvailable()) subButton("NETWORK DUEL", 18, 10);
    barButton("ABOUT", 20);
    barButton("STORY", 30);
    barButton("SETTINGS", 40);
    firstSub("INPUT", 41, 40);
    barButton("BONUSES", 50);
    barButton("HISCORE", 60);
    // Width follows the letter count, so the labels are padded to the 11 of METEORSTORM and the
    // entries all come out 104 wide.
    firstSub("EASY       ", 61, 60);
    subButton("NORMAL     ", 62, 60);
    subButton("HARD       ", 63, 60);
    subButton("ACE        ", 64, 60);
    subButton("METEORSTORM", 65, 60);
    subButton("TIME TRIAL ", 66, 60);
    barButton("USER PROFILES", 90);
    barButton("USER MANUAL", 91);
    // QUIT keeps to the right edge, its submenu right-aligned under it.
    AddMenuButton(800 - 2 - labelWidth("QUIT"), kBarY, "QUIT", 0, 92, -1, 3);
    firstSub("YES ", 100, 92, 3);
    if (Edition::canChooseAgain())
        AddMenuButton(gTopRight - labelWidth("CHOOSE EDITION"), gSubY - kBarHeight,
                      "CHOOSE EDITION", 0, 19, 92, 3);
}

void buildPanel() {
    // The first four rows answer with ids 101 to 112 whatever came before;
    // from 113 on each row names its first id.
    static const PanelRow kRows[] = {
        {Row::Pair, 101, nullptr, false},
        {Row::Pair, 103, nullptr, true},
        {Row::Quad, 105, nullptr, false},
        {Row::Quad, 109, nullptr, false},
        {Row::Quad, 700, nullptr, false},
        {Row::Pair, 113, nullptr, false},
        {Row::Wide, 150, "NEXT VOICE PACK", false},
        {Row::Pair, 115, nullptr, false},
        {Row::Pair, 117, nullptr, false},
        {Row::Pair, 119, nullptr, false},
        {Row::Pair, 127, nullptr, false},
        {Row::Pair, 129, nullptr, false},
        {Row::Pair, 131, nullptr, false},
        {Row::Pair, 152, nullptr, false},
        {Row::Pair, 133, nullptr, false},
        {Row::Pair, 135, nullptr, false},
        {Row::Pair, 1033, nullptr, false},
        {Row::Wide, 137, "JUKEBOX", false},
        {Row::Wide, 139, "CONFIG", true},
        {Row::Wide, 170, "CHECK ONLINE", false},
        {Row::Wide, 171, "ON OR OFF", false},
        {Row::Wide, 173, nullptr, false},
        {Row::Wide, 174, "USER PROFILES", false},
        {Row::Wide, 175, "TOGGLE INPUT", true},
        {Row::Wide, 176, "TOGGLE SCREENMODE", false},
        {Row::Wide, 177, "TOGGLE SOUND MIXER", false},
        {Row::Wide, 178, "TOGGLE DISPLAY", false},
        {Row::Wide, 179, "TOGGLE MOUSE", false},
        {Row::Wide, 180, "TOGGLE MONEY", false},
        {Row::Wide, 181, "TOGGLE DEBUG", false},
        {Row::Wide, 182, "PRESETS", false},
    };
    // Each row starts at the bottom of the last: 127, then 149 for the second row with its gap of
    // 11, then 160.
    gTopBottom = 127;
    for (PanelRow row : kRows) {
        // The table is const, so the label goes into the loop's copy. It must be filled in, as
        // AddButton takes its strlen.
        if (row.id == 173) row.label = songModeLabel();
        panelRow(row);
    }
}

bool inside(const MenuButton& b, int x, int y) {
    // Right and bottom edges are left out, so at x 700 only the ">" of a pair is hit, not the "<"
    // that ends there.
    return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
}

// Only the entries of the hovered top-level button stay open.
void openSubmenu(int parentId) {
    for (MenuButton& b : menuButtons)
        if (b.parent != -1) b.visible = (b.used == 1 && b.parent == parentId) ? 1 : 0;
}

void drawButton(const MenuButton& b, bool highlighted) {
    Graphic* sheet = Gfx::div;
    // Each style owns three 8 pixel slices side by side, left cap, middle and right cap, hence the
    // steps of 24. The highlighted ones lie 15 lower, and a panel button takes the 11 rows left
    // after dropping 2 at the top and 2 at the bottom.
    const int sx = b.style == 3 ? 48 : b.style == 2 ? 24 : 0;
    const bool low = b.height < kBarHeight;
    const int sy = (highlighted ? 269 : 254) + (low ? 2 : 0);
    const int h = low ? kPanelHeight : kBarHeight;
    const int length = b.textLength;
    BlitClippedTop(b.x, b.y, sheet, sx, sy, kSliceSide, h);
    int labelX = b.x + 8;
    if (b.fixedWidth == 0) {
        for (int k = 0; k < length; ++k)
            BlitClippedTop(b.x + 8 + 8 * k, b.y, sheet, sx + 8, sy, kSliceSide, h);
        BlitClippedTop(b.x + 8 * length + 8, b.y, sheet, sx + 16, sy, kSliceSide, h);
    } else {
        QueueStretchRect(float(b.x + 8), float(b.y), float(b.fixedWidth - 16), float(h), sheet,
                         float(sx + 8), float(sy), float(kSliceSide), float(h));
        BlitClippedTop(b.x + b.fixedWidth - 8, b.y, sheet, sx + 16, sy, kSliceSide, h);
        // A panel "<" at 620, 80 wide, gets its label at 620 + 40 - 4 = 656.
        labelX = b.x + b.fixedWidth / 2 - 4 * length;
    }
    const int colour = b.style == 3 ? 2 : b.style == 2 ? 3 : 4;
    DrawTextSmallTop(b.text, labelX, b.y + (low ? 2 : 4), colour);
}

}  // namespace

void AddButton(int x, int y, const char* text, int group, int id, int parent, int style, int width,
               int height, int fixedWidth) {
    MenuButton* slot = nullptr;
    for (MenuButton& b : menuButtons)
        if (b.used != 1) {
            slot = &b;
            break;
        }
    // With the table full the button is dropped and the builder state stays as it was. The bar
    // takes at most 26 slots and the panel 53, so a build uses up to 79 of the 85.
    if (!slot) return;
    *slot = MenuButton{};
    slot->used = 1;
    const size_t length = std::min(std::strlen(text), size_t(MenuButtons::kMaxLabel));
    std::memcpy(slot->text, text, length);
    slot->textLength = int(length);
    slot->x = x;
    slot->y = y;
    slot->width = width;
    slot->height = height;
    slot->id = id;
    slot->parent = parent;
    slot->group = group;
    slot->style = style;
    slot->fixedWidth = fixedWidth;
    if (parent == -1) {
        slot->visible = 1;
        gTopLeft = x;
        gTopRight = x + width;
        gTopY = y;
        gTopBottom = y + height;
    } else {
        gSubY = y;
    }
    gNextId = id + 1;
}

void AddMenuButton(int x, int y, const char* text, int group, int id, int parent, int style) {
    const int width = labelWidth(text);
    if (x == -1) x = 400 - width / 2;
    AddButton(x, y, text, group, id, parent, style, width, kBarHeight, 0);
}

void BuildMenuButtons() {
    // Frees the slots of every group, so a submit button has to be added again after a rebuild.
    for (MenuButton& b : menuButtons) b.used = 0;
    buildBar();
    buildPanel();
}

void HideMenuButtons(int group) {
    for (MenuButton& b : menuButtons)
        if (b.group == group) b.visible = 0;
}

void DrawMenuButtons(int group) {
    if (group == MenuButtons::kBar) {
        // Raised before either return below, so MenuBarShown also answers true when the bar was
        // asked for but left undrawn.
        gMenuBarDrawn = true;
        if (Platform::phoneMenuBar()) {
            for (MenuButton& b : menuButtons)
                if (b.group == group) b.hovered = b.visible = 0;
            return;
        }
    }
    // The bar disappears while the mouse rests.
    if (!Game::mouseActive) return;
    for (MenuButton& b : menuButtons)
        if (b.used == 1 && b.group == group && b.parent == -1) b.visible = 1;
    const bool dialog = DialogIsOpen();
    bool anyHovered = false;
    for (MenuButton& b : menuButtons) {
        if (b.used != 1 || b.group != group) continue;
        b.hovered = !dialog && b.visible && inside(b, Game::mouseX, Game::mouseY);
        if (b.hovered) {
            anyHovered = true;
            // A build puts entries after their parent in the table, so those opened here are
            // tested and drawn in this same pass.
            if (b.parent == -1) openSubmenu(b.id);
        }
        if (b.visible) drawButton(b, b.hovered);
    }
    if (anyHovered) return;
    // Reached with the mouse on no button or with a dialog open; the submenus are gone from the
    // next pass on.
    for (MenuButton& b : menuButtons)
        if (b.group == group && b.parent != -1) b.visible = 0;
}

bool MenuBarShown() {
    const bool shown = gMenuBarDrawn;
    gMenuBarDrawn = false;
    return shown;
}
