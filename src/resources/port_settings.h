#pragma once
// The port's own settings, which have no place in the older game's block:
// window size, mouse steering, currency sign, debug mode and the performance
// preset, kept in the text file "port.cfg" of the edition's data folder.
#include <string>

namespace PortSettings {

struct Size {
    int width;
    int height;
    const char* fileLabel;
    const char* displayLabel;
};
inline constexpr Size kSizes[4] = {
    {800, 600, "800x600", "800X600"},
    {960, 720, "960x720", "960X720"},
    {1024, 768, "1024x768", "1024X768"},
    {1200, 900, "1200x900", "1200X900"},
};

void load();  // keeps every value when the file is unreadable
void save();
void parse(const std::string& text);  // what load does with the file's text
std::string text();                   // the file as save writes it

void applyDisplay();
int display();
const char* displayName();
void toggleDisplay();
bool mouseControl();
void toggleMouse();
const char* money();  // "$", or the byte 0x80 the fonts draw as the euro
void toggleMoney();
bool debugMode();
void setDebugMode(bool on);
const std::string& presetName();
void setPreset(const std::string& name, bool clearBullets);
bool clearBullets();

}  // namespace PortSettings
