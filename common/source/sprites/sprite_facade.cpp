// The sprite family's facade: the sprite table, creation, cloning and deletion.
//
// Placement, appearance and animation functions are in sprite_facade_placement.cpp,
// sprite_facade_appearance.cpp and sprite_facade_animation.cpp.
#include "common/source/base/error_report.h"
#include "common/source/base/idmap.h"
#include "common/source/images/image.h"
#include "sprite.h"
#include "sprite_manager.h"
#include "sprite_state.h"
#include <brightloom/engine.h>

#include "common/source/core/engine_families.h"

#include <algorithm>
#include <iterator>

namespace Orv
{

namespace
{

// Adapts DropImage to the image family's hook signature.
void DropImageFromSprite(cSprite* sprite, cImage* image) { sprite->DropImage(image); }

cIdMap<cSprite>& SpriteTable() { return GetSpriteState().table; }

// Sprites hear of image deletions from the first sprite on.
void HookImages()
{
    // The hook is installed once. ResetSpriteState clears the flag, so a restarted engine installs
    // it again.
    if (GetSpriteState().imageHooksSet) return;
    SetSpriteImageHook(&DropImageFromSprite);
    GetSpriteState().imageHooksSet = true;
}

// Adds a new sprite under its id and hands it to the draw manager.
uint32_t Register(cSprite* sprite, uint32_t id)
{
    HookImages();
    sprite->SetID(id);
    SpriteTable().Add(sprite, id);
    GetSpriteManager().AddSprite(sprite);
    return id;
}

// The checks every create with a chosen id makes; true when the id can be used.
bool CanCreateWithId(uint32_t id)
{
    // Id 0 is refused because the creating functions return 0 to mean failure.
    if (id == 0)
    {
        ReportErrorF("Failed to create sprite %u, ID must be greater than 0", id);
        return false;
    }
    if (SpriteTable().Find(id))
    {
        ReportErrorF("Failed to create sprite %u, ID already exists", id);
        return false;
    }
    return true;
}

// Returns 0 when no id up to kMaxAutoId is free, and callers treat that as failure.
uint32_t FreeSpriteId() { return SpriteTable().FindFreeId(cIdMapBase::kMaxAutoId); }

// A null file name loads an empty name. A failed load frees the image and yields null.
cImage* LoadOwnedImage(const char* file)
{
    cImage* image = new cImage;
    if (image->Load(file ? file : "", false)) return image;
    delete image;
    return nullptr;
}

cSprite* Clone(const cSprite& source)
{
    // The warning shows once until the next reset.
    if (source.OwnsImage() && !GetSpriteState().clonedLoadSpriteWarned)
    {
        GetSpriteState().clonedLoadSpriteWarned = true;
        ReportWarning("Warning, cloning a sprite created with LoadSprite will load the image multiple times, use "
                      "LoadImage and CreateSprite instead for better performance");
    }
    return new cSprite(source);
}

} // namespace

cSprite* FindSprite(uint32_t id) { return SpriteTable().Find(id); }

cSprite* FindSpriteOrReport(uint32_t id)
{
    cSprite* sprite = SpriteTable().Find(id);
    if (!sprite) ReportMissing("Sprite", id);
    return sprite;
}

void SetSpriteShaderLookup(ShaderLookup lookup) { GetSpriteState().shaderLookup = lookup; }
ShaderLookup GetSpriteShaderLookup() { return GetSpriteState().shaderLookup; }

// Sprites are deleted while the listeners and the draw manager still exist, so their destructors
// can tell the listeners and leave the draw list. Only then are those cleared.
void ResetSpriteState()
{
    SpriteFamilyState& sprites = GetSpriteState();
    DeleteEverySprite();
    sprites.deletionListeners = {};
    sprites.table.Clear();
    ResetSpriteManager();
    sprites.clonedLoadSpriteWarned = false;
    sprites.imageHooksSet = false;
    sprites.shaderLookup = nullptr;
    sprites.physicsHooks = SpritePhysicsHooks{};
}

namespace
{
const FamilyRegistration kSprites({FamilyOrder::Sprites, nullptr, &ResetSpriteState});
// Each frame step updates every sprite through the draw manager.
const FrameStepRegistration kUpdateSprites(FrameStep::Sprites, [](float step) { GetSpriteManager().Update(step); });
// The global 3D depth divides the sprites drawn behind the 3D scene (mode 2) from those in front.
const FrameStepRegistration kBackSprites(FrameStep::BackSprites,
                                         [](float)
                                         {
                                             // Only the back pass resets the draw counters.
                                             ResetSpriteDrawCounters();
                                             GetSpriteManager().Draw(Engine::GetGlobal3DDepth(), 2);
                                         });
const FrameStepRegistration kFrontSprites(FrameStep::FrontSprites,
                                          [](float) { GetSpriteManager().Draw(Engine::GetGlobal3DDepth(), 1); });
} // namespace

// The free id is found before the image is looked up. An image id of 0 makes a sprite without an
// image.
uint32_t Engine::CreateSprite(uint32_t imageId)
{
    uint32_t id = FreeSpriteId();
    if (id == 0)
    {
        ReportError("Failed to create sprite - no free sprite IDs found");
        return 0;
    }
    cImage* image = nullptr;
    if (imageId)
    {
        image = FindImage(imageId);
        if (!image)
        {
            ReportErrorF("Failed to create sprite, Image %u does not exist", imageId);
            return 0;
        }
    }
    return Register(new cSprite(image), id);
}

// The image is checked before the id, so a missing image is reported even when the id is also
// unusable.
void Engine::CreateSprite(uint32_t id, uint32_t imageId)
{
    cImage* image = nullptr;
    if (imageId)
    {
        image = FindImage(imageId);
        if (!image)
        {
            ReportErrorF("Failed to create sprite %u, Image %u does not exist", id, imageId);
            return;
        }
    }
    if (!CanCreateWithId(id)) return;
    Register(new cSprite(image), id);
}

uint32_t Engine::LoadSprite(const char* file)
{
    uint32_t id = FreeSpriteId();
    if (id == 0)
    {
        ReportError("Failed to create sprite - no free sprite IDs found");
        return 0;
    }
    // A failed load still creates the sprite, with no image.
    return Register(new cSprite(LoadOwnedImage(file), true), id);
}

void Engine::LoadSprite(uint32_t id, const char* file)
{
    if (!CanCreateWithId(id)) return;
    Register(new cSprite(LoadOwnedImage(file), true), id);
}

uint32_t Engine::CloneSprite(uint32_t sourceId)
{
    cSprite* source = SpriteTable().Find(sourceId);
    if (!source)
    {
        ReportErrorF("Failed to clone sprite, Sprite %u does not exist", sourceId);
        return 0;
    }
    uint32_t id = FreeSpriteId();
    if (id == 0)
    {
        ReportError("Failed to clone sprite - no free sprite IDs found");
        return 0;
    }
    return Register(Clone(*source), id);
}

void Engine::CloneSprite(uint32_t newId, uint32_t sourceId)
{
    cSprite* source = SpriteTable().Find(sourceId);
    if (!source)
    {
        ReportErrorF("Failed to clone sprite, Sprite %u does not exist", sourceId);
        return;
    }
    // These are the same checks as CanCreateWithId, but with the clone's own messages.
    if (newId == 0)
    {
        ReportError("Failed to clone sprite, ID must be greater than 0");
        return;
    }
    if (SpriteTable().Find(newId))
    {
        ReportErrorF("Failed to clone sprite, Sprite %u already exists", newId);
        return;
    }
    Register(Clone(*source), newId);
}

// A dummy sprite is put in the table but never given to the draw manager, so the manager neither
// updates nor draws it.
uint32_t Engine::CreateDummySprite()
{
    uint32_t id = FreeSpriteId();
    if (id == 0)
    {
        ReportError("Failed to create dummy sprite - no free sprite IDs found");
        return 0;
    }
    HookImages();
    cSprite* sprite = new cSprite;
    sprite->SetID(id);
    SpriteTable().Add(sprite, id);
    return id;
}

// Remove gives null for an unknown id, and deleting null does nothing.
void Engine::DeleteSprite(uint32_t id)
{
    // The destructor takes the sprite out of the draw list and lets go of its images.
    delete SpriteTable().Remove(id);
}

void Engine::DeleteAllSprites()
{
    cIdMap<cSprite>& table = SpriteTable();
    // This walks only the table, so sprites without an id are untouched; DeleteEverySprite covers
    // those. Each sprite leaves the table before it is deleted.
    for (cSprite* sprite = table.First(); sprite; sprite = table.Next())
    {
        table.Remove(sprite->GetID());
        delete sprite;
    }
    table.Clear();
    GetSpriteManager().RemoveAllSprites();
}

int Engine::GetSpriteExists(uint32_t id) { return SpriteTable().Find(id) ? 1 : 0; }

} // namespace Orv
