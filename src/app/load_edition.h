#pragma once
// Loads everything that depends on the edition in force.
class Pac;

// False only when the picture table could not be loaded.
bool LoadEdition(Pac& pack);

// Frees what the edition holds (pictures, samples, the level buffer) and
// stops its sounds, before another edition loads or a test ends.
void ReleaseEdition();
