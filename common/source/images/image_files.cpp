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

bool ReadWholeFile(const char* name, std::vector<uint8_t>& out)
{
    cFile file;
    if (!file.OpenToRead(name)) return false;
    int64_t size = file.GetSize();
    if (size <= 0 || size > kMaxPictureFileBytes) return false;
    out.resize(static_cast<size_t>(size));
    return file.ReadData(out.data(), static_cast<uint32_t>(size)) == static_cast<int>(size);
}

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
    std::vector<uint8_t> bytes;
    bool ok = ReadWholeFile(name, bytes);
    if (ok)
        ok = HasPngExtension(name) ? DecodePNG(bytes.data(), bytes.size(), out)
                                   : DecodeJPEG(bytes.data(), bytes.size(), out);
    if (!ok)
    {
        ReportErrorF("Failed to load image: %s", name);
        out = DecodedImage{};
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
