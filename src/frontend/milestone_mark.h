#pragma once
// The greyed milestone marker picture, built on first use.
namespace MilestoneMark {
void reset();
}  // namespace MilestoneMark
