/*
 * ImageCacher runs resize and save jobs on its own thread. Queue appends a job under m_QueueLock,
 * starts the thread when m_bStartOnFirstJob is set, and wakes it. Run takes jobs from the front
 * and sets m_bBusy while one is worked on. When it finds the queue empty it notifies
 * m_IdleCondition, which is what lets WaitUntilIdle return. One instance lives in a function-local
 * static: GetImageCacher makes it on request and StopImageCacher destroys it.
 */
#include "image_cacher.h"

#include "common/source/base/error_report.h"
#include "common/source/files/file.h"
#include "common/source/images/decode/image_decode.h"
#include "image_pixels.h"
#include "image_subimages.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace Orv
{

namespace
{

// The cacher of the running engine, made by the first request that needs one.
std::unique_ptr<ImageCacher>& CacherSlot()
{
    static std::unique_ptr<ImageCacher> cacher;
    return cacher;
}

bool WriteBytes(const char* name, const std::vector<uint8_t>& bytes)
{
    cFile file;
    if (!file.OpenToWrite(name, false)) return false;
    file.WriteData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return true;
}

// Compares the text after the last '.' case-insensitively with extension, which must be lowercase:
// "shot.PNG" matches "png", but "a.png.jpg" does not.
bool HasExtension(const char* name, const char* extension)
{
    cString text(name);
    int dot = text.RevFind('.');
    if (dot < 0) return false;
    const char* ext = text.GetStr() + dot + 1;
    for (; *ext && *extension; ext++, extension++)
        if (tolower(static_cast<unsigned char>(*ext)) != *extension) return false;
    return *ext == '\0' && *extension == '\0';
}

} // namespace

// Join waits for the thread before the queue, lock and condition it uses are destroyed.
ImageCacher::~ImageCacher() { Join(); }

void ImageCacher::CachedName(const char* file, float scaleX, float scaleY, cString& out)
{
    cString stem;
    ImageNameStem(file, stem);
    // For example "media/a.png" at scales 2 and 0.5 becomes "media/a_2.000000_0.500000.png".
    out.Format("%s_%.6f_%.6f.png", stem.GetStr(), static_cast<double>(scaleX), static_cast<double>(scaleY));
}

void ImageCacher::Queue(Job job)
{
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        m_Jobs.push_back(std::move(job));
    }
    if (m_bStartOnFirstJob) Start();
    // Wake runs after the lock is released, so the woken thread can take the lock at once.
    Wake();
}

void ImageCacher::QueuePreCache(PreCacheJob job) { Queue(Job{false, std::move(job), {}}); }

bool ImageCacher::QueueSave(SaveJob job)
{
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        // Only jobs still waiting are checked: a save of the same file that the thread has already
        // taken does not block a new one.
        for (const Job& waiting : m_Jobs)
            if (waiting.save && waiting.saveJob.file == job.file.GetStr()) return false;
    }
    Queue(Job{true, {}, std::move(job)});
    return true;
}

void ImageCacher::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_QueueLock);
    // The predicate also ends the wait once IsRunning is false, so a stopped thread does not leave
    // the caller blocked.
    m_IdleCondition.wait(lock, [this] { return (m_Jobs.empty() && !m_bBusy) || !IsRunning(); });
}

void ImageCacher::Run()
{
    while (!IsStopRequested())
    {
        Job job;
        {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            if (!m_Jobs.empty())
            {
                job = std::move(m_Jobs.front());
                m_Jobs.pop_front();
                m_bBusy = true;
            }
        }
        // m_bBusy is set only when a job was taken, so false here means the queue was empty.
        if (!m_bBusy)
        {
            m_IdleCondition.notify_all();
            WaitForWake();
            continue;
        }
        if (job.save)
            RunSave(job.saveJob);
        else
            RunPreCache(job.preCache);
        {
            // Cleared under the lock so WaitUntilIdle sees an empty queue and a non-busy thread
            // together.
            std::lock_guard<std::mutex> lock(m_QueueLock);
            m_bBusy = false;
        }
    }
    // After a stop request, the jobs left are dropped and any idle waiter is released.
    std::lock_guard<std::mutex> lock(m_QueueLock);
    m_Jobs.clear();
    m_IdleCondition.notify_all();
}

void ImageCacher::RunPreCache(const PreCacheJob& job)
{
    DecodedImage source;
    if (!LoadPictureFile(job.file.GetStr(), source)) return;
    int width = ScaledSide(source.width, job.scaleX);
    int height = ScaledSide(source.height, job.scaleY);
    const int limit = static_cast<int>(job.maxSize);
    // For example, with a limit of 4096, 8000x2000 gives a factor of 0.512 and becomes 4096x1024.
    if (width > limit || height > limit)
    {
        float factor = static_cast<float>(limit) / static_cast<float>(std::max(width, height));
        width = std::clamp(static_cast<int>(std::lround(static_cast<float>(width) * factor)), 1, limit);
        height = std::clamp(static_cast<int>(std::lround(static_cast<float>(height) * factor)), 1, limit);
        ReportWarningF("Pre-cache final image size is larger than the device can support, it will be reduced to %dx%d",
                       width, height);
    }
    // Four bytes per RGBA pixel; rowsWithData lets the resampler skip the all-zero rows the
    // decoder reported.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    ResampleRGBA(source.pixels.data(), source.width, source.height, pixels.data(), static_cast<uint32_t>(width),
                 static_cast<uint32_t>(height), source.rowsWithData);
    std::vector<uint8_t> png;
    cString cachedName;
    CachedName(job.file.GetStr(), job.scaleX, job.scaleY, cachedName);
    if (!EncodePNG(pixels.data(), static_cast<uint32_t>(width), static_cast<uint32_t>(height), png) ||
        !WriteBytes(cachedName.GetStr(), png))
        return;

    std::vector<SubImageEntry> entries;
    // The side file is written only when the source has one; returning here keeps the PNG already
    // written.
    if (!ReadSideFile(job.file.GetStr(), entries)) return;
    cString sideName, line;
    // Named after the cached copy, for example "a_2.000000_0.500000 subimages.txt".
    ImageNameStem(cachedName.GetStr(), sideName);
    sideName.Append(" subimages.txt");
    cFile side;
    if (!side.OpenToWrite(sideName.GetStr(), false)) return;
    for (const SubImageEntry& entry : entries)
    {
        line.Format("%s:%f:%f:%f:%f", entry.name.GetStr(), static_cast<double>(entry.x * job.scaleX),
                    static_cast<double>(entry.y * job.scaleY), static_cast<double>(entry.width * job.scaleX),
                    static_cast<double>(entry.height * job.scaleY));
        side.WriteLine(line.GetStr());
    }
}

void ImageCacher::RunSave(const SaveJob& job)
{
    // Widening width to size_t before multiplying keeps the byte count from overflowing 32 bits.
    const size_t size = size_t{job.width} * job.height * 4;
    std::vector<uint8_t> inflated;
    const uint8_t* pixels = job.pixels.data();
    if (job.compressed)
    {
        inflated.resize(size);
        if (!DecompressPixels(job.pixels.data(), job.pixels.size(), inflated.data(), size)) return;
        pixels = inflated.data();
    }
    else if (job.pixels.size() < size)
    {
        return;
    }
    std::vector<uint8_t> bytes;
    // Any name not ending in ".png" in any case is written as JPEG at quality 95.
    bool encoded = HasExtension(job.file.GetStr(), "png") ? EncodePNG(pixels, job.width, job.height, bytes)
                                                          : EncodeJPEG(pixels, job.width, job.height, 95, bytes);
    if (encoded) WriteBytes(job.file.GetStr(), bytes);
}

ImageCacher* GetImageCacher(bool create)
{
    std::unique_ptr<ImageCacher>& cacher = CacherSlot();
    // With create false this returns null until some caller has made the instance.
    if (!cacher && create) cacher = std::make_unique<ImageCacher>();
    return cacher.get();
}

void StopImageCacher() { CacherSlot().reset(); }

} // namespace Orv
