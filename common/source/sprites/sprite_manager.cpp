// Sections:
//   [list]     the draw list: insertion order, adding and removing items
//   [update]   the per-frame update of the sprites
//   [draw]     collecting, sorting and batching a pass
//   [single]   a sprite drawn on its own
//   [reset]    the manager, the view and the counters back to their start
//   [facade]   DrawSprite and the sort switches that no longer do anything
#include "sprite_manager.h"

#include "common/source/base/error_report.h"
#include "common/source/base/radix_sort.h"
#include "common/source/core/engine_context.h"
#include "common/source/images/image.h"
#include "renderer/renderer.h"
#include "renderer/shader.h"
#include "sprite.h"
#include "view_2d.h"
#include <brightloom/engine.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Orv
{

namespace
{
// Other kinds sort in front of every sprite in the list.
constexpr uint32_t kNonSpriteKey = 0xFFFFFFFF;
} // namespace

// A function-local static, built on first use; its destructor runs at process exit.
cSpriteMgrEx& GetSpriteManager()
{
    static cSpriteMgrEx manager;
    return manager;
}

// Counters shared by batched and single draws; they persist across frames until reset.
SpriteDrawCounters& GetSpriteDrawCounters()
{
    static SpriteDrawCounters counters;
    return counters;
}

// Assigning a value-initialized struct zeroes every counter at once.
void ResetSpriteDrawCounters() { GetSpriteDrawCounters() = SpriteDrawCounters{}; }

// A depth test of "less" becomes "less or equal", so a later sprite at the same depth still passes
// the test instead of being discarded.
RenderState DrawStateFor(const RenderState& state)
{
    RenderState draw = state;
    if (draw.Has(StateBits::kDepthTest) && draw.DepthFunction() == kDepthLess) draw.SetDepthFunction(kDepthLessEqual);
    return draw;
}

cSpriteMgrEx::~cSpriteMgrEx()
{
    // At process exit the renderer may be gone; only the entries are the manager's to free.
    Entry* entry = m_pFirst;
    while (entry)
    {
        Entry* next = entry->next;
        // Sprites can outlive the manager, so their in-list flag is cleared before the entry is
        // freed.
        if (entry->kind == kSprite) static_cast<cSprite*>(entry->item)->m_bInDrawList = 0;
        delete entry;
        entry = next;
    }
}

//-----------------------------------------------------------------------------
// [list]
//-----------------------------------------------------------------------------

void cSpriteMgrEx::InsertBefore(Entry* entry, Entry* before)
{
    // A null before appends the entry at the tail, after m_pLast.
    entry->next = before;
    entry->prev = before ? before->prev : m_pLast;
    if (entry->prev)
        entry->prev->next = entry;
    else
        m_pFirst = entry;
    if (before)
        before->prev = entry;
    else
        m_pLast = entry;
}

void cSpriteMgrEx::Unlink(Entry* entry)
{
    if (entry->prev)
        entry->prev->next = entry->next;
    else
        m_pFirst = entry->next;
    if (entry->next)
        entry->next->prev = entry->prev;
    else
        m_pLast = entry->prev;
    // Clearing the links leaves the entry detached before it is deleted or reused.
    entry->prev = entry->next = nullptr;
}

void cSpriteMgrEx::AddSprite(cSprite* sprite)
{
    // A repeated add is ignored because of the in-list flag.
    if (!sprite || sprite->m_bInDrawList) return;
    uint32_t key = sprite->GetSerial();
    Entry* before = m_pFirst;
    while (before)
    {
        // Non-sprite entries get the highest key, so the scan always passes over them. Sprites
        // stay in descending serial order: adding serial 7 to the list 9, 5, 2 gives 9, 7, 5, 2.
        uint32_t other = before->kind == kSprite ? static_cast<cSprite*>(before->item)->GetSerial() : kNonSpriteKey;
        if (other < key) break;
        before = before->next;
    }
    Entry* entry = new Entry{kSprite, sprite, nullptr, nullptr};
    InsertBefore(entry, before);
    sprite->m_bInDrawList = 1;
    // The sprite keeps its own entry, so removal needs no search.
    sprite->m_pDrawEntry = entry;
}

void cSpriteMgrEx::RemoveSprite(cSprite* sprite)
{
    if (!sprite || !sprite->m_bInDrawList) return;
    Entry* entry = static_cast<Entry*>(sprite->m_pDrawEntry);
    Unlink(entry);
    delete entry;
    sprite->m_bInDrawList = 0;
    sprite->m_pDrawEntry = nullptr;
}

void cSpriteMgrEx::AddItem(uint32_t kind, cManagedItem* item)
{
    if (!item) return;
    // Items go to the front with no duplicate check; at equal depth they therefore draw after the
    // sprites.
    InsertBefore(new Entry{kind, item, nullptr, nullptr}, m_pFirst);
}

void cSpriteMgrEx::RemoveItem(uint32_t kind, cManagedItem* item)
{
    // This is a linear search that removes only the first entry matching both the kind and the
    // pointer.
    for (Entry* entry = m_pFirst; entry; entry = entry->next)
    {
        if (entry->kind == kind && entry->item == item)
        {
            Unlink(entry);
            delete entry;
            return;
        }
    }
}

// Only sprite entries are removed and other items stay listed; then the batching buffers are
// freed.
void cSpriteMgrEx::RemoveAllSprites()
{
    Entry* entry = m_pFirst;
    while (entry)
    {
        Entry* next = entry->next;
        if (entry->kind == kSprite)
        {
            cSprite* sprite = static_cast<cSprite*>(entry->item);
            sprite->m_bInDrawList = 0;
            sprite->m_pDrawEntry = nullptr;
            Unlink(entry);
            delete entry;
        }
        entry = next;
    }
    // With the capacities zeroed, the next Draw reallocates the arrays from scratch.
    ReleaseResources();
}

void cSpriteMgrEx::Clear()
{
    RemoveAllSprites();
    while (m_pFirst)
    {
        Entry* entry = m_pFirst;
        Unlink(entry);
        delete entry;
    }
    // The single-draw vertex object is freed only if a renderer exists, but the pointer is cleared
    // either way.
    if (Renderer* renderer = GetRenderer(); renderer && m_pSingleVertices) renderer->DeleteVertices(m_pSingleVertices);
    m_pSingleVertices = nullptr;
}

void cSpriteMgrEx::ReleaseResources()
{
    if (Renderer* renderer = GetRenderer())
    {
        // Renderer objects can only be released through a renderer; without one they are simply
        // forgotten.
        if (m_pVertexObject) renderer->DeleteVertices(m_pVertexObject);
        if (m_pPipeline) renderer->ReleasePipeline(m_pPipeline);
        if (m_pConstantBindings) renderer->ReleaseConstantBindings(m_pConstantBindings);
    }
    m_pVertexObject = nullptr;
    m_pPipeline = nullptr;
    m_pConstantBindings = nullptr;
    m_pVertexArray.reset();
    m_pIndexArray.reset();
    m_pSortArray.reset();
    m_pSortScratch.reset();
    // The shrink counters restart along with the capacities.
    m_iVertexCapacity = m_iSortCapacity = 0;
    m_iVertexShrink = m_iSortShrink = 0;
    m_Batch = Batch{};
}

//-----------------------------------------------------------------------------
// [update]
//-----------------------------------------------------------------------------

void cSpriteMgrEx::Update(float step)
{
    int count = 0;
    for (Entry* entry = m_pFirst; entry; entry = entry->next)
    {
        if (entry->kind != kSprite) continue;
        count++;
        static_cast<cSprite*>(entry->item)->Update(step);
    }
    // Counted during the update walk, so this reflects the list as of the last Update.
    m_iManagedSprites = count;
}

//-----------------------------------------------------------------------------
// [draw]
//-----------------------------------------------------------------------------

bool cSpriteMgrEx::Collect(int splitDepth, int pass, const SpriteDrawContext& context, int& entries, int& sprites)
{
    SortItem* items = m_pSortArray.get();
    int capacity = m_iSortCapacity;
    int counted = 0, countedSprites = 0;
    // The pass as one range of depths: lowest and the count of depths above it, unsigned.
    int64_t lowest = INT32_MIN, highest = INT32_MAX;
    if (pass == 1) highest = splitDepth;
    if (pass == 2) lowest = int64_t{splitDepth} + 1;
    entries = sprites = 0;
    if (lowest > highest) return true;
    // One unsigned compare tests both ends of the range. With splitDepth 10 on pass 2, low is 11,
    // and depth 5 wraps to 4294967290, which is above span, so it is skipped.
    uint32_t low = static_cast<uint32_t>(lowest), span = static_cast<uint32_t>(highest - lowest);
    for (Entry* entry = m_pFirst; entry; entry = entry->next)
    {
        int depth;
        if (entry->kind == kSprite)
        {
            const cSprite* sprite = static_cast<const cSprite*>(entry->item);
            depth = sprite->m_iDepth;
            if (static_cast<uint32_t>(depth) - low > span) continue;
            uint32_t flags = sprite->m_iFlags;
            if (!(flags & cSprite::kVisible)) continue;
            // Parented sprites, and view-following sprites under a non-identity view, need the
            // full mapping that IsOnScreen does.
            if (sprite->m_pParentTransform || ((flags & cSprite::kFollowsView) && !context.viewIsIdentity))
            {
                if (!sprite->IsOnScreen(context)) continue;
            }
            else
            {
                // The same test as IsOnScreen without a parent or a view to map through.
                float x = sprite->m_fX, y = sprite->m_fY, radius = sprite->m_fVisualRadius;
                // The sprite's visual radius is treated as a circle around its position and tested
                // against the bounds rectangle.
                if (x + radius < context.boundsLeft || x - radius > context.boundsRight ||
                    y + radius < context.boundsTop || y - radius > context.boundsBottom)
                    continue;
            }
            countedSprites++;
        }
        else
        {
            depth = static_cast<const cManagedItem*>(entry->item)->GetDepth();
            if (static_cast<uint32_t>(depth) - low > span) continue;
        }
        // Flipping the sign bit makes unsigned order the signed order of the depths.
        if (counted < capacity) items[counted] = SortItem{static_cast<uint32_t>(depth) ^ 0x80000000u, entry};
        counted++;
    }
    entries = counted;
    sprites = countedSprites;
    return counted <= capacity;
}

void cSpriteMgrEx::KeepCapacity(int entries, int sprites)
{
    // Shrinking waits for many frames in a row at under half use, so a scene that swings
    // between two sizes does not reallocate back and forth.
    m_iSortShrink = 2 * entries < m_iSortCapacity ? m_iSortShrink + 1 : 0;
    m_iVertexShrink = 2 * sprites < m_iVertexCapacity ? m_iVertexShrink + 1 : 0;
    // The array grows when too small, or shrinks after more than 100 consecutive frames at under
    // half use.
    if (m_iSortCapacity < entries || m_iSortShrink > 100)
    {
        m_iSortShrink = 0;
        // This leaves 50% headroom: 40 entries give a capacity of 60.
        int capacity = entries + entries / 2;
        std::unique_ptr<SortItem[]> items(new SortItem[static_cast<size_t>(capacity)]);
        // What the collection stored so far stays valid.
        int kept = std::min(entries, m_iSortCapacity);
        if (kept > 0) std::copy(m_pSortArray.get(), m_pSortArray.get() + kept, items.get());
        m_pSortArray = std::move(items);
        // The scratch buffer matches the capacity for the radix sort, and its contents need not
        // survive.
        m_pSortScratch.reset(new SortItem[static_cast<size_t>(capacity)]);
        m_iSortCapacity = capacity;
    }
    // Vertex growth stops at kMaxVertexSprites, and the shrink waits for more than 101 consecutive
    // frames.
    if ((m_iVertexCapacity < sprites && m_iVertexCapacity < kMaxVertexSprites) || m_iVertexShrink > 101)
    {
        m_iVertexShrink = 0;
        ResizeVertexArrays(sprites);
    }
}

void cSpriteMgrEx::ResizeVertexArrays(int sprites)
{
    // Capacity is one and a half times the count, capped at kMaxVertexSprites and never below 1,
    // so 0 sprites still allocate one quad.
    int capacity = std::max(std::min(sprites + sprites / 2, static_cast<int>(kMaxVertexSprites)), 1);
    m_pVertexArray.reset(new Vertex2D[static_cast<size_t>(capacity) * 4]);
    m_pIndexArray.reset(new uint16_t[static_cast<size_t>(capacity) * 6]);
    uint16_t* index = m_pIndexArray.get();
    for (int i = 0; i < capacity; i++)
    {
        // Each quad uses four vertices and six indices, forming triangles (0,1,2) and (2,1,3).
        uint16_t first = static_cast<uint16_t>(i * 4);
        *index++ = first;
        *index++ = static_cast<uint16_t>(first + 1);
        *index++ = static_cast<uint16_t>(first + 2);
        *index++ = static_cast<uint16_t>(first + 2);
        *index++ = static_cast<uint16_t>(first + 1);
        *index++ = static_cast<uint16_t>(first + 3);
    }
    m_iVertexCapacity = capacity;
    Renderer* renderer = GetRenderer();
    // This is reached only from Draw, which has already checked for a renderer. The vertex object
    // is created once and reused.
    if (!m_pVertexObject) renderer->CreateVertices(sizeof(Vertex2D), &m_pVertexObject);
    renderer->SetIndices(m_pVertexObject, m_pIndexArray.get(), static_cast<uint32_t>(capacity) * 6);
}

void cSpriteMgrEx::StartBatch(OrvShader* shader, cImage* texture, uint32_t stateKey, const cSprite& first)
{
    m_Batch.shader = shader;
    m_Batch.texture = texture;
    m_Batch.stateKey = stateKey;
    // The batch uses the first sprite's full state; later sprites join only when their state key
    // matches.
    m_Batch.state = DrawStateFor(first.m_RenderState);
    m_Batch.count = 0;
    // The vertex layout is rebuilt for each batch from that batch's shader.
    BuildVertex2DLayout(*shader, m_BatchLayout);
}

void cSpriteMgrEx::Flush()
{
    int count = m_Batch.count;
    // An empty flush does nothing, so callers can flush before any break without checking first.
    if (count == 0) return;
    m_Batch.count = 0;
    m_iSpritesInBatches += count;
    m_iBatches++;
    Renderer* renderer = GetRenderer();
    OrvShader* shader = m_Batch.shader;
    renderer->BindPipeline(&m_pPipeline, shader, &m_Batch.state, &m_BatchLayout, this);
    TextureBinding binding;
    std::span<const TextureBinding> textures;
    // An untextured batch binds an empty texture list.
    if (cImage* texture = m_Batch.texture)
    {
        binding.texture = texture->GetTexture();
        binding.uvBounds = &texture->GetUVBounds();
        textures = std::span<const TextureBinding>(&binding, 1);
    }
    renderer->BindShaderConstants(nullptr, shader, {}, {}, textures, &m_pConstantBindings);
    renderer->SetVertices(m_pVertexObject, m_pVertexArray.get(), static_cast<uint32_t>(count) * 4);
    // Six indices per quad, matching the index array built in ResizeVertexArrays.
    renderer->DrawVertices(nullptr, m_pVertexObject, count * 6);
}

void cSpriteMgrEx::Draw(int splitDepth, int pass)
{
    if (!GetRenderer()) return;
    // Every pass except pass 1 zeroes these counters first; pass 1 adds to what is already there.
    if (pass != 1) m_iSpritesInBatches = m_iBatches = m_iEntriesDrawn = 0;
    SpriteDrawContext context = SpriteDrawContext::Current();

    int entries = 0, sprites = 0;
    bool stored = Collect(splitDepth, pass, context, entries, sprites);
    // An empty pass returns before KeepCapacity, so the shrink counters do not advance on it.
    if (entries == 0) return;
    KeepCapacity(entries, sprites);
    // The second collection is needed only when the first ran out of room; KeepCapacity has since
    // grown the array to fit.
    if (!stored) Collect(splitDepth, pass, context, entries, sprites);
    m_iEntriesDrawn += entries;

    // The result may land in either buffer, so the returned pointer is used rather than
    // m_pSortArray.
    SortItem* sorted = RadixSortByKey(m_pSortArray.get(), m_pSortScratch.get(), static_cast<size_t>(entries));

    // Back to front: the greatest depth first; equal depths keep list order, so the oldest
    // sprite is drawn first and other kinds over the sprites.
    SpriteDrawCounters& counters = GetSpriteDrawCounters();
    Vertex2D* vertices = m_pVertexArray.get();
    m_Batch.count = 0;
    uint32_t batched = 0;
    uint64_t pixels = 0;
    // Walking from the end visits the largest keys first, which is the greatest depth first.
    for (int i = entries - 1; i >= 0; i--)
    {
        Entry* entry = sorted[i].entry;
        if (entry->kind != kSprite)
        {
            // A non-sprite item ends the current batch and draws itself between sprites.
            Flush();
            static_cast<cManagedItem*>(entry->item)->Draw();
            continue;
        }
        cSprite& sprite = *static_cast<cSprite*>(entry->item);
        OrvShader* shader = sprite.GetDrawShader();
        // Sprites whose shader has no program data are skipped without drawing.
        if (!shader || !shader->programData) continue;
        // Extra texture stages, a scissor of the sprite's own, or per-sprite shader constants
        // cannot share a batch, so such sprites are drawn alone.
        if (sprite.m_iHighestStage > 0 || (sprite.m_iFlags & cSprite::kOwnScissor) ||
            (shader->flags & ShaderFlags::kPerSpriteConstants))
        {
            Flush();
            DrawAlone(sprite, context);
            continue;
        }
        cImage* texture = sprite.m_pImage;
        // Sub-images share their root's texture, so they batch by the root.
        if (texture && texture->GetParent()) texture = texture->GetRoot();
        uint32_t stateKey = SpriteStateKey(sprite.m_RenderState.stateWord);
        Batch& batch = m_Batch;
        // A new batch starts on any change of shader, texture or state key, or once the batch has
        // grown past kMaxBatchSprites.
        if (batch.count == 0 || shader != batch.shader || texture != batch.texture || stateKey != batch.stateKey ||
            batch.count > kMaxBatchSprites)
        {
            Flush();
            StartBatch(shader, texture, stateKey, sprite);
        }
        sprite.WriteVertices(vertices + batch.count * 4, context);
        batch.count++;
        batched++;
        // Pixel counts are summed in 64 bits, since many large sprites can exceed 32 bits.
        pixels += sprite.DevicePixelArea(context.pixelsPerVirtualX, context.pixelsPerVirtualY);
    }
    // This draws whatever the last batch still holds.
    Flush();
    counters.spritesDrawn += batched;
    counters.pixelsDrawn += pixels;
}

//-----------------------------------------------------------------------------
// [single]
//-----------------------------------------------------------------------------

void cSpriteMgrEx::DrawSingle(cSprite* sprite)
{
    if (!sprite || !GetRenderer()) return;
    DrawAlone(*sprite, SpriteDrawContext::Current());
}

void cSpriteMgrEx::DrawAlone(cSprite& sprite, const SpriteDrawContext& context)
{
    // DrawAlone runs its own visibility and screen test, because DrawSingle reaches it without
    // going through Collect.
    if (!(sprite.m_iFlags & cSprite::kVisible) || !sprite.IsOnScreen(context)) return;
    OrvShader* shader = sprite.GetDrawShader();
    if (!shader || !shader->programData) return;
    Renderer* renderer = GetRenderer();

    // The four-vertex buffer is allocated lazily, once per sprite.
    if (!sprite.m_pVertices) sprite.m_pVertices.reset(new Vertex2D[4]);
    sprite.WriteVertices(sprite.m_pVertices.get(), context);
    // The sprite's kColorsStale flag is cleared now that its vertices have been rewritten.
    sprite.m_iFlags &= ~cSprite::kColorsStale;
    // One vertex object is shared by every lone draw and refilled each time.
    if (!m_pSingleVertices) renderer->CreateVertices(sizeof(Vertex2D), &m_pSingleVertices);
    renderer->SetVertices(m_pSingleVertices, sprite.m_pVertices.get(), 4);
    if (sprite.m_iFlags & cSprite::kLayoutStale)
    {
        BuildVertex2DLayout(*shader, sprite.m_Layout);
        // Four vertices drawn as a strip make the same two triangles as the batched index pattern.
        sprite.m_Layout.primitive = kPrimitiveTriangleStrip;
        sprite.m_iFlags &= ~cSprite::kLayoutStale;
    }

    if (sprite.m_iFlags & cSprite::kOwnScissor)
    {
        float left = sprite.m_fScissor[0], top = sprite.m_fScissor[1];
        float right = sprite.m_fScissor[2], bottom = sprite.m_fScissor[3];
        // The scissor is mapped through the view the same way as the sprite: scaled by zoom, then
        // shifted.
        if ((sprite.m_iFlags & cSprite::kFollowsView) && !context.viewIsIdentity)
        {
            float zoom = context.view.zoom;
            left = left * zoom + context.viewAddX;
            right = right * zoom + context.viewAddX;
            top = top * zoom + context.viewAddY;
            bottom = bottom * zoom + context.viewAddY;
        }
        int x1 = VirtualToDeviceX(left), x2 = VirtualToDeviceX(right);
        int y1 = VirtualToDeviceY(top), y2 = VirtualToDeviceY(bottom);
        RenderState& state = sprite.m_RenderState;
        // min accepts corners in either order and the clamp fits the 16-bit fields. For example,
        // x1 = 300 and x2 = 100 give x 100 with width 200.
        state.scissorX = static_cast<uint16_t>(std::clamp(std::min(x1, x2), 0, 0xFFFF));
        state.scissorY = static_cast<uint16_t>(std::clamp(std::min(y1, y2), 0, 0xFFFF));
        // Corners may lie at the ends of the int range: their distance is taken in 64 bits.
        state.scissorWidth = static_cast<uint16_t>(std::min<int64_t>(std::abs(int64_t{x2} - x1), 0xFFFF));
        state.scissorHeight = static_cast<uint16_t>(std::min<int64_t>(std::abs(int64_t{y2} - y1), 0xFFFF));
    }
    // The state is kept in a member, so the pointer passed to BindPipeline refers to a live
    // object.
    m_SingleState = DrawStateFor(sprite.m_RenderState);
    renderer->BindPipeline(&sprite.m_pPipeline, shader, &m_SingleState, &sprite.m_Layout, &sprite);

    OrvShaderConstantValue* constants[2] = {};
    ShaderConstantList perSprite;
    if (shader->flags & ShaderFlags::kPerSpriteConstants)
    {
        if (!sprite.m_pSpritePos)
        {
            // The constant objects are created once per sprite, named as the shader expects, and
            // updated on every draw after that.
            sprite.m_pSpritePos = std::make_unique<OrvShaderConstantValue>();
            sprite.m_pSpritePos->SetName("orv_spritepos");
            sprite.m_pSpriteSize = std::make_unique<OrvShaderConstantValue>();
            sprite.m_pSpriteSize->SetName("orv_spritesize");
        }
        sprite.m_pSpritePos->SetVector2(sprite.m_fX, sprite.m_fY);
        sprite.m_pSpriteSize->SetVector2(sprite.m_fWidth, sprite.m_fHeight);
        constants[0] = sprite.m_pSpritePos.get();
        constants[1] = sprite.m_pSpriteSize.get();
        perSprite = ShaderConstantList(constants, 2);
    }
    TextureBinding bindings[cSprite::kMaxStages];
    // This binds stages 0 through m_iHighestStage; empty stages keep default bindings.
    size_t stages = static_cast<size_t>(sprite.m_iHighestStage + 1);
    for (size_t i = 0; i < stages; i++)
    {
        if (cImage* image = sprite.m_pStages[i])
        {
            bindings[i].texture = image->GetTexture();
            bindings[i].uvBounds = &image->GetUVBounds();
        }
    }
    renderer->BindShaderConstants(nullptr, shader, perSprite, {}, std::span<const TextureBinding>(bindings, stages),
                                  &sprite.m_pConstantBindings);
    renderer->DrawVertices(nullptr, m_pSingleVertices, -1);

    SpriteDrawCounters& counters = GetSpriteDrawCounters();
    counters.spritesDrawn++;
    counters.singleDraws++;
    // A lone draw counts toward both spritesDrawn and singleDraws.
    counters.pixelsDrawn += sprite.DevicePixelArea(context.pixelsPerVirtualX, context.pixelsPerVirtualY);
}

//-----------------------------------------------------------------------------
// [reset]
//-----------------------------------------------------------------------------

namespace
{
// Each obsolete switch shows its message once per run.
std::array<bool, 4>& ObsoleteShown()
{
    // Four flags, one per obsolete switch, indexed 0 to 3 by the callers below.
    static std::array<bool, 4> shown{};
    return shown;
}

void ShowObsolete(int which, const char* name)
{
    bool& shown = ObsoleteShown()[static_cast<size_t>(which)];
    // Later calls return here, so the message appears at most once until the next reset.
    if (shown) return;
    shown = true;
    cString text(name);
    text.Append("() has been removed from Brightloom and no longer does anything, it should be removed from your code");
    Engine::Message(text.GetStr());
}
} // namespace

void ResetSpriteManager()
{
    cSpriteMgrEx& manager = GetSpriteManager();
    manager.Clear();
    manager.m_iSpritesInBatches = manager.m_iBatches = manager.m_iEntriesDrawn = manager.m_iManagedSprites = 0;
    ResetSpriteDrawCounters();
    ResetView2D();
    // Clearing the flags lets each obsolete message show again after a reset.
    ObsoleteShown().fill(false);
}

//-----------------------------------------------------------------------------
// [facade]
//-----------------------------------------------------------------------------

void Engine::DrawSprite(uint32_t id)
{
    // This does its own lookup and report rather than using FindSpriteOrReport.
    cSprite* sprite = FindSprite(id);
    if (!sprite)
    {
        ReportMissing("Sprite", id);
        return;
    }
    // The sprite is drawn immediately through DrawAlone, outside the depth-sorted list.
    GetSpriteManager().DrawSingle(sprite);
}

// Each switch only shows its one-time message, under its own index.
void Engine::SetSortCreated() { ShowObsolete(0, "SetSortCreated"); }
void Engine::SetSortDepth() { ShowObsolete(1, "SetSortDepth"); }
void Engine::SetSortTextures() { ShowObsolete(2, "SetSortTextures"); }
void Engine::SetSortTransparentDepth() { ShowObsolete(3, "SetSortTransparentDepth"); }

} // namespace Orv
