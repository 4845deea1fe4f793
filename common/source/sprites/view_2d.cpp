// The 2D view: an offset and a zoom between world coordinates and the virtual screen, for every
// item that follows the view, and the facade functions that set and convert through it.
#include "view_2d.h"
#include "sprite_state.h"
#include <brightloom/engine.h>

#include <algorithm>

namespace Orv
{

View2D& GetView2D()
{
    static View2D view;
    return view;
}

namespace
{
// The walls stand at the edges of the virtual screen; once the view moves they no longer stand
// at the edges of what is seen, so the physics family takes them away.
void ViewChanged()
{
    if (GetSpriteState().physicsHooks.viewChanged) GetSpriteState().physicsHooks.viewChanged();
}
} // namespace

void ResetView2D() { GetView2D() = View2D{}; }

void Engine::SetViewOffset(float x, float y)
{
    GetView2D().offsetX = x;
    GetView2D().offsetY = y;
    ViewChanged();
}

void Engine::SetViewZoom(float zoom)
{
    GetView2D().zoom = std::max(zoom, 0.001f);
    ViewChanged();
}

void Engine::SetViewZoomMode(int mode) { GetView2D().zoomAboutCentre = mode != 0; }
float Engine::GetViewOffsetX() { return GetView2D().offsetX; }
float Engine::GetViewOffsetY() { return GetView2D().offsetY; }
float Engine::GetViewZoom() { return GetView2D().zoom; }
float Engine::WorldToScreenX(float x) { return WorldToVirtualX(x, GetView2D()); }
float Engine::WorldToScreenY(float y) { return WorldToVirtualY(y, GetView2D()); }
float Engine::ScreenToWorldX(float x) { return VirtualToWorldX(x, GetView2D()); }
float Engine::ScreenToWorldY(float y) { return VirtualToWorldY(y, GetView2D()); }

} // namespace Orv
