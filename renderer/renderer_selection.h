// Choosing and starting the rendering back end: the one place that knows which back ends exist.
#pragma once

#include "renderer.h"

namespace Orv
{

using RendererFactory = Renderer* (*)();

// The platform registers the OpenGL 2 back end here when it hosts OpenGL.
void RegisterOpenGL2Factory(RendererFactory factory);

// Creates and initialises a back end for the render mode (0 best, 1 Vulkan, 2 OpenGL 2).
// Reports its own failures; null when none could start.
Renderer* SelectRenderer(int renderMode);

// Binds a started back end to a window (or none) of the given size and runs its Setup.
// Reports its own failures and deletes the renderer on failure; returns it on success.
Renderer* SetupRendererWindow(Renderer* renderer, void* window, uint32_t width, uint32_t height);

// Starts the OpenGL 2 back end on the drawing context a host program made current, with the
// host's drawable size. Reports its own failures; null when it could not start.
Renderer* StartExternalOpenGL2(uint32_t width, uint32_t height);

} // namespace Orv
