#include "app/load_edition.h"

bool loadEdition(Pac& pack) { (void)pack; return true; }
