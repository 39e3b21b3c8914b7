// The news reply and the JSON value scanner on any bytes. The first bytes
// choose the scanner's key and range; the whole input is also read as a
// news reply, whose items and link must stay within what the rules allow.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/news.h"
#include "online/text_tools.h"

namespace {

bool endsNothing(const std::string& value) {
    for (char c : value)
        if (c == '\n' || c == '\0' || uint8_t(c) == 0xA4) return false;
    return true;
}

void readReply(const std::string& body) {
    const News::Reply r = News::read(body);
    for (const News::Item& item : r.items) {
        // Each of the three characters counts by its code minus '0', digit or not.
        if (item.number < (CHAR_MIN - '0') * 111 || item.number > (CHAR_MAX - '0') * 111)
            std::abort();
        if (!item.found && (item.number != 0 || !item.text.empty())) std::abort();
        if (item.text.size() > body.size() || !endsNothing(item.text)) std::abort();
    }
    if (r.link.text.size() > body.size() || !endsNothing(r.link.text)) std::abort();
    if (News::linkOpens(r.link.text) && r.link.text.compare(0, 8, "https://") != 0) std::abort();
    // The history step takes any numbers, and any counts a settings file holds.
    int32_t number[News::kSlots], seen[News::kSlots], shown[News::kSlots], found[News::kSlots];
    for (int i = 0; i < News::kSlots; ++i) {
        number[i] = r.items[i].number;
        seen[i] = int32_t(body.size() > size_t(i) ? uint8_t(body[i]) % 3 : 0);
        shown[i] = body.size() > size_t(4 + i) && uint8_t(body[4 + i]) > 0x80 ? INT32_MAX : 0;
        found[i] = -1;
    }
    News::meetItems(number, seen, shown, found);
    // An item the history passes over ("00/") is left as it was given.
    for (int i = 0; i < News::kSlots; ++i)
        if (number[i] == News::kSkip ? found[i] != -1 : found[i] < 0) std::abort();
}

void scan(const uint8_t* data, size_t size) {
    if (size < 3) return;
    const size_t keyLen = data[0] % 12;
    if (size < 3 + keyLen) return;
    const std::string key(reinterpret_cast<const char*>(data + 3), keyLen);
    const std::string text(reinterpret_cast<const char*>(data + 3 + keyLen), size - 3 - keyLen);
    const uint64_t from = data[1] % (text.size() + 2);
    const uint64_t to = data[2] % (text.size() + 2);
    const std::string value = TextTools::jsonValue(text, key.c_str(), from, to);
    if (value.size() > text.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readReply(std::string(reinterpret_cast<const char*>(data), size));
    scan(data, size);
    return 0;
}
