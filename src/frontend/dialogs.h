#pragma once
// The dialog system: ten dialog slots with text, button and input items.
// Coordinates of -5000 centre a dialog or an item.

int DialogCreate(int x, int y, int w, int h, int style);   // -1 when no slot is free
void DialogAddText(int x, int y, int dialog, const char* text, int colour);
void DialogSetText(int dialog, int item, const char* text);
void DialogAddButton(int x, int y, int dialog, int id, const char* label, int style);
void DialogAddInput(int x, int y, int dialog, int maxLength, bool flagA, int style, bool flagB);
void DialogInputDigitsOnly(int dialog, int input);
const char* DialogInputText(int dialog, int input);        // "" when out of range
void DialogClearInput(int dialog, int input);
void DialogSetDefaultButton(int dialog, int id);
void DialogSelectButton(int dialog, int id);
void DialogClearSelection();
void DialogInput();
bool DialogIsOpen();
bool DialogHasInputFocus();
void DialogDrawAll();
void DialogCloseAll();
void DialogMouseReleased();
void PlayDialogClose();

namespace Dialogs {
extern int clickedDialog;     // -1 when none this frame
extern int clickedButton;
}  // namespace Dialogs
