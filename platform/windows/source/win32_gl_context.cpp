// Windows GL context on WGL.
//
// A window's pixel format can be set only once, and the function that picks a multisampled one
// (wglChoosePixelFormatARB) is only reachable through a current context. So a hidden 1 x 1 window
// of its own class gets a plain format and a context first; with that current the function is
// looked up (and the driver's name read, for the software-rasteriser rule below), and the window
// is destroyed. The real window then gets 4 samples a pixel, or the plain format when the driver
// has no such format.
//
// A software rasteriser resolves a 4-sample surface on the processor every frame, which costs more
// than drawing the frame itself, so there the plain format is chosen on purpose. BRIGHTLOOM_MSAA=0
// or 4 overrides the choice either way.
//
// Vertical sync and the desktop compositor: in a composited window the compositor presents, and a
// swap interval of 1 would wait for a second vertical blank on top of it. So while composition is
// on and the window is not fullscreen, an interval asked for is handed to the driver as 0 and each
// swap waits for the compositor instead (DwmFlush). The choice is made again whenever composition
// is switched on or off and whenever the window enters or leaves fullscreen. The compositor library
// is loaded at run time: systems without it just use the driver's interval.
//
// Entry points: wglGetProcAddress knows the driver's functions beyond OpenGL 1.1; the 1.1 ones
// are exported by opengl32.dll itself, and some drivers answer them with null or a small marker.
#include "platform/platform.h"
#include "renderer/opengl2/opengl2_factory.h"
#include "renderer/renderer_selection.h"
#include "win32_system.h"
#include "win32_window.h"

#include <GL/gl.h>
#include <GL/wglext.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Orv::Platform
{

namespace
{
constexpr wchar_t kTempWindowClass[] = L"ORVOPENGLWINDOW2";
constexpr int kIconResource = 104;

void Report(const char* message)
{
    std::string line = "    > ";
    line += message;
    line += "\n";
    DebugOutput(line.c_str());
}

void ReportWithSystemError(const char* message)
{
    char text[128];
    snprintf(text, sizeof(text), "%s: %lu", message, static_cast<unsigned long>(GetLastError()));
    Report(text);
}

template <typename Function> Function Lookup(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

//-----------------------------------------------------------------------------
// The compositor
//-----------------------------------------------------------------------------

struct Compositor
{
    using IsEnabled = HRESULT(WINAPI*)(BOOL*);
    using Flush = HRESULT(WINAPI*)();
    IsEnabled isEnabled = nullptr;
    Flush flush = nullptr;

    bool IsOn() const
    {
        BOOL enabled = FALSE;
        return isEnabled && SUCCEEDED(isEnabled(&enabled)) && enabled;
    }
};

const Compositor& GetCompositor()
{
    static const Compositor compositor = []
    {
        Compositor found;
        if (HMODULE library = LoadLibraryW(L"Dwmapi.dll"))
        {
            found.isEnabled = Lookup<Compositor::IsEnabled>(library, "DwmIsCompositionEnabled");
            found.flush = Lookup<Compositor::Flush>(library, "DwmFlush");
        }
        return found;
    }();
    return compositor;
}

bool g_bIntervalAsked = false;
int g_iIntervalAsked = 0;
bool g_bWaitForCompositor = false;

//-----------------------------------------------------------------------------
// Pixel formats
//-----------------------------------------------------------------------------

PIXELFORMATDESCRIPTOR PlainFormat()
{
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof(format);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SUPPORT_COMPOSITION;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cAlphaBits = 8;
    format.cDepthBits = 24;
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}

bool IsSoftwareRasteriser(const std::string& renderer)
{
    for (const char* mark : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "GDI Generic"})
        if (renderer.find(mark) != std::string::npos) return true;
    return false;
}

// What the temporary context found out.
struct Probe
{
    PFNWGLCHOOSEPIXELFORMATARBPROC choosePixelFormat = nullptr;
    std::string rendererName;
};

bool RegisterTempWindowClass()
{
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kIconResource));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kTempWindowClass;
    registered = RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return registered;
}

// Steps on the temporary window; false with a report when one fails.
bool ProbeWithTempContext(Probe& probe)
{
    if (!RegisterTempWindowClass())
    {
        Report("Failed to create temp window");
        return false;
    }
    HWND window = CreateWindowExW(0, kTempWindowClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window)
    {
        Report("Failed to create temp window");
        return false;
    }
    bool ok = false;
    HDC dc = GetDC(window);
    HGLRC context = nullptr;
    PIXELFORMATDESCRIPTOR format = PlainFormat();
    int index = dc ? ChoosePixelFormat(dc, &format) : 0;
    if (!dc)
        Report("Failed to get temp DC");
    else if (index == 0)
        Report("Temp choose Format Failed");
    else if (!SetPixelFormat(dc, index, &format))
        ReportWithSystemError("Temp set Pixel Format Failed");
    else if (!(context = wglCreateContext(dc)) || !wglMakeCurrent(dc, context))
        Report("Temp wglMakeCurrent Failed");
    else
    {
        probe.choosePixelFormat = reinterpret_cast<PFNWGLCHOOSEPIXELFORMATARBPROC>(
            reinterpret_cast<void*>(wglGetProcAddress("wglChoosePixelFormatARB")));
        if (const GLubyte* name = glGetString(GL_RENDERER)) probe.rendererName = reinterpret_cast<const char*>(name);
        ok = true;
    }
    wglMakeCurrent(nullptr, nullptr);
    if (context) wglDeleteContext(context);
    if (dc) ReleaseDC(window, dc);
    DestroyWindow(window);
    return ok;
}

// Whether to take the plain format on purpose; logs the software choice once.
bool ChoosePlainSurface(const std::string& rendererName)
{
    if (const char* forced = getenv("BRIGHTLOOM_MSAA"))
    {
        if (strcmp(forced, "0") == 0) return true;
        if (strcmp(forced, "4") == 0) return false;
        static bool warned = false;
        if (!warned)
        {
            std::string text = std::string("BRIGHTLOOM_MSAA is \"") + forced + "\", not 0 or 4: the driver decides\n";
            DebugOutput(text.c_str());
        }
        warned = true;
    }
    if (!IsSoftwareRasteriser(rendererName)) return false;
    static bool logged = false;
    if (!logged)
    {
        std::string text = "The OpenGL driver is a software rasteriser (" + rendererName +
                           "): the window gets a plain surface without multisampling. BRIGHTLOOM_MSAA=4 asks for 4 "
                           "samples.\n";
        DebugOutput(text.c_str());
    }
    logged = true;
    return true;
}

int ChooseMultisampleFormat(HDC dc, PFNWGLCHOOSEPIXELFORMATARBPROC choose)
{
    // Name and value pairs, ended by a zero name.
    const int attributes[][2] = {
        {WGL_DRAW_TO_WINDOW_ARB, 1},
        {WGL_SUPPORT_OPENGL_ARB, 1},
        {WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB},
        {WGL_COLOR_BITS_ARB, 24},
        {WGL_ALPHA_BITS_ARB, 8},
        {WGL_DEPTH_BITS_ARB, 24},
        {WGL_STENCIL_BITS_ARB, 0},
        {WGL_DOUBLE_BUFFER_ARB, 1},
        {WGL_SAMPLE_BUFFERS_ARB, 1},
        {WGL_SAMPLES_ARB, 4},
        {0, 0},
    };
    int index = 0;
    UINT count = 0;
    if (!choose(dc, &attributes[0][0], nullptr, 1, &index, &count) || count == 0) return 0;
    return index;
}

HMODULE OpenGLLibrary()
{
    static HMODULE library = LoadLibraryW(L"opengl32.dll");
    return library;
}

HDC WindowDC(void* window) { return window ? GetDC(static_cast<HWND>(window)) : nullptr; }
} // namespace

void RegisterGraphicsBackEnds() { RegisterOpenGL2Factory(&CreateOpenGL2Renderer); }

void* CreateGLContext(void* window, GLSurface& surface)
{
    surface = GLSurface::PlainFallback;
    if (!window) return nullptr;
    // The window class keeps its own device context, so this is the window's one DC for good.
    HDC dc = WindowDC(window);
    if (!dc)
    {
        Report("Failed to get DC");
        return nullptr;
    }
    Probe probe;
    if (!ProbeWithTempContext(probe)) return nullptr;

    const bool plainChosen = ChoosePlainSurface(probe.rendererName);
    int index = 0;
    if (!plainChosen && probe.choosePixelFormat) index = ChooseMultisampleFormat(dc, probe.choosePixelFormat);
    if (index != 0)
        surface = GLSurface::Multisampled;
    else
    {
        surface = plainChosen ? GLSurface::PlainChosen : GLSurface::PlainFallback;
        PIXELFORMATDESCRIPTOR plain = PlainFormat();
        index = ChoosePixelFormat(dc, &plain);
        if (index == 0)
        {
            Report("Choose Format Failed");
            return nullptr;
        }
    }
    PIXELFORMATDESCRIPTOR format = {};
    DescribePixelFormat(dc, index, sizeof(format), &format);
    if (!SetPixelFormat(dc, index, &format))
    {
        ReportWithSystemError("Set Pixel Format Failed");
        return nullptr;
    }
    HGLRC context = wglCreateContext(dc);
    if (!context) return nullptr;
    if (!wglMakeCurrent(dc, context))
    {
        wglDeleteContext(context);
        return nullptr;
    }
    return context;
}

void DeleteGLContext(void* context)
{
    if (!context) return;
    if (wglGetCurrentContext() == context) wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(static_cast<HGLRC>(context));
}

bool MakeGLContextCurrent(void* window, void* context)
{
    if (!context) return wglMakeCurrent(nullptr, nullptr) != FALSE;
    HDC dc = WindowDC(window);
    return dc && wglMakeCurrent(dc, static_cast<HGLRC>(context));
}

void SwapGLBuffers(void* window)
{
    HDC dc = WindowDC(window);
    if (!dc) return;
    SwapBuffers(dc);
    if (g_bWaitForCompositor && GetCompositor().flush) GetCompositor().flush();
}

bool SetGLSwapInterval(int interval)
{
    g_bIntervalAsked = true;
    g_iIntervalAsked = interval;
    const bool composited = interval > 0 && !IsMainWindowFullscreen() && GetCompositor().IsOn();
    g_bWaitForCompositor = composited && GetCompositor().flush;
    auto swapInterval = reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(GetGLProcAddress("wglSwapIntervalEXT"));
    if (!swapInterval) return false;
    return swapInterval(g_bWaitForCompositor ? 0 : interval) != FALSE;
}

void Win32::ReapplySwapInterval()
{
    if (g_bIntervalAsked && wglGetCurrentContext()) SetGLSwapInterval(g_iIntervalAsked);
}

void* GetGLProcAddress(const char* name)
{
    if (!name) return nullptr;
    auto address = reinterpret_cast<intptr_t>(wglGetProcAddress(name));
    // Null and the markers 1, 2, 3 and -1 all mean "not from the driver".
    if (address == 0 || address == 1 || address == 2 || address == 3 || address == -1)
    {
        HMODULE library = OpenGLLibrary();
        return library ? reinterpret_cast<void*>(GetProcAddress(library, name)) : nullptr;
    }
    return reinterpret_cast<void*>(address);
}

void GetGLDrawableSize(void* window, int& width, int& height)
{
    width = height = 0;
    RECT rect;
    if (!window || !GetClientRect(static_cast<HWND>(window), &rect)) return;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
}

} // namespace Orv::Platform
