// The C runtime's environment on Linux.
#include "test_support.h"

#include <cstdlib>

namespace TestSupport {

void setEnv(const char* name, const char* value, bool overwrite) {
    if (value)
        setenv(name, value, overwrite ? 1 : 0);
    else
        unsetenv(name);
}

}  // namespace TestSupport
