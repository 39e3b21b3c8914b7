#pragma once
// The settings that the title's buttons and hotkeys and the in-game hotkeys
// both step: the music mode, the border, the background's brightness.

void NextMusicMode();      // off, the player's list, the playlist; the song starts again
void RestartSong();        // the current song from its start
void CycleBorder();        // scrolling, still, black
void ApplyBorderColour();  // the border pictures' colour for the border mode
void BackgroundLightUp();  // the next of the six brightness steps, round to the first
