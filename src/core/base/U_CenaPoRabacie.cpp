#include "U_CenaPoRabacie.h"

#include <limits>

namespace kalvero {

Currency CenaPoRabacie(Currency cena, Currency rabat) {
    using i128 = __int128;
    // cena × (100 − rabat) / 100 in ten-thousandths, to the grosz (100 ten-thousandths) in one division, half away
    // from zero.
    const i128 full = i128(100) * Currency::Scale;
    i128 num = i128(cena.raw()) * (full - rabat.raw());
    const i128 den = full * 100;
    const bool minus = num < 0;
    if (minus)
        num = -num;
    i128 q = num / den;
    if (2 * (num % den) >= den)
        ++q;
    const i128 raw = (minus ? -q : q) * 100;
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
        throw ERangeError("Przekroczono dopuszczalny zakres");
    return Currency::fromRaw(static_cast<int64_t>(raw));
}

} // namespace kalvero
