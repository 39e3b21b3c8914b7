#pragma once
// The clickable text buttons of the title and its pages: the menu bar along
// the bottom edge with its pop-up submenus (group 0), the settings panel of
// the controls page (group 1) and the hall-of-fame page's submit button
// (group 3). Hovering opens a submenu; clicks are the title controller's.
#include <cstdint>

struct MenuButton {
    uint8_t used;
    uint8_t hovered;  // set by the drawing pass
    uint8_t visible;
    int32_t x, y;
    int32_t width, height;  // 15 high in the bar, 11 in the panel
    int32_t textLength;     // at most 50
    int32_t id;
    int32_t parent;  // id of the top-level button, -1 for a top-level one
    int32_t group;
    char text[52];
    int32_t style;       // 1 normal, 2 panel, 3 red
    int32_t fixedWidth;  // 0: as wide as the label
};

namespace MenuButtons {
inline constexpr int kSlots = 85;
inline constexpr int kMaxLabel = 50;
inline constexpr int kBar = 0;
inline constexpr int kPanel = 1;
inline constexpr int kSubmit = 3;
}  // namespace MenuButtons

extern MenuButton menuButtons[MenuButtons::kSlots];

// Sized to the label; x -1 centres it on the screen.
void AddMenuButton(int x, int y, const char* text, int group, int id, int parent, int style);
void AddButton(int x, int y, const char* text, int group, int id, int parent, int style, int width,
               int height, int fixedWidth);
void BuildMenuButtons();
void HideMenuButtons(int group);
void DrawMenuButtons(int group);
bool MenuBarShown();  // the bar was drawn since the last call
