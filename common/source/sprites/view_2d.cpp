// The 2D view: an offset and a zoom between world coordinates and the virtual screen, for every
// item that follows the view, and the facade functions that set and convert through it.
#include "view_2d.h"
#include "sprite_state.h"
#include <brightloom/engine.h>

#include <algorithm>

namespace Orv
{

namespace
{
View2D g_View;

// The walls stand at the edges of the virtual screen; once the view moves they no longer stand
// at the edges of what is seen, so the physics family takes them away.
void ViewChanged()
{
    if (g_Sprites.physicsHooks.viewChanged) g_Sprites.physicsHooks.viewChanged();
}
} // namespace

View2D& GetView2D() { return g_View; }
void ResetView2D() { g_View = View2D{}; }

void Engine::SetViewOffset(float x, float y)
{
    g_View.offsetX = x;
    g_View.offsetY = y;
    ViewChanged();
}

void Engine::SetViewZoom(float zoom)
{
    g_View.zoom = std::max(zoom, 0.001f);
    ViewChanged();
}

void Engine::SetViewZoomMode(int mode) { g_View.zoomAboutCentre = mode != 0; }
float Engine::GetViewOffsetX() { return g_View.offsetX; }
float Engine::GetViewOffsetY() { return g_View.offsetY; }
float Engine::GetViewZoom() { return g_View.zoom; }
float Engine::WorldToScreenX(float x) { return WorldToVirtualX(x, g_View); }
float Engine::WorldToScreenY(float y) { return WorldToVirtualY(y, g_View); }
float Engine::ScreenToWorldX(float x) { return VirtualToWorldX(x, g_View); }
float Engine::ScreenToWorldY(float y) { return VirtualToWorldY(y, g_View); }

} // namespace Orv
