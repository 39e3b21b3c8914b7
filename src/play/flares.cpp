// Flares.
#include "play/flares.h"

namespace Flares {
Flare flares[kCount];
}  // namespace Flares

void SpawnFlare(Graphic*, int, int, float, float, float, float, int, int, int, int, int, float,
                float, int, float, int, const int*, int*, uint8_t) { }
void ClearFlares() { }
void UpdateFlares() { }
void DrawFlares() { }
