/*
 * Supplies the missing-install text that names the folder argument and KORVANTH_DIR.
 */
#include "app/install_folder.h"

namespace InstallFolder {

const char* missingMessage() {
    return "Could not find data/korvanth.pac.\n"
           "Pass the Korvanth install folder as argument or set KORVANTH_DIR.";
}

}  // namespace InstallFolder
