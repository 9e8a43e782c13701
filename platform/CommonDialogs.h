#pragma once
// The message box and the colour dialog. Every modal box, dialogs run with DoModal included,
// asks the answerer that tests install first (platform/Internal.h).

#include "platform/Resource.h"
#include "platform/Types.h"

class CWnd;

// Message-box types: buttons, icon and modality, or-ed together.
enum : UINT
{
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_ICONERROR = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_TASKMODAL = 0x2000,
};

// Shows a message box with the application name as its caption and returns the button
// chosen (IDOK, IDCANCEL); closing it with Escape counts as Cancel (as OK for MB_OK).
int AfxMessageBox(const wchar_t* lpszText, UINT nType = MB_OK);

// The platform's colour chooser; it takes no flags and, as every box, belongs to the modal
// window in front. DoModal returns IDOK when a colour was chosen; GetColor then gives it. A
// chooser that cannot be shown ends with IDCANCEL.
class CColorDialog
{
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD /*dwFlags*/ = 0,
                          CWnd* /*pParentWnd*/ = nullptr)
        : m_color(clrInit)
    {
    }

    INT_PTR DoModal();
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color;
};
