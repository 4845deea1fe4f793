// The facade of the subsystems this engine does not have: the 3D scene (its shadow-map and draw
// passes, and the profiling time of the latter) and camera capture (the modal screen the message
// loop would wait on). The frame cycle and the message loop call them at their places, so a game
// written against the full set of passes runs unchanged; each does nothing.
#include <brightloom/engine.h>

namespace Orv
{

void Engine::RenderShadowMap() {}

void Engine::Render3D() {}

float Engine::GetDrawing3DTime() { return 0.0f; }

int Engine::IsCapturingImage() { return 0; }

} // namespace Orv
