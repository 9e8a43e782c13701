#pragma once
// Icons and cursors from the resource table.

#include "platform/Types.h"

// nullptr when the resource does not exist. Handles stay valid for the life of the process
// (they are shared, like the desktop's resource icons).
HICON AfxLoadIcon(UINT nID);
HCURSOR AfxLoadCursor(UINT nID);
