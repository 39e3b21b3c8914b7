#pragma once
// The news feed as the folders below the online services see it: the
// player's choice of the feed, the question's buttons, and the feed's
// drawing and checks, which the online services set at start-up. Unset,
// nothing is drawn, asked or fetched.
#include <cstdint>

#include "resources/byte_field.h"

namespace News {

enum Setting : int16_t { NotAsked = 0, Off = 1, On = 2 };  // any other value counts as off

inline constexpr int kDialogYes = 79998;
inline constexpr int kDialogNo = 79999;

FieldPtr<int16_t> setting();  // Settings::newsSetting

}  // namespace News

namespace NewsHooks {

extern void (*drawLine)();                                       // News::drawLine
extern void (*menuInput)(int pressedButton, int clickedButton);  // News::menuInput
extern void (*askToEnable)();                                    // News::askToEnable
extern void (*enable)();                                         // News::enable
extern void (*checkAtLogin)();                                   // News::checkAtLogin
extern void (*askAtTitle)();                                     // News::askAtTitle

}  // namespace NewsHooks
