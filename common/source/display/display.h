// The display mapping: how the virtual screen lands on the device.
//
// The game places everything in a virtual space (default 100 x 100, origin top-left, y down).
// The mapping keeps that space's display aspect, centres it on the device (or on the image being
// drawn into) and leaves letterbox or pillarbox bands of whole pixels, and it produces the
// projection, viewport and scissor every 2D draw uses. The conversions here are what input,
// clipping and physics use to move between window pixels, device pixels and virtual units.
#pragma once

#include <cstdint>

namespace Orv
{

class Renderer;
struct RendererVertices;

struct DisplayState
{
    int virtualWidth = 100;
    int virtualHeight = 100;
    float displayAspect = 2.0f / 3.0f;
    bool aspectFollowsDevice = false;
    float stretch = 2.0f / 3.0f; // display aspect / (virtual width / virtual height)

    int windowWidth = 0; // client area, window pixels
    int windowHeight = 0;
    int deviceWidth = 0; // drawable surface, device pixels
    int deviceHeight = 0;

    // The virtual rectangle on the device (or target image), whole pixels.
    float contentOffsetX = 0;
    float contentOffsetY = 0;
    float contentWidth = 0;
    float contentHeight = 0;
    float borderX = 0; // band sizes in virtual units
    float borderY = 0;

    int defaultScissor[4] = {0, 0, 0, 0}; // device pixels over the content rectangle
    float userScissor[4] = {0, 0, 0, 0};  // virtual units, as the game gave it
    bool userScissorSet = false;
    int deviceScissor[4] = {0, 0, 0, 0}; // the user scissor in device pixels

    float clearColor[3] = {0, 0, 0};
    float borderColor[3] = {0, 0, 0};

    // Drawing into an image: its size stands in for the device's.
    bool imageTarget = false;
    int targetWidth = 0;
    int targetHeight = 0;

    bool mapped = false; // a mapping has been computed since start-up
};

DisplayState& GetDisplay();

// Start-up: the default virtual resolution, before any renderer exists.
void ApplyDefaultVirtualResolution();
// Once the renderer knows its surface: device and window sizes, the resolution constant, and
// the first mapping.
void StartDisplayMapping();
// Recomputes the mapping from the current sizes and aspect (nothing without a renderer).
void ComputeDisplayMapping();

// Families whose objects follow the virtual area (the print text's size, the physics walls)
// listen for its changes through the virtual resolution and the display aspect. A family
// listens from its start-up; the display's reset forgets every listener. Listeners run in the
// order they were added, which is the family order.
using VirtualAreaListener = void (*)();
void ListenToVirtualArea(VirtualAreaListener listener);
void NotifyVirtualAreaListeners();

// The game's clip rectangle in virtual units; all four 0 removes clipping. Nothing without a
// renderer.
void SetDisplayScissor(float x1, float y1, float x2, float y2);

// Drawing into an image of this size instead of the screen, and back.
void SetDisplayImageTarget(int width, int height);
void ClearDisplayImageTarget();

// The clear at the start of a frame: the clear colour inside the content rectangle, the border
// colour in the bands.
void ClearScreenForFrame(Renderer* renderer);

//-----------------------------------------------------------------------------
// Conversions
//-----------------------------------------------------------------------------

int VirtualToDeviceX(float x);
int VirtualToDeviceY(float y); // mirrored when device rows count from the bottom
float VirtualToWindowX(float x);
float VirtualToWindowY(float y);
float DeviceToVirtualX(float x);
float DeviceToVirtualY(float y);
// Window pixels (mouse, touch) to virtual coordinates. Without a mapping they pass unchanged.
float WindowToVirtualX(float x);
float WindowToVirtualY(float y);

// The 2D view: world coordinates seen through an offset and a zoom, about the world origin or
// about the centre of the virtual screen.
struct View2D
{
    float offsetX = 0;
    float offsetY = 0;
    float zoom = 1;
    bool zoomAboutCentre = false;
};
float VirtualToWorldX(float x, const View2D& view);
float VirtualToWorldY(float y, const View2D& view);
float WorldToVirtualX(float x, const View2D& view);
float WorldToVirtualY(float y, const View2D& view);

} // namespace Orv
