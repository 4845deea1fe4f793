#include "folders.h"

namespace Orv
{
void BuildWriteFolder() {}
} // namespace Orv
