#pragma once
// Loads everything that depends on the edition in force.
class Pac;

// False only when the picture table could not be loaded.
bool loadEdition(Pac& pack);
