/*
 * Implements the chained table behind cIdMap as a power-of-two array of singly linked chains. New
 * entries go to the head of their chain, and id and text entries share the chains, told apart by a
 * key length of zero for ids. Removal goes through Unlink, which moves the one-ahead walk cursor
 * off an entry before freeing it. The table tracks the highest id added so that FindFreeId can
 * begin its search above it.
 */
#include "idmap.h"

namespace Orv
{

cIdMapBase::cIdMapBase(uint32_t requestedSize)
{
    // The bucket count doubles from 1 until it reaches the request, and the shift counts the
    // doublings. For example, 100 gives 128 buckets and shift 7, while 0 or 1 gives a single
    // bucket.
    while (m_iBucketCount < requestedSize)
    {
        m_iBucketCount *= 2;
        m_iShift++;
    }
    // The trailing () zero-fills the array, so every chain starts empty.
    m_pBuckets = new Entry*[m_iBucketCount]();
}

cIdMapBase::~cIdMapBase()
{
    // Frees entries and copied keys only; the objects are not owned and stay alive.
    Clear();
    delete[] m_pBuckets;
}

uint32_t cIdMapBase::HashText(const char* key, uint32_t length)
{
    uint32_t hash = 2166136261u;
    for (uint32_t i = 0; i < length; i++)
    {
        // Bytes are signed before the XOR, so characters above 127 hash as negative values.
        hash ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(key[i])));
        hash *= 16777619u;
    }
    return hash;
}

void cIdMapBase::AddEntry(void* object, uint32_t id)
{
    uint32_t bucket = Bucket(id);
    // There is no duplicate check: a second entry with the same id goes in front, so Find and
    // Remove reach it first.
    m_pBuckets[bucket] = new Entry{id, m_pBuckets[bucket], object, 0, nullptr};
    if (id > m_iHighestId) m_iHighestId = id;
    m_iCount++;
    // Past kMaxAutoId the high-water mark drops back to kStartId, so FindFreeId searches from
    // 100001 again.
    if (m_iHighestId > kMaxAutoId) m_iHighestId = kStartId;
}

void* cIdMapBase::FindEntry(uint32_t id) const
{
    if (m_iCount == 0) return nullptr;
    for (Entry* entry = m_pBuckets[Bucket(id)]; entry; entry = entry->next)
    {
        // Text entries keep their hash in id, so the zero key length stops a text hash from
        // answering an id lookup.
        if (entry->id == id && entry->keyLength == 0) return entry->object;
    }
    return nullptr;
}

void cIdMapBase::Unlink(Entry** link)
{
    Entry* entry = *link;
    // Moving the cursor before the unlink keeps a walk from landing on the freed entry.
    if (entry == m_pCursor) AdvanceCursor();
    *link = entry->next;
    if (m_iCount > 0) m_iCount--;
    delete[] entry->key;
    delete entry;
}

void* cIdMapBase::RemoveEntry(uint32_t id)
{
    if (m_iCount == 0) return nullptr;
    for (Entry** link = &m_pBuckets[Bucket(id)]; *link; link = &(*link)->next)
    {
        if ((*link)->id == id && (*link)->keyLength == 0)
        {
            void* object = (*link)->object;
            Unlink(link);
            return object;
        }
    }
    return nullptr;
}

void cIdMapBase::AddTextEntry(void* object, const char* key)
{
    uint32_t length = static_cast<uint32_t>(strlen(key));
    // The key is copied with its terminator, so the caller's string need not outlive the entry.
    char* copy = new char[length + 1];
    memcpy(copy, key, length + 1);
    uint32_t hash = HashText(key, length);
    uint32_t bucket = Bucket(hash);
    // Text entries leave the highest id unchanged.
    m_pBuckets[bucket] = new Entry{hash, m_pBuckets[bucket], object, length, copy};
    m_iCount++;
}

void* cIdMapBase::FindTextEntry(const char* key) const
{
    if (m_iCount == 0) return nullptr;
    uint32_t length = static_cast<uint32_t>(strlen(key));
    for (Entry* entry = m_pBuckets[Bucket(HashText(key, length))]; entry; entry = entry->next)
    {
        // A zero length never matches, so an empty key is never found or removed here.
        if (entry->keyLength == length && length > 0 && memcmp(entry->key, key, length) == 0) return entry->object;
    }
    return nullptr;
}

void* cIdMapBase::RemoveTextEntry(const char* key)
{
    if (m_iCount == 0) return nullptr;
    uint32_t length = static_cast<uint32_t>(strlen(key));
    for (Entry** link = &m_pBuckets[Bucket(HashText(key, length))]; *link; link = &(*link)->next)
    {
        Entry* entry = *link;
        if (entry->keyLength == length && length > 0 && memcmp(entry->key, key, length) == 0)
        {
            void* object = entry->object;
            Unlink(link);
            return object;
        }
    }
    return nullptr;
}

uint32_t cIdMapBase::FindFreeId(uint32_t limit) const
{
    // Candidates run from just above the highest id to the limit, then wrap to 1.
    uint32_t first = 1;
    uint32_t wrapEnd = 0;
    // When the highest id is at or above the limit, only 1 to the limit is searched. With highest
    // 100000 and the default limit, 100001 upward is tried first, then 1 to 100000.
    if (m_iHighestId < limit)
    {
        first = m_iHighestId + 1;
        wrapEnd = m_iHighestId;
    }
    if (m_iCount == 0) return first;
    // The counter is 64-bit so that a limit of 4294967295 ends the loop instead of wrapping to 0.
    for (uint64_t id = first; id <= limit; id++)
    {
        if (!FindEntry(static_cast<uint32_t>(id))) return static_cast<uint32_t>(id);
    }
    for (uint32_t id = 1; id <= wrapEnd; id++)
    {
        if (!FindEntry(id)) return id;
    }
    // 0 means every candidate id is taken.
    return 0;
}

void* cIdMapBase::FirstEntry()
{
    if (m_iCount == 0) return nullptr;
    m_pCursor = nullptr;
    m_iCursorBucket = 0;
    for (uint32_t bucket = 0; bucket < m_iBucketCount; bucket++)
    {
        for (Entry* entry = m_pBuckets[bucket]; entry; entry = entry->next)
        {
            // Entries with a null object are skipped when the walk picks its first entry.
            if (!entry->object) continue;
            m_pCursor = entry;
            m_iCursorBucket = bucket;
            // The cursor moves one past the entry being returned, so the caller may remove and
            // delete that object before NextEntry.
            AdvanceCursor();
            return entry->object;
        }
    }
    return nullptr;
}

void* cIdMapBase::NextEntry()
{
    if (!m_pCursor) return nullptr;
    void* object = m_pCursor->object;
    AdvanceCursor();
    return object;
}

void cIdMapBase::AdvanceCursor()
{
    // Every caller holds a non-null cursor. The next entry in the chain comes first, then the head
    // of the next non-empty bucket; if neither exists, the walk ends.
    if (m_pCursor->next)
    {
        m_pCursor = m_pCursor->next;
        return;
    }
    for (uint32_t bucket = m_iCursorBucket + 1; bucket < m_iBucketCount; bucket++)
    {
        if (m_pBuckets[bucket])
        {
            m_pCursor = m_pBuckets[bucket];
            m_iCursorBucket = bucket;
            return;
        }
    }
    m_pCursor = nullptr;
    m_iCursorBucket = 0;
}

void cIdMapBase::Clear()
{
    for (uint32_t bucket = 0; bucket < m_iBucketCount; bucket++)
    {
        Entry* entry = m_pBuckets[bucket];
        while (entry)
        {
            Entry* next = entry->next;
            delete[] entry->key;
            delete entry;
            entry = next;
        }
        // The bucket array itself is kept, so the table is reused at the same size.
        m_pBuckets[bucket] = nullptr;
    }
    m_iCount = 0;
    m_iHighestId = kStartId;
    m_pCursor = nullptr;
    m_iCursorBucket = 0;
}

} // namespace Orv
