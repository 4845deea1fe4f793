// The engine's 2D view: the offset and zoom through which items that follow the view are seen.
#pragma once

#include "common/source/display/display.h"

namespace Orv
{

View2D& GetView2D();
void ResetView2D();

} // namespace Orv
