// Stand-in wave packs: no pack is ever active, the edition's levels play.
#include "content/wave_pack.h"

namespace WavePack {

void choose(Pac& pack, const std::string& installDir, int kind, bool mayAsk) {
    (void)pack; (void)installDir; (void)kind; (void)mayAsk;
}
void leave(Pac& pack, const std::string& installDir) { (void)pack; (void)installDir; }
void noteSave(const std::string& saveFileName) { (void)saveFileName; }
void useForSave(Pac& pack, const std::string& installDir, const std::string& saveFileName) {
    (void)pack; (void)installDir; (void)saveFileName;
}

namespace {
std::string gActive;   // filled in by the wave-pack code
}  // namespace

std::string active() { return gActive; }
void setActive(const std::string& id) { gActive = id; }
std::string hiscoreFile() {
    std::string id = active();
    return id.empty() ? "korvanth_132.his" : "wavepack_" + id + ".his";
}

}  // namespace WavePack
