// The display mapping, its conversions and the clear at the start of a frame.
//
// Sections:
//   [mapping]      content rectangle, bands, scissor, viewport, projection
//   [conversions]  virtual, device, window and world coordinates
//   [clear]        the band-aware clear
#include "display.h"

#include "common/source/base/listener_list.h"
#include "common/source/base/saturate.h"
#include "common/source/core/engine_context.h"
#include "common/source/core/engine_families.h"
#include "default_shaders.h"
#include "platform/platform.h"
#include "renderer/renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Orv
{

namespace
{

// Round half to even on the float value, as every device-pixel conversion does; a game's
// coordinate past an int (an infinite scissor) stops at the int's ends.
int Round(float value) { return SaturateToInt(std::nearbyint(value)); }

// The quad that paints the content rectangle when the bands have another colour.
struct ClearQuad
{
    RendererVertices* vertices = nullptr;
    VertexLayout layout;
    RenderState state;
    float uploaded[5] = {-1, -1, -1, -1, -1}; // virtual size and colour in the vertex object
};

ClearQuad& GetClearQuad()
{
    static ClearQuad quad;
    return quad;
}

ListenerList<VirtualAreaListener, 8>& VirtualAreaListeners()
{
    static ListenerList<VirtualAreaListener, 8> listeners;
    return listeners;
}

bool DeviceYPointsDown()
{
    Renderer* renderer = GetRenderer();
    return renderer && renderer->GetCapabilities().deviceYPointsDown;
}

// The device or target size the mapping covers.
void MappedSize(const DisplayState& display, int& width, int& height)
{
    width = display.imageTarget ? display.targetWidth : display.deviceWidth;
    height = display.imageTarget ? display.targetHeight : display.deviceHeight;
}

// The ideal band-side length, floored or ceiled so it has the parity of the device side: both
// bands are then whole pixels.
float ContentSide(float ideal, int deviceSide)
{
    float floored = std::floor(ideal);
    long long whole = static_cast<long long>(floored);
    return ((whole - deviceSide) % 2 == 0) ? floored : std::ceil(ideal);
}

void ApplyScissor(Renderer* renderer, const DisplayState& display)
{
    const int* rectangle = display.userScissorSet ? display.deviceScissor : display.defaultScissor;
    // The renderer takes non-negative 16-bit rectangles; the part off the device clips nothing.
    int x0 = std::clamp(rectangle[0], 0, 0xFFFF);
    int y0 = std::clamp(rectangle[1], 0, 0xFFFF);
    int x1 = std::clamp(rectangle[0] + rectangle[2], 0, 0xFFFF);
    int y1 = std::clamp(rectangle[1] + rectangle[3], 0, 0xFFFF);
    bool wanted = rectangle[0] || rectangle[1] || rectangle[2] || rectangle[3];
    if (wanted && (x1 <= x0 || y1 <= y0))
    {
        // Nothing of the rectangle is on the device. An all-zero rectangle would switch clipping
        // off, so clip to an empty one instead.
        renderer->SetGlobalScissor(0, 0, 0, 1);
        return;
    }
    renderer->SetGlobalScissor(static_cast<uint16_t>(x0), static_cast<uint16_t>(y0), static_cast<uint16_t>(x1 - x0),
                               static_cast<uint16_t>(y1 - y0));
}

// The game's scissor in device pixels: origin at the smaller device x and y of its corners (with a
// mirrored y axis that is the corner with the larger virtual y).
void ConvertUserScissor(DisplayState& display)
{
    const float* s = display.userScissor;
    if (s[0] == 0 && s[1] == 0 && s[2] == 0 && s[3] == 0)
    {
        for (int& value : display.deviceScissor) value = 0;
        return;
    }
    // Corners far off the device are held where their differences and sums still fit an int;
    // the renderer takes 16-bit rectangles, so nothing past that distance can be told apart.
    constexpr int kFar = 1 << 29;
    int x1 = std::clamp(VirtualToDeviceX(s[0]), -kFar, kFar), y1 = std::clamp(VirtualToDeviceY(s[1]), -kFar, kFar);
    int x2 = std::clamp(VirtualToDeviceX(s[2]), -kFar, kFar), y2 = std::clamp(VirtualToDeviceY(s[3]), -kFar, kFar);
    display.deviceScissor[0] = std::min(x1, x2);
    display.deviceScissor[1] = std::min(y1, y2);
    display.deviceScissor[2] = std::abs(x2 - x1);
    display.deviceScissor[3] = std::abs(y2 - y1);
}

} // namespace

DisplayState& GetDisplay()
{
    static DisplayState display;
    return display;
}

//-----------------------------------------------------------------------------
// [mapping]
//-----------------------------------------------------------------------------

void ApplyDefaultVirtualResolution()
{
    DisplayState& display = GetDisplay();
    display.virtualWidth = 100;
    display.virtualHeight = 100;
    display.displayAspect = 1.0f;
    display.stretch = 1.0f;
}

void StartDisplayMapping()
{
    DisplayState& display = GetDisplay();
    Renderer* renderer = GetRenderer();
    if (!renderer) return;
    display.deviceWidth = static_cast<int>(renderer->GetSurfaceWidth());
    display.deviceHeight = static_cast<int>(renderer->GetSurfaceHeight());
    int windowWidth = 0, windowHeight = 0;
    if (GetEngineContext().window) Platform::GetMainWindowClientSize(windowWidth, windowHeight);
    // Without a window of its own (a host's context, a test's back end) the device is the window.
    display.windowWidth = windowWidth > 0 ? windowWidth : display.deviceWidth;
    display.windowHeight = windowHeight > 0 ? windowHeight : display.deviceHeight;
    GetEngineShaderConstants().resolution.SetVector2(static_cast<float>(display.deviceWidth),
                                                     static_cast<float>(display.deviceHeight));
    ComputeDisplayMapping();
}

void ComputeDisplayMapping()
{
    DisplayState& display = GetDisplay();
    Renderer* renderer = GetRenderer();
    if (!renderer) return;
    int width, height;
    MappedSize(display, width, height);
    if (width <= 0 || height <= 0) return;

    float W = static_cast<float>(width);
    float H = static_cast<float>(height);
    float aspect = display.displayAspect;
    float deviceAspect = W / H;
    float contentWidth = W, contentHeight = H, offsetX = 0, offsetY = 0;
    if (aspect > deviceAspect)
    {
        contentHeight = ContentSide(W / aspect, height);
        offsetY = (H - contentHeight) / 2;
    }
    else if (aspect < deviceAspect)
    {
        contentWidth = ContentSide(H * aspect, width);
        offsetX = (W - contentWidth) / 2;
    }

    float virtualWidth = static_cast<float>(display.virtualWidth);
    float virtualHeight = static_cast<float>(display.virtualHeight);
    display.stretch = aspect / (virtualWidth / virtualHeight);
    display.contentOffsetX = static_cast<float>(Round(offsetX));
    display.contentOffsetY = static_cast<float>(Round(offsetY));
    display.contentWidth = static_cast<float>(Round(contentWidth));
    display.contentHeight = static_cast<float>(Round(contentHeight));
    display.borderX = display.contentOffsetX * (virtualWidth / display.contentWidth);
    display.borderY = display.contentOffsetY * (virtualHeight / display.contentHeight);
    display.mapped = true;

    int scissorX = Round(offsetX);
    int scissorY = Round(offsetY);
    display.defaultScissor[0] = scissorX;
    display.defaultScissor[1] = scissorY;
    display.defaultScissor[2] = Round(offsetX + contentWidth) - scissorX;
    display.defaultScissor[3] = Round(offsetY + contentHeight) - scissorY;
    if (display.userScissorSet) ConvertUserScissor(display);
    ApplyScissor(renderer, display);
    renderer->SetViewport(0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height));

    // Orthographic projection: virtual (0, 0) at the content rectangle's top-left, the bands at
    // negative coordinates and beyond the virtual size. Depth maps [0, 1] onto itself, so every
    // 2D depth / 10000 of either sign stays inside the clip volume.
    float left = -display.borderX;
    float right = W * (virtualWidth / display.contentWidth) - display.borderX;
    float bottom = virtualHeight + display.borderY;
    float top = virtualHeight + display.borderY - H * (virtualHeight / display.contentHeight);
    float nearPlane = 0, farPlane = 1;
    float matrix[16] = {};
    matrix[0] = 2.0f / (right - left);
    matrix[5] = 2.0f / (top - bottom);
    matrix[10] = 1.0f / (farPlane - nearPlane);
    matrix[12] = -(right + left) / (right - left);
    matrix[13] = -(top + bottom) / (top - bottom);
    matrix[14] = -nearPlane / (farPlane - nearPlane);
    matrix[15] = 1;
    if (display.imageTarget && renderer->GetCapabilities().renderToImageFlipsY)
    {
        matrix[5] = -matrix[5];
        matrix[13] = -matrix[13];
    }
    GetEngineShaderConstants().ortho.SetMatrix4(matrix);
}

void SetDisplayScissor(float x1, float y1, float x2, float y2)
{
    Renderer* renderer = GetRenderer();
    if (!renderer) return;
    DisplayState& display = GetDisplay();
    display.userScissor[0] = x1;
    display.userScissor[1] = y1;
    display.userScissor[2] = x2;
    display.userScissor[3] = y2;
    display.userScissorSet = true;
    ConvertUserScissor(display);
    ApplyScissor(renderer, display);
}

void SetDisplayImageTarget(int width, int height)
{
    DisplayState& display = GetDisplay();
    display.imageTarget = true;
    display.targetWidth = width;
    display.targetHeight = height;
    ComputeDisplayMapping();
}

void ClearDisplayImageTarget()
{
    DisplayState& display = GetDisplay();
    if (!display.imageTarget) return;
    display.imageTarget = false;
    ComputeDisplayMapping();
}

void ListenToVirtualArea(VirtualAreaListener listener) { VirtualAreaListeners().Add(listener); }

void NotifyVirtualAreaListeners() { VirtualAreaListeners().Notify(); }

namespace
{

// The built-in shaders first: the first frame's clear draws with them.
void StartDisplay(Renderer& renderer)
{
    CreateDefaultShaders(&renderer);
    StartDisplayMapping();
}

// Forgets the mapping and releases what the display holds in the renderer.
void ResetDisplay()
{
    Renderer* renderer = GetRenderer();
    ReleaseDefaultShaders(renderer);
    if (renderer && GetClearQuad().vertices) renderer->DeleteVertices(GetClearQuad().vertices);
    GetClearQuad() = ClearQuad{};
    VirtualAreaListeners() = {};
    GetDisplay() = DisplayState{};
}

// A start that will draw begins at the default virtual resolution; one without a renderer keeps
// whatever was set.
void PrepareDisplay(bool drawing)
{
    if (drawing) ApplyDefaultVirtualResolution();
}

const FamilyRegistration kDisplay({FamilyOrder::Display, &StartDisplay, &ResetDisplay, &PrepareDisplay});
const FrameStepRegistration kClearScreen(FrameStep::ClearScreen, [](float) { ClearScreenForFrame(GetRenderer()); });

} // namespace

//-----------------------------------------------------------------------------
// [conversions]
//-----------------------------------------------------------------------------

int VirtualToDeviceX(float x)
{
    const DisplayState& d = GetDisplay();
    float virtualWidth = static_cast<float>(d.virtualWidth);
    if (d.imageTarget)
        return Round((d.borderX + x) / (2 * d.borderX + virtualWidth) * static_cast<float>(d.targetWidth));
    return Round(x / virtualWidth * d.contentWidth + d.contentOffsetX);
}

int VirtualToDeviceY(float y)
{
    const DisplayState& d = GetDisplay();
    float virtualHeight = static_cast<float>(d.virtualHeight);
    if (d.imageTarget)
        return Round((d.borderY + y) / (2 * d.borderY + virtualHeight) * static_cast<float>(d.targetHeight));
    if (DeviceYPointsDown()) return Round(y / virtualHeight * d.contentHeight + d.contentOffsetY);
    return Round((virtualHeight - y) / virtualHeight * d.contentHeight + d.contentOffsetY);
}

float VirtualToWindowX(float x)
{
    const DisplayState& d = GetDisplay();
    if (d.deviceWidth <= 0) return static_cast<float>(VirtualToDeviceX(x));
    return static_cast<float>(VirtualToDeviceX(x)) * static_cast<float>(d.windowWidth) /
           static_cast<float>(d.deviceWidth);
}

float VirtualToWindowY(float y)
{
    const DisplayState& d = GetDisplay();
    if (d.deviceHeight <= 0) return static_cast<float>(VirtualToDeviceY(y));
    return static_cast<float>(VirtualToDeviceY(y)) * static_cast<float>(d.windowHeight) /
           static_cast<float>(d.deviceHeight);
}

float DeviceToVirtualX(float x)
{
    const DisplayState& d = GetDisplay();
    if (d.contentWidth <= 0) return x;
    return (x - d.contentOffsetX) / d.contentWidth * static_cast<float>(d.virtualWidth);
}

float DeviceToVirtualY(float y)
{
    const DisplayState& d = GetDisplay();
    if (d.contentHeight <= 0) return y;
    return (y - d.contentOffsetY) / d.contentHeight * static_cast<float>(d.virtualHeight);
}

float WindowToVirtualX(float x)
{
    const DisplayState& d = GetDisplay();
    if (!d.mapped || d.windowWidth <= 0) return x;
    // Pixel times device size in integers, the rest in floating point.
    int64_t scaled = static_cast<int64_t>(x) * d.deviceWidth;
    return DeviceToVirtualX(static_cast<float>(scaled) / static_cast<float>(d.windowWidth));
}

float WindowToVirtualY(float y)
{
    const DisplayState& d = GetDisplay();
    if (!d.mapped || d.windowHeight <= 0) return y;
    int64_t scaled = static_cast<int64_t>(y) * d.deviceHeight;
    return DeviceToVirtualY(static_cast<float>(scaled) / static_cast<float>(d.windowHeight));
}

float VirtualToWorldX(float x, const View2D& view)
{
    float half = static_cast<float>(GetDisplay().virtualWidth) / 2;
    if (view.zoomAboutCentre) return (x - half) / view.zoom + half + view.offsetX;
    return x / view.zoom + view.offsetX;
}

float VirtualToWorldY(float y, const View2D& view)
{
    float half = static_cast<float>(GetDisplay().virtualHeight) / 2;
    if (view.zoomAboutCentre) return (y - half) / view.zoom + half + view.offsetY;
    return y / view.zoom + view.offsetY;
}

float WorldToVirtualX(float x, const View2D& view)
{
    float half = static_cast<float>(GetDisplay().virtualWidth) / 2;
    if (view.zoomAboutCentre) return (x - half - view.offsetX) * view.zoom + half;
    return (x - view.offsetX) * view.zoom;
}

float WorldToVirtualY(float y, const View2D& view)
{
    float half = static_cast<float>(GetDisplay().virtualHeight) / 2;
    if (view.zoomAboutCentre) return (y - half - view.offsetY) * view.zoom + half;
    return (y - view.offsetY) * view.zoom;
}

//-----------------------------------------------------------------------------
// [clear]
//-----------------------------------------------------------------------------

void ClearScreenForFrame(Renderer* renderer)
{
    const DisplayState& d = GetDisplay();
    if (!renderer || d.imageTarget) return;
    if (d.contentOffsetX == 0 && d.contentOffsetY == 0)
    {
        renderer->ClearRenderTarget(d.clearColor[0], d.clearColor[1], d.clearColor[2], 0);
        return;
    }
    renderer->ClearRenderTarget(d.borderColor[0], d.borderColor[1], d.borderColor[2], 0);
    if (d.borderColor[0] == d.clearColor[0] && d.borderColor[1] == d.clearColor[1] &&
        d.borderColor[2] == d.clearColor[2])
        return;

    OrvShader* shader = GetDefaultShaders().color;
    if (!shader || !shader->programData) return;
    ClearQuad& quad = GetClearQuad();
    if (!quad.vertices)
    {
        if (renderer->CreateVertices(sizeof(Vertex2D), &quad.vertices) != kRendererOk) return;
        BuildVertex2DLayout(*shader, quad.layout);
        quad.layout.primitive = kPrimitiveTriangleStrip;
    }
    float w = static_cast<float>(d.virtualWidth), h = static_cast<float>(d.virtualHeight);
    const float wanted[5] = {w, h, d.clearColor[0], d.clearColor[1], d.clearColor[2]};
    if (!std::equal(wanted, wanted + 5, quad.uploaded))
    {
        const float* c = d.clearColor;
        const Vertex2D corners[4] = {{0, 0, 0, c[0], c[1], c[2], 1, 0, 0},
                                     {0, h, 0, c[0], c[1], c[2], 1, 0, 1},
                                     {w, 0, 0, c[0], c[1], c[2], 1, 1, 0},
                                     {w, h, 0, c[0], c[1], c[2], 1, 1, 1}};
        if (renderer->SetVertices(quad.vertices, corners, 4) != kRendererOk) return;
        std::copy(wanted, wanted + 5, quad.uploaded);
    }
    // Opaque, no blending, clipped to the content rectangle whatever scissor the game has set:
    // this is the screen's clear, not a drawing of the game's.
    quad.state = RenderState{};
    quad.state.stateWord = StateBits::kOwnScissor;
    quad.state.scissorX = static_cast<uint16_t>(std::clamp(d.defaultScissor[0], 0, 0xFFFF));
    quad.state.scissorY = static_cast<uint16_t>(std::clamp(d.defaultScissor[1], 0, 0xFFFF));
    quad.state.scissorWidth = static_cast<uint16_t>(std::clamp(d.defaultScissor[2], 0, 0xFFFF));
    quad.state.scissorHeight = static_cast<uint16_t>(std::clamp(d.defaultScissor[3], 0, 0xFFFF));
    if (renderer->BindPipeline(nullptr, shader, &quad.state, &quad.layout, &quad) != kRendererOk) return;
    if (renderer->BindShaderConstants(nullptr, shader, {}, {}, {}, nullptr) != kRendererOk) return;
    renderer->DrawVertices(nullptr, quad.vertices, -1);
}

} // namespace Orv
