// Engine-internal side of the display mapping: the conversions input and drawing use.
#pragma once

namespace Orv
{

// Window pixels (mouse, touch) to virtual coordinates.
float WindowToVirtualX(float x);
float WindowToVirtualY(float y);

} // namespace Orv
