// The news text that the local stand-in of the game's web site serves to the
// play command: four items and a link, in the reply format the game reads.
#include "devdata.h"

#include <string>

namespace DevData {

namespace {

const char* const kNews =
    "NEWS1:001 WELCOME TO KORVANTH 1.35 - THE NATIVE VERSION IS HERE\n"
    "NEWS2:002 NEW WAVE PACKS CAN BE FETCHED FROM THE WAVE PACK MENU\n"
    "NEWS3:003 THE ONLINE HALL OF FAME IS OPEN - CLIMB THE TABLES!\n"
    "NEWS4:004 CHALLENGE A FRIEND IN A NETWORK DUEL - CLICK FOR MORE\n"
    "LINK1:https://korvanth.invalid/news.php?item=4\n";

}  // namespace

bool writeSiteNews(const std::string& root) {
    const std::string dir = root + "/site";
    if (!makeDirs(dir)) return false;
    const std::string text = kNews;
    return writeFile(dir + "/news.txt", std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace DevData
