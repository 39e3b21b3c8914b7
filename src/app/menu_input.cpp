#include "app/menu_input.h"

bool UpdateMenuInput() { return false; }
