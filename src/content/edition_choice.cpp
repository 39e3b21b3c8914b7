/*
 * Shows the edition panels in a blocking frame loop and returns the kind picked. ask() has setUp()
 * load the fonts and fighters and build the panels, then repeats drawFrame(), present, event pump
 * and step() until step() gives a kind. Loop carries the selection and the press and release state
 * between frames. layOut() sets the shared panelW that drawing and hit tests read, so it must run
 * before either.
 */
#include "content/edition_choice.h"

#include <memory>

#include "content/edition.h"
#include "content/hd_edition.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "resources/text.h"

namespace EditionChoice {

// Shared by drawing and hit testing so that what is clicked matches what is seen. layOut()
// overwrites this starting value.
int32_t panelW = 210;
void (*openLink)(const char* url) = Platform::openUrl;

namespace {

// The game's own site; the name is reserved, so no stranger's server answers.
constexpr const char* kTeamCredit = "MADE BY THE KV TEAM";
constexpr const char* kTeamLink = "https://korvanth.invalid/team.php";
constexpr const char* kFanCredit = "FAN MADE/KV FANS";
constexpr const char* kFanLink = "https://korvanth.invalid/fans.php";

// Top and bottom edges of every panel, in the 800 by 600 screen space that drawFrame() fills.
constexpr int kTop = 180, kBottom = 430;

struct Row {
    int kind;
    const char* title;
    const char* line1;
    const char* line2;
    const char* credit;
    const char* link;
};
// Row order is screen order from left to right, and so the order in which the arrow keys walk the
// panels. A null credit means no credit line is drawn or hit.
const Row kRows[] = {
    {Edition::Kind::Prael, "PRAEL", "THE ORIGINAL GAME", "", kTeamCredit, kTeamLink},
    {Edition::Kind::Hd, "HD", "SHARPER GRAPHICS,", "IPAD ART AND SOUNDS", nullptr, nullptr},
    {Edition::Kind::Ostrel, "OSTREL", "THE FAN-MADE MOD:", "NEW ART, MUSIC, VOICE", kFanCredit,
     kFanLink},
    {Edition::Kind::Quessa, "QUESSA", "A FAN-MADE QUESSA:", "NEW SHIP AND ALIENS", kFanCredit,
     kFanLink},
};

int length(const char* text) { return text ? int(std::char_traits<char>::length(text)) : 0; }
int centre(const Panel& p) { return p.x + panelW / 2; }

Input readInput() {
    Input in;
    Platform::mousePosition(in.mx, in.my);
    in.mouseDown = Platform::isMouseLeftDown();
    const int x = Platform::joystickAxisX(0);
    // Axis values from 0x4000 to 0xC000 count as centred, so a stick slightly off its middle does
    // not move the selection.
    in.left =
        Platform::isKeyDown(LegacyKey::Left) || Platform::isKeyDown(LegacyKey::Up) || x < 0x4000;
    in.right =
        Platform::isKeyDown(LegacyKey::Right) || Platform::isKeyDown(LegacyKey::Down) || x > 0xC000;
    in.confirm = Platform::isKeyDown(LegacyKey::Return) || Platform::isKeyDown(LegacyKey::Space) ||
                 Platform::isKeyDown(LegacyKey::LCtrl) || Platform::isKeyDown(LegacyKey::Escape) ||
                 (Platform::joystickCount() > 0 && Platform::joystickButtons(0) != 0);
    // A scripted button is no device the platform's sweep sees: it counts too.
    in.any = Platform::anyInputDown() || in.mouseDown;
    return in;
}

void drawCredit(const Panel& p, bool hovered) {
    const int n = length(p.credit);
    const int tx = centre(p) - 4 * n;
    std::string shown(p.credit);
    // Each slash becomes one space, so the character count stays the same and the stroke drawn
    // below lands in the gap. In a text of 16 characters with the slash at index 8, the stroke
    // runs from tx + 70 down to tx + 65.
    for (char& c : shown)
        if (c == '/') c = ' ';
    DrawTextSmall(shown.c_str(), tx, 402, hovered ? 1 : 3);
    // The small font has no slash: a stroke stands in its place.
    for (int j = 0; j < n; ++j) {
        if (p.credit[j] != '/') continue;
        if (hovered)
            Platform::drawLine(tx + 8 * j + 6, 402, tx + 8 * j + 1, 409, 1, 1, 1, 1);
        else
            Platform::drawLine(tx + 8 * j + 6, 402, tx + 8 * j + 1, 409, 0.45f, 1, 0.45f, 1);
    }
    if (hovered) Platform::drawLine(tx, 412, tx + 8 * n, 412, 1, 1, 1, 1);
}

void drawPanel(const Panel& p, bool selected, bool linkHovered) {
    const float x1 = p.x, x2 = p.x + panelW;
    if (selected) Platform::drawRect(x1, kTop, x2, kBottom, 1, 1, 1, 0.08f);
    const float grey = selected ? 0.9f : 0.3f;
    Platform::drawLine(x1, kTop, x2, kTop, grey, grey, grey, 1);
    Platform::drawLine(x2, kTop, x2, kBottom, grey, grey, grey, 1);
    Platform::drawLine(x2, kBottom, x1, kBottom, grey, grey, grey, 1);
    Platform::drawLine(x1, kBottom, x1, kTop, grey, grey, grey, 1);
    const int cx = centre(p);
    // The 40 by 28 cell is drawn three times as large, 120 by 84, centred on the panel.
    if (p.picture) p.picture->stretchAlphaRect(200, 0, 240, 28, cx - 60, 210, cx + 60, 294, 1, 0);
    // Centring takes half the text width: 6 per character for the medium font, 4 for the small
    // one.
    DrawTextMedium(p.title.c_str(), cx - 6 * int(p.title.size()), 325, selected ? 5 : 7);
    DrawTextSmall(p.line1.c_str(), cx - 4 * int(p.line1.size()), 360, selected ? 1 : 4);
    DrawTextSmall(p.line2.c_str(), cx - 4 * int(p.line2.size()), 374, selected ? 1 : 4);
    if (p.credit) drawCredit(p, linkHovered);
}

// The pictures the screen owns while it runs.
struct Owned {
    Graphic medium, small, div;
    bool divLoaded = false;
    Graphic fighters[Edition::kKinds];
};

// The HD panel shows the base fighter with the HD pack's pixels.
void loadHdFighter(Graphic& g, const Pac& base, const Pac& hd) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = HdEdition::pixelsOf(hd, "fighter1.tga", w, h);
    if (rgba.empty()) return;
    // The base picture is loaded first because the HD pixels are added to a picture that already
    // has its logical size.
    if (g.load(base, "fighter1.tga")) g.loadHdPixels(rgba.data(), w, h);
}

std::vector<Panel> setUp(Owned& o, const Pac& base, const Pac* hd, const Pac* ostrel,
                         const Pac* quessa) {
    o.medium.load(base, "abcd_3.tga");
    o.small.load(base, "abcd_2.tga");
    o.divLoaded = o.div.load(base, "div.tga");
    // A null pack yields no panel, so the cases below dereference a pack only when it is there.
    std::vector<Panel> panels = panelsFor(hd != nullptr, ostrel != nullptr, quessa != nullptr);
    for (Panel& p : panels) {
        Graphic& g = o.fighters[p.kind];
        bool loaded = false;
        switch (p.kind) {
            case Edition::Kind::Prael:
                loaded = g.load(base, "fighter1.tga");
                break;
            case Edition::Kind::Hd:
                loadHdFighter(g, base, *hd);
                loaded = true;
                break;
            case Edition::Kind::Ostrel:
                loaded = g.load(*ostrel, "fighter1.tga");
                break;
            case Edition::Kind::Quessa:
                loaded = g.load(*quessa, "fighter1.tga");
                break;
        }
        p.picture = loaded ? &g : nullptr;
    }
    layOut(panels);
    Gfx::abcd3 = &o.medium;
    Gfx::abcd2 = &o.small;
    return panels;
}

}  // namespace

std::vector<Panel> panelsFor(bool hd, bool ostrel, bool quessa) {
    // Indexed by kind, so the order must follow the enum values. The base edition is always
    // present, which keeps the list from being empty and index 0 valid for the selection.
    const bool present[Edition::kKinds] = {true, hd, ostrel, quessa};
    std::vector<Panel> panels;
    for (const Row& r : kRows) {
        if (!present[r.kind]) continue;
        Panel p;
        p.kind = r.kind;
        p.title = r.title;
        p.line1 = r.line1;
        p.line2 = r.line2;
        p.credit = r.credit;
        p.link = r.link;
        panels.push_back(p);
    }
    return panels;
}

void layOut(std::vector<Panel>& panels) {
    const int n = int(panels.size());
    // Four panels of 210 would need 840 and overflow the 800 wide screen, so they shrink to 180.
    panelW = n < 4 ? 210 : 180;
    const int gap = n < 4 ? 25 : 12;
    // Centres the whole row. Three panels take 3 * 210 + 2 * 25 = 680, so x runs 60, 295, 530;
    // four take 756 and start at 22.
    int x = (800 - n * panelW - (n - 1) * gap) / 2;
    for (Panel& p : panels) {
        p.x = x;
        x += panelW + gap;
    }
}

int panelAt(const std::vector<Panel>& panels, int mx, int my) {
    if (my < kTop || my > kBottom - 1) return -1;
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i].x <= mx && mx < panels[i].x + panelW) return int(i);
    return -1;
}

int linkAt(const std::vector<Panel>& panels, int mx, int my) {
    // The band reaches slightly above the text at 402 and below the underline at 412, to make the
    // line easier to hit.
    if (my < 399 || my > 413) return -1;
    for (size_t i = 0; i < panels.size(); ++i) {
        const Panel& p = panels[i];
        if (!p.credit || !p.link) continue;
        const int half = 4 * length(p.credit);
        if (centre(p) - half - 2 <= mx && mx < centre(p) + half + 2) return int(i);
    }
    return -1;
}

// Falls back to index 0 when `last` is -1 or names an edition that has no panel now.
int startSelection(const std::vector<Panel>& panels, int last) {
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i].kind == last) return int(i);
    return 0;
}

// A choice takes two stages: a confirm arms the loop, and the kind is returned on a later frame
// once all input is released. The press that chose is therefore not still held when the caller
// goes on.
int step(Loop& loop, const std::vector<Panel>& panels, const Input& in, const char*& open) {
    open = nullptr;
    const int last = int(panels.size()) - 1;
    const int hovered = panelAt(panels, in.mx, in.my);
    const int link = linkAt(panels, in.mx, in.my);
    // Without a previous position the first frame would count as a move, and a resting pointer
    // could override the remembered selection.
    const bool moved = loop.havePosition && (in.mx != loop.lastX || in.my != loop.lastY);
    if (moved) {
        loop.pointerShown = true;
        if (hovered >= 0) loop.selected = hovered;
    } else if (in.mouseDown) {
        loop.pointerShown = true;
    }
    // Left and right share one flag, so a held key moves a single panel and both must be released
    // before the next move.
    const bool freshLeftRight = !loop.lastLeftRight;
    if (in.left && freshLeftRight && loop.selected > 0) --loop.selected;
    bool confirm = false;
    // Needs a new press after the latch has cleared, so a button held over the line opens the page
    // once, not on every frame.
    if (in.mouseDown && !loop.lastDown && link >= 0 && !loop.latch) {
        // A click on a credit line opens its page and chooses nothing.
        open = panels[link].link;
        if (in.right && freshLeftRight && loop.selected < last) ++loop.selected;
        confirm = in.confirm;
    } else if (in.mouseDown && hovered >= 0 && link < 0) {
        loop.selected = hovered;
        confirm = true;
    } else {
        if (in.right && freshLeftRight && loop.selected < last) ++loop.selected;
        confirm = in.confirm;
    }
    // Tested before arming below, so arming and returning never share a frame. The selection may
    // still move while armed; the one in force at release counts.
    if (loop.armed && !in.any) return panels[loop.selected].kind;
    loop.lastLeftRight = in.left || in.right;
    // Cleared before the confirm test. Input held since before the screen opened keeps the latch
    // set, and its confirms are ignored until everything is let go.
    if (!in.any) loop.latch = false;
    if (confirm && !loop.latch) loop.armed = true;
    loop.lastDown = in.mouseDown;
    loop.havePosition = true;
    loop.lastX = in.mx;
    loop.lastY = in.my;
    loop.hoveredLink = link;
    return -1;
}

void drawFrame(const std::vector<Panel>& panels, const Loop& loop, Graphic* pointer) {
    Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 1);
    DrawTextMedium("CHOOSE YOUR EDITION", 286, 110, 2);
    for (size_t i = 0; i < panels.size(); ++i)
        drawPanel(panels[i], int(i) == loop.selected, int(i) == loop.hoveredLink);
    DrawTextSmall("EACH EDITION KEEPS ITS OWN SETTINGS AND SAVES", 220, 470, 4);
    if (Platform::touchInput())
        DrawTextSmall("TAP AN EDITION TO START", 308, 500, 1);
    else
        DrawTextSmall("LEFT AND RIGHT CHOOSE, ENTER STARTS", 260, 500, 1);
    // Flushed before the pointer is blitted, so that the pointer comes after the panels and texts.
    FlushAllLayers();
    if (pointer && loop.pointerShown && !Platform::touchInput() && !Platform::cursorHidden())
        pointer->blitAlphaRect(0, 22, 40, 64, loop.lastX, loop.lastY);
}

int ask(const Pac& basePack, const Pac* hdPack, const Pac* ostrelPack, const Pac* quessaPack,
        int last) {
    // Owned pictures are released when this returns, after the fonts are
    // pointed away from them.
    auto owned = std::make_unique<Owned>();
    std::vector<Panel> panels = setUp(*owned, basePack, hdPack, ostrelPack, quessaPack);
    Loop loop;
    loop.selected = startSelection(panels, last);
    int chosen = -1;
    while (chosen < 0) {
        // Drawing comes before input, so each frame shows the selection and pointer position left
        // by the previous step().
        drawFrame(panels, loop, owned->divLoaded ? &owned->div : nullptr);
        Platform::flipBackBuffer();
        Platform::processEvents();
        const char* open = nullptr;
        chosen = step(loop, panels, readInput(), open);
        if (open) openLink(open);
    }
    Gfx::abcd3 = nullptr;
    Gfx::abcd2 = nullptr;
    return chosen;
}

}  // namespace EditionChoice
