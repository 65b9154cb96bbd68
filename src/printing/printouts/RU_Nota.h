#pragma once

namespace kalvero {

// The printout of a correcting note: two identical copies on a page, the second below a cut line.
void RegisterNotePrintouts();

} // namespace kalvero
