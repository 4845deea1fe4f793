// Engine-wide state of the sprite family, apart from the draw manager's own.
#pragma once

#include "common/source/base/idmap.h"
#include "common/source/base/listener_list.h"
#include "sprite.h"

#include <cstdint>

namespace Orv
{

// How sprite operations reach what physics holds of a sprite (its record: body, shapes, collision
// settings). The physics family fills the table at its start-up and empties it, and every
// record, at its reset. A sprite without a record never calls through it, so the sprite side pays
// one branch on its handle.
struct SpritePhysicsHooks
{
    void (*moved)(cSprite& sprite, bool angleChanged) = nullptr; // the sprite was placed: move the body
    void (*reshape)(cSprite& sprite) = nullptr;                  // size or offset changed: rebuild the shape
    void (*release)(cSprite& sprite) = nullptr;                  // the sprite is being deleted
    // The shapes follow a scale change: coordinates by (x, y), circle radii by `radius`.
    void (*scaleShapes)(cSprite& sprite, float x, float y, float radius) = nullptr;
    void (*mirrorShapes)(cSprite& sprite, bool horizontal, bool vertical) = nullptr; // about the offset point
    void (*copy)(cSprite& copy, const cSprite& source) = nullptr; // a clone takes the shapes and settings
    // The 2D view moved or zoomed: the boundary walls no longer frame what is on screen.
    void (*viewChanged)() = nullptr;
};

struct SpriteFamilyState
{
    cIdMap<cSprite> table{32768};   // the sprites with an id
    cSprite* firstSprite = nullptr; // every sprite, with an id or without
    uint32_t lastSerial = 0;        // creation order, the tie-break of the draw sort
    bool clonedLoadSpriteWarned = false;
    bool imageHooksSet = false; // images report their deletion to the sprites that show them
    ShaderLookup shaderLookup = nullptr;
    SpritePhysicsHooks physicsHooks;
    ListenerList<SpriteDeletionListener, 4> deletionListeners;
};

// The sprite family's state, made on first use. Inline: it is reached on every call of the
// family's functions.
inline SpriteFamilyState& GetSpriteState()
{
    static SpriteFamilyState state;
    return state;
}

} // namespace Orv
