// ImageCacher: the thread that resizes and writes image files in the background.
//
// Pre-cache jobs decode a picture, resample it and write it as PNG in the write folder, with a
// scaled " subimages.txt" when the source has a side file. Save jobs write given pixels as PNG or
// JPEG. Jobs run in the order queued. The thread touches no image object: it reads files, works
// in its own buffers and writes files.
#pragma once

#include "common/source/base/orv_string.h"
#include "common/source/base/orv_thread.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace Orv
{

class ImageCacher : public OrvThread
{
public:
    struct PreCacheJob
    {
        cString file; // with the folder it was queued in
        float scaleX = 1, scaleY = 1;
        uint32_t maxSize = 0; // the largest side of the copy: the device's limit, or 16384 without one
    };
    struct SaveJob
    {
        cString file;
        std::vector<uint8_t> pixels; // RGBA, zlib-compressed when compressed is set
        bool compressed = false;
        uint32_t width = 0, height = 0;
    };

    // Normally the first queued job starts the thread; held back, it waits for Start.
    explicit ImageCacher(bool startOnFirstJob = true) : m_bStartOnFirstJob(startOnFirstJob) {}
    ~ImageCacher() override;

    void QueuePreCache(PreCacheJob job);
    // False (and nothing queued) when a save of the same file is still waiting.
    bool QueueSave(SaveJob job);
    // Blocks until the queue is empty and no job is being worked on.
    void WaitUntilIdle();

    // "<stem>_<sx>_<sy>.png", the name a pre-cached copy of file is written under.
    static void CachedName(const char* file, float scaleX, float scaleY, cString& out);

protected:
    void Run() override;

private:
    struct Job
    {
        bool save;
        PreCacheJob preCache;
        SaveJob saveJob;
    };

    void Queue(Job job);
    static void RunPreCache(const PreCacheJob& job);
    static void RunSave(const SaveJob& job);

    std::mutex m_QueueLock;
    std::condition_variable m_IdleCondition;
    std::deque<Job> m_Jobs;
    bool m_bBusy = false;
    bool m_bStartOnFirstJob;
};

// The engine's cache thread, started with its first job. Null until then.
ImageCacher* GetImageCacher(bool create);
// Stops the thread and drops its queue.
void StopImageCacher();

} // namespace Orv
