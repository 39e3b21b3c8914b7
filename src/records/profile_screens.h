#pragma once
// The profile dialogs of the title: the profile list, the login and the
// start-up password prompt, new and easy profiles, the performance presets,
// the create-a-profile question and the voice-pack cycling. The title
// controller runs the dialog input, then HandleProfileDialogButton, each frame.
#include <cstdint>

#include "records/profile_overview.h"

// Dialog button ids of these screens.
namespace ProfileButton {
inline constexpr int Use = 30;     // + slot
inline constexpr int View = 3000;  // + slot
inline constexpr int New = 100;
inline constexpr int LogIn = 253;
inline constexpr int PromptCancel =
    2550;  // closes the start-up prompt (the dialog system acts on it)
inline constexpr int ClearPassword = 32256;
inline constexpr int NormalProfile = 254;
inline constexpr int EasyProfile = 2540;
inline constexpr int EasyYes = 2541;
inline constexpr int Preset = 4000;  // + 0..3
inline constexpr int PresetsClose = 4999;
inline constexpr int QuestionYes = 49992;
inline constexpr int QuestionNo = 7980;  // the title controller closes the question
}  // namespace ProfileButton

// Acts on this frame's Dialogs::clickedButton; true when these screens or the
// overview took it.
bool HandleProfileDialogButton();
// Notices the start-up prompt or the easy-profile warning gone without an
// answer; the title runs it at the end of every frame as well, so a close
// by any means is seen in the frame it happens.
void WatchProfileDialogs();
void OpenProfileList();
void AskDefaultProfilePassword();
void OfferPresets();
void ChoosePresets();
void NextVoicePack();

// The four presets' names as the port's settings file keeps them.
inline constexpr const char* kPresetNames[4] = {"VERY OLD", "OLD", "NORMAL", "POWERFUL"};

// What the easy-profile warning keeps of the new-profile dialog (tests read
// them to see that nothing is left).
const char* EasyNameHeld();
const char* EasyPasswordHeld();
// Every file-local state of these screens as at program start (tests, edition switch).
void ResetProfileScreens();
