// korvanth_devdata <install-folder>: writes the development install folder
// (data/korvanth.pac, data/samples, data/music, data/wavepacks and the
// stand-in site's online wave set in site/wavesets), the HD pack and the two
// fan editions' folders.
// korvanth_devdata --icon <file>: writes the Windows executable's icon.
#include "devdata.h"
#include "tool_runner.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icon") {
        if (DevData::writeFile(argv[2], DevData::iconFile())) return 0;
        std::fprintf(stderr, "devdata: cannot write %s\n", argv[2]);
        return 1;
    }
    if (!DevData::outsideToolsAvailable()) return 1;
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
    // Two local wave packs, and an online set for the stand-in site to list
    // and serve (a tar, which the stand-in reads its wavepack.txt from).
    bool ok = DevData::makeDirs(data + "/wavepacks") && DevData::makeDirs(root + "/site/wavesets");
    for (int i = 0; i < DevData::wavePackCount(); ++i) {
        const DevData::WavePackFile w = DevData::wavePack(i);
        const std::string path = w.online ? root + "/site/wavesets/" + w.id + ".pac"
                                          : data + "/wavepacks/" + w.id + ".pac";
        if (!DevData::writeFile(
                path, w.online ? DevData::writeTar(w.entries) : DevData::writeKvz1(w.entries))) {
            std::fprintf(stderr, "devdata: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    ok = DevData::writeSamples(data) && ok;
    ok = DevData::writeVoices(data) && ok;
    ok = DevData::writeMusic(data) && ok;
    ok = DevData::writeManual(root) && ok;
    ok = ok && DevData::writeHdPack(root, pack) && DevData::writeFanEditions(root);
    ok = DevData::writeSiteNews(root) && ok;
    if (!ok) return 1;
    std::printf("devdata: %zu pack entries in %s\n", pack.size(), root.c_str());
    return 0;
}
