/*
 * Hands out a new OpenGL2Renderer that uses the platform's entry-point lookup; the caller owns it.
 */
#include "opengl2_factory.h"

#include "opengl2.h"

namespace Orv
{

Renderer* CreateOpenGL2Renderer() { return new OpenGL2Renderer(); }

} // namespace Orv
