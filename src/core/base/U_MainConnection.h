#pragma once

#include "U_MyDB.h"

namespace kalvero {

// The session's connection, the one every window's dataset and typed call goes through.
inline DbConnection& MainConnection() {
    return MyDB->AdoConn1();
}

} // namespace kalvero
