#pragma once
// Icons, cursors and bitmaps from the resource table.

#include "platform/Types.h"

class QCursor;
class QIcon;
class QPixmap;

using HICON = const struct IconHandle*;
using HCURSOR = HICON;

// nullptr when the resource does not exist. Handles stay valid for the life of the process
// (they are shared, like the desktop's resource icons).
HICON AfxLoadIcon(UINT nID);
HCURSOR AfxLoadCursor(UINT nID);

// What a handle stands for, for the platform's own widgets.
const QIcon& IconOf(HICON hIcon); // all sizes of the icon
const QCursor& CursorOf(HCURSOR hCursor);
QPixmap AfxLoadBitmap(UINT nID); // a null pixmap when missing
