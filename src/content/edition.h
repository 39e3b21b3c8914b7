#pragma once
// Editions: the base edition, the HD pack and the two fan editions.
#include <string>

class Pac;

namespace Edition {

// Kinds of edition; the base edition is 0.
inline constexpr int kPrael = 0;
inline constexpr int kHd = 1;
inline constexpr int kOstrel = 2;
inline constexpr int kQuessa = 3;

// The folder with the sub-folder of the edition in force appended
// ("" for the base edition).
std::string dataDir(const std::string& folder);

// The kind asked for by KORVANTH_EDITION and the command line, -1 for none.
int requested(int argc, char** argv);
// Installs an edition (-1: let the player choose); returns the kind in force.
int choose(Pac& pack, const std::string& installDir, int kind);
bool switchAsked();           // also clears the request
void askSwitch();
void backToPrael(Pac& pack, const std::string& installDir);
std::string modFile(const std::string& relativePath);
int current();                // the kind in force
// Another edition can be chosen from the title's QUIT menu. A stand-in until
// the editions are found on disk: false unless set (tests set both forms).
bool canChooseAgain();
void setCanChooseAgain(bool can);

}  // namespace Edition
