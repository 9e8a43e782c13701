/*
 * Gives tests an OpenGL compatibility context on a hidden window and reads its back buffer back as
 * an image. The constructor builds the window surface, the context and a test device context for
 * the window, then makes the context current through the platform's wglMakeCurrent; the object is
 * valid only when both steps succeed. UsePixelProjection sets pixel coordinates for drawing, and
 * ReadPixels finishes the drawing and turns the bottom-up GL rows into a top-down image.
 */
#include "tests/support/OffscreenGL.h"

#include "platform/GLContext.h"
#include "platform/gl.h"
#include "platform/testing/Testing.h"

#include <QImage>
#include <QOpenGLContext>
#include <QWindow>

#include <algorithm>
#include <vector>

QSurfaceFormat CompatibilityFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(32);
    return format;
}

// m_pDC is built from m_pWindow.get(), so m_pWindow must be declared before m_pDC for the pointer
// to exist at that point.
OffscreenGL::OffscreenGL(int width, int height)
    : m_width(width), m_height(height), m_pWindow(std::make_unique<QWindow>()),
      m_pContext(std::make_unique<QOpenGLContext>()),
      m_pDC(std::make_unique<CTestWindowDC>(m_pWindow.get()))
{
    const QSurfaceFormat format = CompatibilityFormat();
    m_pWindow->setSurfaceType(QSurface::OpenGLSurface);
    m_pWindow->setFormat(format);
    m_pWindow->resize(width, height);
    m_pWindow->create();
    m_pContext->setFormat(format);
    // && skips MakeCurrent when the context could not be created.
    m_bValid = m_pContext->create() && MakeCurrent();
}

OffscreenGL::~OffscreenGL()
{
    DoneCurrent();
}

// Through the platform, as the view does, so that the labels find the device context.
bool OffscreenGL::MakeCurrent()
{
    return m_pContext->isValid() && wglMakeCurrent(m_pDC.get(), m_pContext.get()) == TRUE;
}

void OffscreenGL::DoneCurrent()
{
    // Only releases when this context is current, so destroying one OffscreenGL leaves another's
    // context bound.
    if (QOpenGLContext::currentContext() == m_pContext.get())
        wglMakeCurrent(nullptr, nullptr);
}

QSurfaceFormat OffscreenGL::Format() const
{
    return m_pContext->format();
}

void OffscreenGL::UsePixelProjection()
{
    glViewport(0, 0, m_width, m_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Maps x 0..width and y 0..height onto the viewport, so one unit is one pixel with y up.
    glOrtho(0.0, m_width, 0.0, m_height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

QImage OffscreenGL::ReadPixels()
{
    glFinish();
    std::vector<unsigned char> rgb(static_cast<std::size_t>(m_width) * m_height * 3);
    // Rows of width × 3 bytes with no padding; with the default alignment of 4 a width of 5 would
    // give 15-byte rows padded to 16 and shift every later row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    QImage image(m_width, m_height, QImage::Format_RGB888);
    // Image row y takes GL row height - 1 - y; at height 64 image row 0 is GL row 63.
    for (int y = 0; y < m_height; ++y) // GL rows run bottom-up
        std::copy_n(rgb.data() + static_cast<std::size_t>(m_height - 1 - y) * m_width * 3,
                    m_width * 3, image.scanLine(y));
    return image;
}
