#include "display.h"

#include "frame_cycle.h"
#include "renderer/renderer.h"

namespace Orv
{

// Until the mapping lands the virtual screen is 100 x 100 over the whole device.
float WindowToVirtualX(float x)
{
    Renderer* renderer = GetRenderer();
    if (!renderer || renderer->GetSurfaceWidth() == 0) return x;
    return x / static_cast<float>(renderer->GetSurfaceWidth()) * 100.0f;
}

float WindowToVirtualY(float y)
{
    Renderer* renderer = GetRenderer();
    if (!renderer || renderer->GetSurfaceHeight() == 0) return y;
    return y / static_cast<float>(renderer->GetSurfaceHeight()) * 100.0f;
}

} // namespace Orv
