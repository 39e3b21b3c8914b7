#pragma once
// What the dialog model, its input and its drawing share inside the front
// end: the slot table and the geometry every one of them measures alike.
#include "dialog/dialogs.h"

namespace Dialogs {

Dialog& table(int slot);  // slot 0..9, unchecked

// The platform hooks in force (the platform's own unless a test set others).
const PlatformHooks& hooks();

// Sliding out: still open and drawn, but no longer a place for the keyboard.
bool closing(const Dialog& d);

// Open, not sliding out, with an input that has the focus: this dialog
// takes what is typed.
bool typesKeys(const Dialog& d);

// A -5000 position as it resolves (halves toward zero).
int resolvedX(const Dialog& d);
int resolvedY(const Dialog& d);

// A button's x in its dialog, a centred one taken where the drawing puts it.
int buttonX(const Dialog& d, const ButtonItem& b);

// The magnification of button i when the platform asks for a scale above 1;
// 1 or less means the button is hit-tested and drawn at its plain size.
float buttonZoom(const Dialog& d, int i, float scale);

// Empties every input's buffer, so nothing typed (a password above all)
// lingers in the table once the inputs are gone.
void wipeInputs(Dialog& d);

// Presses, latches and held tooltips as at program start.
void resetInput();

// The sounds of a dialog opening, a button clicked, a dialog closed and a
// key the dialogs take (the menu click).
void openSound();
void clickSound();
void closeSound();
void keySound();

}  // namespace Dialogs
