#pragma once

#include <QString>
#include <cstdint>

namespace kalvero {

// The ten buttons of the record navigator, by ordinal.
enum TZorvNavBtn : int {
    navbADD = 0,
    navbUPDATE = 1,
    navbEDIT = 2,
    navbCANCEL = 3,
    navbDELETE = 4,
    navbEXIT = 5,
    navbFIRST = 6,
    navbPREV = 7,
    navbNEXT = 8,
    navbLAST = 9
};
// A set of buttons: bit n stands for ordinal n.
using TZorvNavButtons = uint16_t;
constexpr TZorvNavButtons AllNavButtons = 1023;

// What the button dispatcher needs of a navigator: its status text. The navigator implements it, so the
// dispatcher does not depend on the navigator's widgets.
class TNavStatus {
public:
    virtual ~TNavStatus() = default;
    virtual void setText(const QString& text) = 0;
};

} // namespace kalvero
