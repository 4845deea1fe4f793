/*
 * Finds a built-in picture by exact name, searching the kBuiltinImages table in order and
 * returning the first match, or null.
 */
#include "builtin_images.h"

#include <cstring>

namespace Orv
{

const BuiltinImage* FindBuiltinImage(const char* name)
{
    if (!name) return nullptr;
    // A single leading '/' is dropped, so "/a.png" and "a.png" find the same entry.
    if (name[0] == '/') name++;
    for (size_t i = 0; i < kBuiltinImageCount; i++)
        if (strcmp(kBuiltinImages[i].name, name) == 0) return &kBuiltinImages[i];
    return nullptr;
}

} // namespace Orv
