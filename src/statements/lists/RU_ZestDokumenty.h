#pragma once

namespace kalvero::statements {

// The lists of stock documents that differ only in data: general, detailed, detailed with the client's name, by
// user and by vehicle.
void RegisterDocumentLists();

} // namespace kalvero::statements
