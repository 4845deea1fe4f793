// cSpriteMgrEx: the engine's one 2D draw manager.
//
// It holds every drawable 2D item in one list (sprites, and the particle emitters, texts, edit
// boxes and skeletons that draw themselves), updates the sprites once a frame and draws the
// items of a pass in depth order. Runs of compatible sprites (same shader, texture and state)
// become one vertex upload and one indexed draw; a sprite that needs more than a batch can give
// (extra texture stages, its own scissor, per-sprite shader constants) is drawn alone.
//
// The renderer only executes: every batching decision is made here.
#pragma once

#include "common/source/display/display.h"
#include "renderer/render_state.h"

#include <cstdint>
#include <memory>

namespace Orv
{

class cSprite;
class OrvShader;
class cImage;
struct RendererVertices;
struct RendererPipeline;
struct RendererConstantBindings;

// What the draw of one pass needs to know of the display and the view, worked out once.
struct SpriteDrawContext
{
    float stretch = 1; // display aspect / (virtual width / virtual height)
    View2D view;
    bool viewIsIdentity = true;
    float viewAddX = 0, viewAddY = 0; // world to screen: x * zoom + viewAddX
    float boundsLeft = 0, boundsRight = 0, boundsTop = 0, boundsBottom = 0;
    float virtualPerPixelX = 1, virtualPerPixelY = 1; // one device pixel in virtual units
    float pixelsPerVirtualX = 1, pixelsPerVirtualY = 1;

    // Reads the display mapping and the engine's 2D view.
    static SpriteDrawContext Current();
};

// A list item other than a sprite: it has a depth and draws itself.
class cManagedItem
{
public:
    virtual ~cManagedItem() = default;
    virtual int GetDepth() const = 0;
    virtual void Draw() = 0;
};

// What the frame's sprite drawing did; the back pass of Render starts it afresh.
struct SpriteDrawCounters
{
    uint32_t spritesDrawn = 0; // visible sprites drawn, batched or alone
    uint32_t singleDraws = 0;  // sprites drawn alone
    uint64_t pixelsDrawn = 0;  // fill: each drawn sprite's size in whole device pixels
};
SpriteDrawCounters& GetSpriteDrawCounters();
void ResetSpriteDrawCounters();

class cSpriteMgrEx
{
public:
    enum Kind : uint32_t
    {
        kSprite = 1,
        kParticles = 2,
        kText = 3,
        kEditBox = 4,
        kSkeleton = 5,
    };
    static constexpr int kMaxBatchSprites = 12000; // a batch grows while it holds no more
    static constexpr int kMaxVertexSprites = 15000;

    cSpriteMgrEx() = default;
    virtual ~cSpriteMgrEx();
    cSpriteMgrEx(const cSpriteMgrEx&) = delete;
    cSpriteMgrEx& operator=(const cSpriteMgrEx&) = delete;

    void AddSprite(cSprite* sprite);
    void AddParticles(cManagedItem* item) { AddItem(kParticles, item); }
    void AddText(cManagedItem* item) { AddItem(kText, item); }
    void AddEditBox(cManagedItem* item) { AddItem(kEditBox, item); }
    void AddSkeleton(cManagedItem* item) { AddItem(kSkeleton, item); }
    void RemoveSprite(cSprite* sprite);
    void RemoveParticles(cManagedItem* item) { RemoveItem(kParticles, item); }
    void RemoveText(cManagedItem* item) { RemoveItem(kText, item); }
    void RemoveEditBox(cManagedItem* item) { RemoveItem(kEditBox, item); }
    void RemoveSkeleton(cManagedItem* item) { RemoveItem(kSkeleton, item); }
    // Unlinks every sprite and drops the arrays and renderer handles (rebuilt by the next draw).
    void RemoveAllSprites();
    // Unlinks everything and drops the same resources.
    void Clear();

    // The per-frame update of every sprite in the list.
    virtual void Update(float step);
    // Pass 2: entries deeper than the split depth; pass 1: the others; anything else: all.
    void Draw(int splitDepth, int pass);
    // One sprite on its own, now.
    void DrawSingle(cSprite* sprite);

    // Statistics of the last draw (the front pass adds to the back pass's).
    int GetSpritesInBatches() const { return m_iSpritesInBatches; }
    int GetBatchCount() const { return m_iBatches; }
    int GetEntriesDrawn() const { return m_iEntriesDrawn; }
    int GetManagedSprites() const { return m_iManagedSprites; }
    // Buffer sizes and their shrink counters, for tests.
    int GetVertexCapacity() const { return m_iVertexCapacity; }
    int GetSortCapacity() const { return m_iSortCapacity; }
    int GetVertexShrinkCount() const { return m_iVertexShrink; }
    int GetSortShrinkCount() const { return m_iSortShrink; }

private:
    friend void ResetSpriteManager();

    struct Entry
    {
        uint32_t kind;
        void* item;
        Entry* prev;
        Entry* next;
    };
    struct SortItem
    {
        uint32_t key;
        Entry* entry;
    };
    // The batch being collected.
    struct Batch
    {
        OrvShader* shader = nullptr;
        cImage* texture = nullptr; // a root image, or none
        uint32_t stateKey = 0;
        RenderState state;
        int count = 0;
    };

    void AddItem(uint32_t kind, cManagedItem* item);
    void RemoveItem(uint32_t kind, cManagedItem* item);
    void InsertBefore(Entry* entry, Entry* before);
    void Unlink(Entry* entry);
    void ReleaseResources();

    // Collects the entries of a pass into the sort array; false when the array was too small
    // and nothing was stored.
    bool Collect(int splitDepth, int pass, const SpriteDrawContext& context, int& entries, int& sprites);
    void KeepCapacity(int entries, int sprites);
    void ResizeVertexArrays(int sprites);
    void StartBatch(OrvShader* shader, cImage* texture, uint32_t stateKey, const cSprite& first);
    void Flush();
    void DrawAlone(cSprite& sprite, const SpriteDrawContext& context);

    RendererVertices* m_pVertexObject = nullptr;
    RendererPipeline* m_pPipeline = nullptr;
    RendererConstantBindings* m_pConstantBindings = nullptr;
    std::unique_ptr<Vertex2D[]> m_pVertexArray;
    std::unique_ptr<uint16_t[]> m_pIndexArray;
    int m_iVertexCapacity = 0;
    int m_iSortCapacity = 0;
    int m_iVertexShrink = 0;
    int m_iSortShrink = 0;
    Entry* m_pFirst = nullptr;
    Entry* m_pLast = nullptr;
    std::unique_ptr<SortItem[]> m_pSortArray;
    std::unique_ptr<SortItem[]> m_pSortScratch;
    int m_iSpritesInBatches = 0;
    int m_iBatches = 0;
    int m_iEntriesDrawn = 0;
    int m_iManagedSprites = 0;

    Batch m_Batch;
    VertexLayout m_BatchLayout;
    RendererVertices* m_pSingleVertices = nullptr;
    RenderState m_SingleState;
};

// The one instance, made with the engine.
cSpriteMgrEx& GetSpriteManager();

// The render state a draw hands to the renderer for a sprite's state word. The draw order
// already puts later and nearer sprites last, so a depth test that lets an equal depth through
// keeps "later is on top" for opaque sprites as it is for blended ones.
RenderState DrawStateFor(const RenderState& state);

// The batch-compatibility key of a state word: depth bits count only with the depth test on,
// blend bits only with blending on.
inline uint32_t SpriteStateKey(uint32_t stateWord)
{
    if (!(stateWord & StateBits::kDepthTest)) stateWord &= ~0x1FE00u;
    if (!(stateWord & StateBits::kBlend)) stateWord &= ~0x1FFu;
    return stateWord;
}

// Empties the manager and returns the view and counters to their defaults.
void ResetSpriteManager();

} // namespace Orv
