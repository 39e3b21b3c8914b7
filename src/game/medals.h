#pragma once
// A row of medal sprites (kind 0 bronze, 1 silver, 2 gold), 19 pixels apart.
void DrawMedals(int x, int y, int kind, int count);
