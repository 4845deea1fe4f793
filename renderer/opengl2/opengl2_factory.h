// The OpenGL 2 back end's factory, for a platform that hosts OpenGL to hand to the renderer
// selection (see Platform::RegisterGraphicsBackEnds).
#pragma once

namespace Orv
{

class Renderer;

Renderer* CreateOpenGL2Renderer();

} // namespace Orv
