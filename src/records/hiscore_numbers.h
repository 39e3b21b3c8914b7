#pragma once
// The hall of fame's clock and number text, which the play field uses as
// well: the score popups and the HUD show numbers as the tables do, and the
// wave clocks run on the clock the tables' times are kept in.
#include <cstddef>
#include <cstdint>

namespace Hiscore {

int64_t fileTimeNow();  // 100-ns ticks since 1601-01-01 UTC
// "5.000.000". Writes at most `size` bytes, the terminator included; a
// buffer of kThousandsSize holds every value, INT64_MIN's sign included.
inline constexpr size_t kThousandsSize = 27;
void formatThousands(long long value, char* out, size_t size);

}  // namespace Hiscore
