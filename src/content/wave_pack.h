#pragma once
// Wave packs: level sets laid over the edition's levels.
#include <string>

class Pac;

namespace WavePack {

void choose(Pac& pack, const std::string& installDir, int kind, bool mayAsk);
void leave(Pac& pack, const std::string& installDir);
void noteSave(const std::string& saveFileName);
void useForSave(Pac& pack, const std::string& installDir, const std::string& saveFileName);
std::string active();         // the id of the pack in force, empty for none
void setActive(const std::string& id);   // the stand-in's pack in force (tests)
std::string hiscoreFile();    // the hall-of-fame file of the pack in force

}  // namespace WavePack
