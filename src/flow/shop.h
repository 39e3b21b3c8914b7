#pragma once
// The shop between levels.
namespace Shop {
void releasePictures();
}  // namespace Shop
