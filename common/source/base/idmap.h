// cIdMap: the id table every object family lives in.
//
// A fixed-size chained hash table from an unsigned 32-bit id to a non-owning object pointer. It
// never grows or rehashes: each family picks its bucket count once. It chooses free ids for
// objects created without one (starting above 100000, so ids a game picks by hand stay clear of
// them), and its walk cursor always points one entry ahead, so the object just returned by
// First or Next may be removed and deleted before the next call.
//
// The same table also serves text keys (AddText, FindText, RemoveText), hashed with FNV-1a.
#pragma once

#include <cstdint>
#include <cstring>

namespace Orv
{

class cIdMapBase
{
public:
    static constexpr uint32_t kStartId = 100000;
    static constexpr uint32_t kMaxAutoId = 2147483647;

    explicit cIdMapBase(uint32_t requestedSize);
    ~cIdMapBase();
    cIdMapBase(const cIdMapBase&) = delete;
    cIdMapBase& operator=(const cIdMapBase&) = delete;

    uint32_t Count() const { return m_iCount; }
    uint32_t GetBucketCount() const { return m_iBucketCount; }
    uint32_t GetHighestId() const { return m_iHighestId; }
    uint32_t FindFreeId(uint32_t limit = kMaxAutoId) const;
    void Clear();

    static uint32_t HashText(const char* key, uint32_t length);

protected:
    struct Entry
    {
        uint32_t id;
        Entry* next;
        void* object;
        uint32_t keyLength;
        char* key;
    };

    uint32_t Bucket(uint32_t hash) const
    {
        uint32_t h = hash ^ (hash >> 16);
        return (h ^ (h >> m_iShift)) & (m_iBucketCount - 1);
    }

    void AddEntry(void* object, uint32_t id);
    void* FindEntry(uint32_t id) const;
    void* RemoveEntry(uint32_t id);
    void AddTextEntry(void* object, const char* key);
    void* FindTextEntry(const char* key) const;
    void* RemoveTextEntry(const char* key);
    void* FirstEntry();
    void* NextEntry();

private:
    void AdvanceCursor();
    void Unlink(Entry** link);

    Entry** m_pBuckets;
    Entry* m_pCursor = nullptr;
    uint32_t m_iCursorBucket = 0;
    uint32_t m_iBucketCount = 1;
    uint32_t m_iHighestId = kStartId;
    uint32_t m_iCount = 0;
    uint32_t m_iShift = 0;
};

// Typed face of the table; the table never owns T.
template <typename T> class cIdMap : public cIdMapBase
{
public:
    explicit cIdMap(uint32_t requestedSize) : cIdMapBase(requestedSize) {}

    void Add(T* object, uint32_t id) { AddEntry(object, id); }
    T* Find(uint32_t id) const { return static_cast<T*>(FindEntry(id)); }
    T* Remove(uint32_t id) { return static_cast<T*>(RemoveEntry(id)); }
    void AddText(T* object, const char* key) { AddTextEntry(object, key); }
    T* FindText(const char* key) const { return static_cast<T*>(FindTextEntry(key)); }
    T* RemoveText(const char* key) { return static_cast<T*>(RemoveTextEntry(key)); }
    T* First() { return static_cast<T*>(FirstEntry()); }
    T* Next() { return static_cast<T*>(NextEntry()); }
};

} // namespace Orv
