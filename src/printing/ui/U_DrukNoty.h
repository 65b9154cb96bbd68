#pragma once

namespace kalvero {

// Previews the printout of a correcting note just issued (its ID in the report parameter "IDNoty"), without the
// parameter window: the note dialog closes after it. Refused while another print or preview runs.
void PokazWydrukNoty(int idNoty);

} // namespace kalvero
