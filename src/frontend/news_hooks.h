#pragma once
// The news feed as the title sees it: the question's buttons, and the feed's
// question and input, which the online services set at start-up. Unset,
// nothing is asked or fetched.
namespace FrontendNewsHooks {

inline constexpr int kDialogYes = 79998;
inline constexpr int kDialogNo = 79999;

extern void (*menuInput)(int pressedButton, int clickedButton);  // News::menuInput
extern void (*askToEnable)();                                    // News::askToEnable
extern void (*enable)();                                         // News::enable
extern void (*askAtTitle)();                                     // News::askAtTitle

}  // namespace FrontendNewsHooks
