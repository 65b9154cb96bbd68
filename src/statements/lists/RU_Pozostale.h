#pragma once

namespace kalvero::statements {

// The item structure, the production orders and the documents along delivery routes.
void RegisterOtherLists();

} // namespace kalvero::statements
