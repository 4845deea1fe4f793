// From a file name to decoded pixels: finding the file, reading it, choosing the decoder.
#include "common/source/base/error_report.h"
#include "common/source/files/file.h"
#include "common/source/images/decode/image_decode.h"

#include <cctype>

namespace Orv
{

namespace
{

// Larger files cannot hold a picture the decoders would accept.
constexpr int64_t kMaxPictureFileBytes = int64_t{1} << 30;

bool HasPngExtension(const char* name)
{
    cString text(name);
    int dot = text.RevFind('.');
    if (dot < 0) return false;
    const char* ext = text.GetStr() + dot;
    const char* png = ".png";
    for (int i = 0; i < 4; i++)
        if (tolower(static_cast<unsigned char>(ext[i])) != png[i]) return false;
    return ext[4] == '\0';
}

int ReadFromFile(void* user, uint8_t* buffer, int length)
{
    int read = static_cast<cFile*>(user)->ReadData(buffer, static_cast<uint32_t>(length));
    return read < 0 ? 0 : read;
}

} // namespace

bool LoadPictureFile(const char* name, DecodedImage& out)
{
    if (!cFile::Exists(name))
    {
        ReportErrorF("Could not find image: %s", name);
        return false;
    }
    // Decoded as it is read: the file never needs a copy in memory.
    cFile file;
    bool ok = file.OpenToRead(name);
    if (ok)
    {
        const int64_t size = file.GetSize();
        ok = size > 0 && size <= kMaxPictureFileBytes;
    }
    if (ok) ok = HasPngExtension(name) ? DecodePNG(ReadFromFile, &file, out) : DecodeJPEG(ReadFromFile, &file, out);
    if (!ok)
    {
        ReportErrorF("Failed to load image: %s", name);
        // The buffer's memory stays with the caller for the next picture.
        ClearDecodedPixels(out);
    }
    return ok;
}

bool LoadGifFile(const char* name, DecodedGif& out)
{
    cFile file;
    if (!file.OpenToRead(name))
    {
        ReportWarning("Failed to load gif image");
        return false;
    }
    return DecodeGIF(ReadFromFile, &file, out);
}

} // namespace Orv
