#pragma once

namespace kalvero::statements {

// The item structure and the documents along delivery routes.
void RegisterOtherLists();

} // namespace kalvero::statements
