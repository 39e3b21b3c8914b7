// korvanth_devdata <install-folder>: writes the development install folder
// (data/korvanth.pac, data/samples, data/music).
#include "devdata.h"

#include <cstdio>

int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : "gamedata";
    const std::string data = root + "/data";
    if (!DevData::makeDirs(data)) {
        std::fprintf(stderr, "devdata: cannot create %s\n", data.c_str());
        return 1;
    }
    DevData::PackEntries pack;
    DevData::addEndingPictures(pack);
    DevData::addPictures(pack);
    DevData::addFonts(pack);
    DevData::addLevels(pack);
    DevData::addShopPictures(pack);
    DevData::addPagePictures(pack);
    if (!DevData::writeFile(data + "/korvanth.pac", DevData::writeKvz1(pack))) {
        std::fprintf(stderr, "devdata: cannot write %s/korvanth.pac\n", data.c_str());
        return 1;
    }
    bool ok = DevData::writeSamples(data);
    ok = DevData::writeVoices(data) && ok;
    ok = DevData::writeMusic(data) && ok;
    ok = DevData::writeManual(root) && ok;
    if (!ok) return 1;
    std::printf("devdata: %zu pack entries in %s\n", pack.size(), root.c_str());
    return 0;
}
