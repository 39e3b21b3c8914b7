#pragma once
// Medal rows (kind 0 bronze, 1 silver, 2 gold).
void DrawMedals(int x, int y, int kind, int count);
