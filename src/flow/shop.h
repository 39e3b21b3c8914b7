#pragma once
// The shop between levels.
namespace Shop {
extern bool left;             // the shop was left in this game
extern int itemCode;          // letter code of the last row offered, 83 at a game start
void releasePictures();
}  // namespace Shop
