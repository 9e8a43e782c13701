/*
 * Hands the wide name to Qt as the desktop file name; a null pointer sets an empty one.
 */
#include "platform/DesktopEntry.h"

#include <QGuiApplication>
#include <QString>

void AfxSetDesktopEntryName(const wchar_t* lpszName)
{
    QGuiApplication::setDesktopFileName(lpszName != nullptr ? QString::fromWCharArray(lpszName)
                                                            : QString());
}
