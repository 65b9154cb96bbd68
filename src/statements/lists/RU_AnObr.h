#pragma once

namespace kalvero::statements {

// The turnover analyses of items with clients: grouped by client then item, or by item then client.
void RegisterTurnoverAnalyses();

} // namespace kalvero::statements
