// Makes the OpenGL 2 back end known to the renderer selection in any program that links it.
//
// The registration runs during static initialisation, so this object file must be kept by the
// linker even though nothing refers to it: link brightloom_gl2 whole, e.g. with CMake's
// "$<LINK_LIBRARY:WHOLE_ARCHIVE,Brightloom::gl2>". A program linked without it has no OpenGL 2
// back end, and asking for one reports that it could not be initialised.
#include "opengl2.h"
#include "renderer/renderer_selection.h"

namespace Orv
{

namespace
{
Renderer* CreateOpenGL2Renderer() { return new OpenGL2Renderer(); }

[[maybe_unused]] const bool g_bRegistered = [] {
    RegisterOpenGL2Factory(&CreateOpenGL2Renderer);
    return true;
}();
} // namespace

} // namespace Orv
