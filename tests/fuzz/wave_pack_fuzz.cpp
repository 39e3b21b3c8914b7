// The online wave-set list and wavepack.txt readers on any bytes: every set
// taken has an id of the list's own rule, no field runs past its line, and a
// value of wavepack.txt is a piece of the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/wave_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const WavePack::Pack& set : WavePack::parseList(text)) {
        if (set.id.empty() || set.id.size() > 40) std::abort();
        for (char c : set.id)
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) std::abort();
        for (const std::string* f : {&set.name, &set.author, &set.stamp, &set.url})
            if (f->find('\n') != std::string::npos) std::abort();
        if (!WavePack::validOnlineId(set.id) || !WavePack::validLocalId(set.id)) std::abort();
    }
    for (const char* key : {"name", "author"}) {
        const std::string value = WavePack::field(text, key);
        if (value.find('\n') != std::string::npos) std::abort();
        if (!value.empty() && text.find(value) == std::string::npos) std::abort();
    }
    return 0;
}
