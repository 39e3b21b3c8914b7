// The C runtime's environment on Windows: _putenv_s changes the runtime's
// copy (which getenv reads) and the process's own; an empty value removes.
#include "test_support.h"

#include <cstdlib>

namespace TestSupport {

void setEnv(const char* name, const char* value, bool overwrite) {
    if (value && !overwrite && std::getenv(name)) return;
    _putenv_s(name, value ? value : "");
}

}  // namespace TestSupport
