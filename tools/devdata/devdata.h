#pragma once
// The development data tool: builds a complete install folder from code
// alone, the same bytes on every run. Each part of the data lives in a file
// of its own and adds its entries to the pack or writes its loose files.
#include <cstdint>
#include <string>
#include <vector>

namespace Paint {
struct Canvas;
}

namespace DevData {

struct PackEntry {
    std::string name;  // as stored in the pack ('/' separates folders)
    std::vector<uint8_t> bytes;
};
using PackEntries = std::vector<PackEntry>;

// Pack writers (pack_writer.cpp): the compressed KVZ1 format and plain tar.
std::vector<uint8_t> writeKvz1(const PackEntries& entries);
std::vector<uint8_t> writeTar(const PackEntries& entries);
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool makeDirs(const std::string& path);

// Parts of the data. Each is deterministic.
void addPictures(PackEntries& pack);  // pictures.cpp: kGraphics, splashes, hit masks
void addFonts(PackEntries& pack);     // fonts.cpp: the font sheets
void addLevels(PackEntries& pack);    // levels.cpp: level files, attack patterns
void addShopPictures(
    PackEntries& pack);  // shop_pictures.cpp: item displays, secret screen and secrets
void addEndingPictures(PackEntries& pack);  // ending_pictures.cpp: the slideshow's pictures
void addPagePictures(PackEntries& pack);    // page_pictures.cpp: the help pages' person cards
// One picture painted alone by its pack name, at the resolution in force
// (the HD pack's pictures). False for a name the painter does not draw.
bool paintPicture(const std::string& file, Paint::Canvas& out);  // pictures.cpp
bool paintShopPicture(const std::string& file,
                      Paint::Canvas& out);  // shop_pictures.cpp: item displays, secrets
bool paintEndingPicture(const std::string& file, Paint::Canvas& out);  // ending_pictures.cpp
bool paintPagePicture(const std::string& file, Paint::Canvas& out);    // page_pictures.cpp
// Wave packs (levels.cpp): other campaigns over the same aliens. The local
// ones go to data/wavepacks, the online one to the stand-in site's folder.
struct WavePackFile {
    std::string id;
    bool online = false;
    PackEntries entries;
};
int wavePackCount();
WavePackFile wavePack(int which);
bool writeSamples(const std::string& dataDir);  // samples.cpp: data/samples
bool writeVoices(
    const std::string& dataDir);  // voices.cpp: data/samples/voices/<n>, data/hd/voices
// A fan edition's own voices and songs in its data folder, by its folder name
// (voices.cpp: samples/voices/3; music.cpp: music/<situation>.mus and .mp3).
bool writeEditionVoices(const std::string& dataDir, const std::string& folder);
bool writeEditionMusic(const std::string& dataDir, const std::string& folder);
bool writeMusic(const std::string& dataDir);  // music.cpp: data/music
bool writeManual(const std::string& root);    // manual_text.cpp: the user manual beside data/
std::string manualText();                     // its text, keys named from the settings' defaults
// The editions (editions.cpp): data/korvanth-hd.pac with its loose sounds,
// and the fan editions' folders beside data/ (after the base music and voices).
void addHdFonts(PackEntries& pack);  // fonts.cpp: the four font sheets at twice the size
bool writeHdSamples(const std::string& dataDir);  // samples.cpp: data/hd/samples
// The HD pack paints every picture of the base pack again, by its name.
bool writeHdPack(const std::string& root, const PackEntries& base);
bool writeFanEditions(const std::string& root);
bool writeSiteNews(const std::string& root);  // site_news.cpp: site/news.txt for the stand-in site
std::vector<uint8_t> iconFile();              // icon.cpp: the Windows executable's icon

}  // namespace DevData
