#include "platform/GLContext.h"

#include "platform/Internal.h"
#include "platform/gl.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWindow>

#include <algorithm>

namespace
{
// The one format a window offers: every descriptor that can be served is served by it.
constexpr int kWindowFormat = 1;

// What wglMakeCurrent made current last: the device context counts while its context does.
HDC g_hCurrentDC = nullptr;
HGLRC g_hCurrentRC = nullptr;

// Whether the window has been given its pixel format: SetPixelFormat is the only one that
// asks a window for an OpenGL surface format, and the window keeps it for life.
bool HasFormat(const QWindow* window)
{
    return window != nullptr &&
           window->requestedFormat().renderableType() == QSurfaceFormat::OpenGL;
}

// The window of hdc when it has its format, else nullptr.
QWindow* FormattedWindow(HDC hdc)
{
    QWindow* window = WindowFromDC(hdc);
    return HasFormat(window) ? window : nullptr;
}

QSurfaceFormat ToSurfaceFormat(const PIXELFORMATDESCRIPTOR& pfd)
{
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    // Without the deprecated functions Qt hands out a core profile, where every
    // fixed-function call silently draws nothing.
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setOption(QSurfaceFormat::DeprecatedFunctions);
    f.setSwapBehavior((pfd.dwFlags & PFD_DOUBLEBUFFER) != 0 ? QSurfaceFormat::DoubleBuffer
                                                            : QSurfaceFormat::SingleBuffer);
    const int channel = pfd.cColorBits / 3;
    f.setRedBufferSize(channel);
    f.setGreenBufferSize(channel);
    f.setBlueBufferSize(channel);
    f.setAlphaBufferSize(pfd.cAlphaBits);
    f.setDepthBufferSize(pfd.cDepthBits);
    f.setStencilBufferSize(pfd.cStencilBits);
    return f;
}

// A surface asked for without alpha can get an alpha channel all the same (natively on Wayland Qt
// asks for one for its window decorations), and the compositor then blends with what lies behind
// the window whatever alpha the frame left. The channel alone is filled opaque before the frame
// goes out, so the window shows the colours drawn, as a surface without alpha shows them.
void MakeAlphaOpaque()
{
    GLboolean mask[4] = {};
    GLfloat clear[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

} // namespace

bool IsFrameShown(const QWindow* window)
{
    if (window == nullptr || !window->isVisible())
        return false;
    if (window->isExposed())
        return true;
    const QWindow* top = window;
    while (top->parent() != nullptr)
        top = top->parent();
    return top != window && top->isExposed();
}

int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* ppfd)
{
    if (WindowFromDC(hdc) == nullptr || ppfd == nullptr)
        return 0;
    constexpr DWORD required = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    if ((ppfd->dwFlags & required) != required || ppfd->iPixelType != PFD_TYPE_RGBA ||
        ppfd->iLayerType != PFD_MAIN_PLANE)
        return 0;
    return kWindowFormat;
}

BOOL SetPixelFormat(HDC hdc, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd)
{
    // ChoosePixelFormat turns down a missing window or descriptor as well.
    QWindow* window = WindowFromDC(hdc);
    if (iPixelFormat != kWindowFormat || ChoosePixelFormat(hdc, ppfd) != kWindowFormat ||
        HasFormat(window))
        return FALSE;
    // The format counts from the window's creation on; a window created already is
    // created again with it.
    window->setFormat(ToSurfaceFormat(*ppfd));
    if (window->handle() != nullptr)
    {
        window->destroy();
        window->create();
    }
    return TRUE;
}

BOOL DescribePixelFormat(HDC hdc, PIXELFORMATDESCRIPTOR* ppfd)
{
    QWindow* window = FormattedWindow(hdc);
    if (window == nullptr || ppfd == nullptr)
        return FALSE;
    QSurfaceFormat f = window->handle() != nullptr ? window->format() : window->requestedFormat();
    if (QOpenGLContext* current = QOpenGLContext::currentContext();
        current != nullptr && current->surface() == window)
        f = current->format();
    PIXELFORMATDESCRIPTOR pfd;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    if (f.swapBehavior() != QSurfaceFormat::SingleBuffer)
        pfd.dwFlags |= PFD_DOUBLEBUFFER;
    // Qt reports a size it does not know as -1.
    const auto bits = [](int n) { return static_cast<BYTE>(std::max(0, n)); };
    pfd.cColorBits = bits(f.redBufferSize() + f.greenBufferSize() + f.blueBufferSize());
    pfd.cAlphaBits = bits(f.alphaBufferSize());
    pfd.cDepthBits = bits(f.depthBufferSize());
    pfd.cStencilBits = bits(f.stencilBufferSize());
    *ppfd = pfd;
    return TRUE;
}

HGLRC wglCreateContext(HDC hdc)
{
    QWindow* window = FormattedWindow(hdc);
    if (window == nullptr)
        return nullptr;
    auto* context = new QOpenGLContext;
    context->setFormat(window->requestedFormat());
    context->setScreen(window->screen());
    if (!context->create())
    {
        delete context;
        return nullptr;
    }
    return context;
}

BOOL wglMakeCurrent(HDC hdc, HGLRC hglrc)
{
    if (hglrc == nullptr)
    {
        if (QOpenGLContext* current = QOpenGLContext::currentContext())
            current->doneCurrent();
        g_hCurrentDC = nullptr;
        g_hCurrentRC = nullptr;
        return hdc == nullptr ? TRUE : FALSE;
    }
    QWindow* window = FormattedWindow(hdc);
    if (window == nullptr)
        return FALSE;
    // A context needs the window's surface, which exists once the window is created; a
    // window not yet shown is created here, hidden, and shown later by its container.
    if (window->handle() == nullptr)
        window->create();
    if (!hglrc->makeCurrent(window))
        return FALSE;
    g_hCurrentDC = hdc;
    g_hCurrentRC = hglrc;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC hglrc)
{
    if (hglrc == nullptr)
        return FALSE;
    if (QOpenGLContext::currentContext() == hglrc)
        hglrc->doneCurrent();
    if (g_hCurrentRC == hglrc)
    {
        g_hCurrentDC = nullptr;
        g_hCurrentRC = nullptr;
    }
    delete hglrc;
    return TRUE;
}

HDC wglGetCurrentDC()
{
    QOpenGLContext* current = QOpenGLContext::currentContext();
    return current != nullptr && current == g_hCurrentRC ? g_hCurrentDC : nullptr;
}

BOOL SwapBuffers(HDC hdc)
{
    QWindow* window = WindowFromDC(hdc);
    if (window == nullptr)
        return FALSE;
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (current == nullptr || current->surface() != window)
        return FALSE;
    if (!IsFrameShown(window))
        return TRUE;
    if (window->requestedFormat().alphaBufferSize() <= 0 && current->format().alphaBufferSize() > 0)
        MakeAlphaOpaque();
    current->swapBuffers(window);
    return TRUE;
}
