#include "app/install_folder.h"

namespace InstallFolder {

// Explorer runs a program straight out of a zip from a temporary folder that
// holds that one file: the install is still inside the zip.
const char* missingMessage() {
    return "Could not find data/korvanth.pac.\n"
           "Unpack the whole Korvanth zip first (Extract All), then start korvanth.exe\n"
           "in the Korvanth folder it makes.\n"
           "Or pass the Korvanth install folder as argument or set KORVANTH_DIR.";
}

}  // namespace InstallFolder
