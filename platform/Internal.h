#pragma once
// What the platform's own sources share beyond the public headers, and tests reach through
// platform/testing/Testing.h: what a window or a handle stands for in Qt's terms, the
// message-map and resource lookups, whether a frame shows, the dialog-unit mapping, the seam
// that answers modal boxes, and the region kinds. No module above the platform includes it.

#include "platform/Types.h"

#include <cstddef>
#include <functional>

class CDialog;
class CWnd;
class QCursor;
class QFont;
class QIcon;
class QPixmap;
class QWidget;
class QWindow;
struct DialogBaseUnits;
struct DialogTemplate;
struct ImageResource;
struct MenuTemplate;
struct ResourceTable;
enum class ImageKind;
struct Message;
struct MessageMap;
struct MessageMapEntry;

// The widget a window object wraps, and the native window its device contexts draw into;
// nullptr for no window, before it is created or bound, and after it is destroyed.
QWidget* WidgetOf(const CWnd* pWnd);
QWindow* SurfaceOf(const CWnd* pWnd);
// The first entry of `map` or its bases that matches `msg`, or nullptr.
const MessageMapEntry* FindMessageEntry(const MessageMap* map, const Message& msg);

// The application's name: the application object's, or else the executable's base name.
const wchar_t* AfxGetAppName();

// The resource table and its entries by id (platform/Resource.h); nullptr when missing.
const ResourceTable* AfxGetResourceTable();
const DialogTemplate* AfxFindDialogTemplate(UINT nID);
const MenuTemplate* AfxFindMenuTemplate(UINT nID);
const ImageResource* AfxFindImage(UINT nID, ImageKind kind); // the first of that kind

// What a handle stands for.
const QIcon& IconOf(HICON hIcon); // all sizes of the icon
const QCursor& CursorOf(HCURSOR hCursor);
QPixmap AfxLoadBitmap(UINT nID); // a null pixmap when missing
// The native surface behind a device context; nullptr for one without.
QWindow* WindowFromDC(HDC hdc);
// Whether a frame swapped on window shows: it is exposed, or it is a visible native child of an
// exposed top-level window (natively on Wayland a child hears of its exposure only with its
// top-level's configuration, and not when the top-level is shown again after a late frame).
bool IsFrameShown(const QWindow* window);

// Dialog units to pixels for a font (the base units: mean width of the 52 Latin letters and
// the font's height): x * width / 4, y * height / 8, rounded to the nearest pixel. The
// position and the size are mapped each on its own, as controls are placed.
DialogBaseUnits GetDialogBaseUnits(const QFont& font);
CRect MapDialogRect(const DialogBaseUnits& units, const CRect& dialogUnits);
// The font that stands in for a template's: the desktop's default sans-serif at its size.
QFont DialogFont(const DialogTemplate& tmpl);

// What a modal box about to be shown is.
enum class ModalKind
{
    MessageBox,  // text, caption, type
    ColorDialog, // initialColor; the answer sets chosenColor
    Dialog,      // templateId, caption; pDialog is the live dialog, initialised and shown
};

struct ModalRequest
{
    ModalKind kind = ModalKind::MessageBox;
    CString text;
    CString caption;
    UINT type = 0;
    COLORREF initialColor = 0;
    COLORREF chosenColor = 0; // set by the answerer for a colour dialog it answers IDOK
    UINT templateId = 0;
    CDialog* pDialog = nullptr;
};

// Returning kRunModal lets the real box run; any other value is the box's result.
constexpr int kRunModal = -0x7FFF;
// What tests install to answer modal boxes (platform/testing/Testing.h).
using ModalAnswer = std::function<int(ModalRequest&)>;
// Asks the answerer, if there is one; kRunModal when there is none.
int AfxAnswerModal(ModalRequest& request);

// The allocator of AfxAllocProfileName, which tests replace (platform/testing/Testing.h).
using ProfileAllocator = std::function<void*(std::size_t nBytes)>;

// The kinds of region CRgn::CombineRgn answers.
enum : int
{
    RGN_ERROR = 0,
    NULLREGION = 1,
    SIMPLEREGION = 2,
    COMPLEXREGION = 3,
};
