// Engine-wide state of the sprite family, apart from the draw manager's own.
#pragma once

#include "common/source/base/idmap.h"
#include "sprite.h"

#include <cstdint>

namespace Orv
{

struct SpriteFamilyState
{
    // Looked up for every sprite a game moves each frame, so it is a plain object, not a function
    // static with a guard.
    cIdMap<cSprite> table{32768};
    cSprite* firstSprite = nullptr; // every sprite, with an id or without
    uint32_t lastSerial = 0;        // creation order, the tie-break of the draw sort
    bool clonedLoadSpriteWarned = false;
    bool imageHooksSet = false; // images report their deletion to the sprites that show them
    ShaderLookup shaderLookup = nullptr;
    static constexpr int kMaxDeletionListeners = 4;
    SpriteDeletionListener deletionListeners[kMaxDeletionListeners] = {};
};

extern SpriteFamilyState g_Sprites;

} // namespace Orv
