// Stand-in dialog system: no slot ever opens, so callers see "no dialog".
#include "frontend/dialogs.h"

namespace Dialogs {
int clickedDialog = -1;
int clickedButton = -1;
}  // namespace Dialogs

int DialogCreate(int x, int y, int w, int h, int style) {
    (void)x; (void)y; (void)w; (void)h; (void)style;
    return -1;
}
void DialogAddText(int x, int y, int dialog, const char* text, int colour) {
    (void)x; (void)y; (void)dialog; (void)text; (void)colour;
}
void DialogSetText(int dialog, int item, const char* text) { (void)dialog; (void)item; (void)text; }
void DialogAddButton(int x, int y, int dialog, int id, const char* label, int style) {
    (void)x; (void)y; (void)dialog; (void)id; (void)label; (void)style;
}
void DialogAddInput(int x, int y, int dialog, int maxLength, bool flagA, int style, bool flagB) {
    (void)x; (void)y; (void)dialog; (void)maxLength; (void)flagA; (void)style; (void)flagB;
}
void DialogInputDigitsOnly(int dialog, int input) { (void)dialog; (void)input; }
const char* DialogInputText(int dialog, int input) { (void)dialog; (void)input; return ""; }
void DialogClearInput(int dialog, int input) { (void)dialog; (void)input; }
void DialogSetDefaultButton(int dialog, int id) { (void)dialog; (void)id; }
void DialogSelectButton(int dialog, int id) { (void)dialog; (void)id; }
void DialogClearSelection() { }
void DialogInput() { }
bool DialogIsOpen() { return false; }
bool DialogHasInputFocus() { return false; }
void DialogDrawAll() { }
void DialogCloseAll() { }
void DialogMouseReleased() { }
void PlayDialogClose() { }
