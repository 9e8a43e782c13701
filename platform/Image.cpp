#include "platform/Image.h"

#include "platform/Internal.h"
#include "platform/Resource.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <map>
#include <utility>

// What an HICON or HCURSOR points at; the two types are one.
struct IconHandle
{
    QIcon icon;
    QCursor cursor;
};

namespace
{
// Pixmaps need the GUI application; without one every load reports a missing resource.
bool CanMakePixmaps()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

// The handle of that kind and id, made by make() on first use; a failed load is not kept.
// Callers keep handles in members and static objects, so the cache is never torn down.
template <class Make> IconHandle* Cached(ImageKind kind, UINT nID, Make make)
{
    static auto* cache = new std::map<std::pair<ImageKind, UINT>, IconHandle*>;
    if (auto it = cache->find({kind, nID}); it != cache->end())
        return it->second;
    IconHandle* handle = CanMakePixmaps() ? make() : nullptr;
    if (handle != nullptr)
        cache->emplace(std::make_pair(kind, nID), handle);
    return handle;
}

// The picture of one table entry, or a null image when its data does not decode to the
// size the entry states.
QImage DecodeImage(const ImageResource& image)
{
    if (image.xpm == nullptr)
        return QImage();
    QImage decoded(image.xpm);
    if (decoded.isNull() || decoded.width() != image.width || decoded.height() != image.height)
        return QImage();
    return decoded;
}
} // namespace

HICON AfxLoadIcon(UINT nID)
{
    return Cached(ImageKind::Icon, nID,
                  [nID]() -> IconHandle*
                  {
                      // Every size of the icon, each an entry of the icon's id.
                      const ResourceTable* table = AfxGetResourceTable();
                      QIcon icon;
                      for (std::size_t i = 0; table != nullptr && i < table->imageCount; ++i)
                      {
                          const ImageResource& image = table->images[i];
                          if (image.id != nID || image.kind != ImageKind::Icon)
                              continue;
                          const QImage decoded = DecodeImage(image);
                          if (!decoded.isNull())
                              icon.addPixmap(QPixmap::fromImage(decoded));
                      }
                      return icon.isNull() ? nullptr : new IconHandle{icon, QCursor()};
                  });
}

HCURSOR AfxLoadCursor(UINT nID)
{
    return Cached(ImageKind::Cursor, nID,
                  [nID]() -> IconHandle*
                  {
                      const ImageResource* image = AfxFindImage(nID, ImageKind::Cursor);
                      const QImage decoded = image != nullptr ? DecodeImage(*image) : QImage();
                      if (decoded.isNull())
                          return nullptr;
                      // A hot spot outside the picture would make Qt pick the centre; keep it
                      // on the edge.
                      const int hotX = std::clamp(image->hotX, 0, decoded.width() - 1);
                      const int hotY = std::clamp(image->hotY, 0, decoded.height() - 1);
                      const QPixmap pixmap = QPixmap::fromImage(decoded);
                      return new IconHandle{QIcon(pixmap), QCursor(pixmap, hotX, hotY)};
                  });
}

const QIcon& IconOf(HICON hIcon)
{
    static const QIcon none;
    return hIcon != nullptr ? hIcon->icon : none;
}

const QCursor& CursorOf(HCURSOR hCursor)
{
    // No cursor of ours: the ordinary arrow.
    static const QCursor arrow(Qt::ArrowCursor);
    return hCursor != nullptr ? hCursor->cursor : arrow;
}

QPixmap AfxLoadBitmap(UINT nID)
{
    const ImageResource* image = AfxFindImage(nID, ImageKind::Bitmap);
    if (image == nullptr || !CanMakePixmaps())
        return QPixmap();
    return QPixmap::fromImage(DecodeImage(*image));
}
