#pragma once
// The mission-complete slideshow of every 100th level, a modal loop.
void ShowMissionComplete();
