// Stand-in medal rows: draws nothing.
#include "frontend/medals.h"

void DrawMedals(int x, int y, int kind, int count) { (void)x; (void)y; (void)kind; (void)count; }
