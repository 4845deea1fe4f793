// Sections:
//   [state]      the image table, the list of all images, animated images, defaults, hooks
//   [renderer]   the few renderer operations images need
//   [loading]    Load, LoadResized, built-in pictures, GIFs, side files
//   [upload]     LoadFromData: device limit, power-of-two padding, alpha mask, upload
//   [sub-images] LoadSubImage, the sub-image table
//   [frames]     the GIF frame step
//   [sampling]   filters and wrap
//   [deletion]   the destructor and the engine reset
//   [facade]     Engine functions of the image family
#include "image.h"

#include "common/source/base/error_report.h"
#include "common/source/base/idmap.h"
#include "common/source/core/engine_clock.h"
#include "common/source/core/engine_context.h"
#include "common/source/core/engine_families.h"
#include "common/source/files/file_paths.h"
#include "common/source/files/folders.h"
#include "common/source/images/builtin/builtin_images.h"
#include "image_cacher.h"
#include "image_pixels.h"
#include "renderer/render_state.h"
#include "renderer/renderer.h"
#include <brightloom/engine.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Orv
{

//-----------------------------------------------------------------------------
// [state]
//-----------------------------------------------------------------------------

namespace
{

// The family's engine-wide state, returned to these values by ResetImageState.
struct ImageFamilyState
{
    // Every image the facade creates lives here under its id: AddImage adds it only after its
    // loader succeeds, and Engine::DeleteImage takes it out before deleting it. Images made
    // outside the facade can exist without an entry, which is why the destructor and the reset
    // check the table before removing anything.
    cIdMap<cImage> table{512};
    // An intrusive doubly linked list: the constructor pushes each new image at the head and the
    // destructor unlinks it. ResetImageState relies on this, deleting the head until the list is
    // empty.
    cImage* firstImage = nullptr; // every image, table entries and private ones alike
    // Images with a GIF animation to step. LoadGif appends, and ReleaseFrames removes. Load always
    // runs ResetForLoad (and so ReleaseFrames) before LoadGif, so an image is listed at most once.
    std::vector<cImage*> animated;
    // The constructor takes the value and then increments it, so the first image gets serial 1.
    // ResetImageState sets it back to 1.
    uint32_t nextSerial = 1;
    // The three hooks are called from the destructor only while no reset is running, and are
    // cleared by ResetImageState.
    SpriteImageHook dropFromSprite = nullptr;
    TextImageHook dropFromText = nullptr;
    ImageDeletedHook deleted = nullptr;
    // Read on every upload by TextureFlagsFromDefaults. The facade setters store ClampMode values,
    // so filter and wrap fields hold only 0 or 1.
    ImageDefaults defaults;
    // While the engine resets, every family clears itself; users are not called back then.
    bool resetting = false;
    // A picture buffer kept from one load to the next: pictures are decoded into it, and it gets
    // back whatever buffer the renderer gives up at upload, so loading does not allocate and
    // first touch megabytes of fresh memory each time.
    PixelBuffer spare;
    // Where an animation step inflates its frame's rectangle, kept from step to step.
    PixelBuffer frameScratch;
};
// A function-local static, built on first use, so any image code called during start-up sees
// constructed state.
ImageFamilyState& GetImageState()
{
    static ImageFamilyState state;
    return state;
}

cIdMap<cImage>& ImageTable() { return GetImageState().table; }

// Erase-remove drops every occurrence of the pointer and does nothing when the image is not
// animated. This lets ReleaseFrames call it unconditionally.
void RemoveAnimated(cImage* image)
{
    ImageFamilyState& images = GetImageState();
    images.animated.erase(std::remove(images.animated.begin(), images.animated.end(), image), images.animated.end());
}

// Buffers larger than this are let go rather than kept as the spare: one huge picture should not
// hold its memory for the rest of the game.
constexpr size_t kLargestSpareBytes = size_t{32} << 20;

// Keeps the larger of the current spare and the given buffer, unless the given one is over the
// limit. The argument always leaves empty with no capacity. Example: spare 4 MiB, buffer 16 MiB:
// they swap, and the old 4 MiB block is freed by the final swap. A 40 MiB buffer is simply freed
// and the spare is left as it was.
void KeepSpare(PixelBuffer& buffer)
{
    if (buffer.capacity() > GetImageState().spare.capacity() && buffer.capacity() <= kLargestSpareBytes)
        GetImageState().spare.swap(buffer);
    PixelBuffer().swap(buffer);
}

// A decode target holding the spare buffer's memory.
DecodedImage TakeSpare()
{
    // The spare is left empty until a later KeepSpare or upload hands a buffer back. Two loads
    // therefore never share one buffer.
    DecodedImage picture;
    picture.pixels.swap(GetImageState().spare);
    return picture;
}

// The rows of a decoded picture that can hold anything but zero; rule work stops there.
uint32_t RowsWithData(const DecodedImage& picture) { return std::min(picture.height, picture.rowsWithData); }

// Compares only the last extension, ignoring case. "a/b.GIF" is true, while "x.gifs" and a name
// with no dot are false. A shorter extension stops at its terminator, because tolower of '\0'
// matches no letter.
bool IsGifName(const cString& name)
{
    int dot = name.RevFind('.');
    if (dot < 0) return false;
    const char* ext = name.GetStr() + dot + 1;
    return tolower(static_cast<unsigned char>(ext[0])) == 'g' && tolower(static_cast<unsigned char>(ext[1])) == 'i' &&
           tolower(static_cast<unsigned char>(ext[2])) == 'f' && ext[3] == '\0';
}

} // namespace

// Returns null for ids that are not in the table, without reporting anything. LookUpImage is the
// reporting form.
cImage* FindImage(uint32_t id) { return ImageTable().Find(id); }

ImageDefaults& GetImageDefaults() { return GetImageState().defaults; }

void SetSpriteImageHook(SpriteImageHook hook) { GetImageState().dropFromSprite = hook; }

// Both hooks are replaced together. Passing null turns the calls off, because the destructor tests
// each hook before calling it.
void SetTextImageHooks(TextImageHook dropFromText, ImageDeletedHook deleted)
{
    GetImageState().dropFromText = dropFromText;
    GetImageState().deleted = deleted;
}

//-----------------------------------------------------------------------------
// [renderer]
//-----------------------------------------------------------------------------

namespace
{

// Without a renderer (render mode 3) nothing limits or pads a picture, and nothing is uploaded.
uint32_t MaxTextureSize()
{
    // A result of 0 means "no limit". Upload skips its downscale when it gets 0, and
    // LargestResizedSide substitutes its own cap.
    Renderer* renderer = GetRenderer();
    return renderer ? renderer->GetCapabilities().maxTextureSize : 0;
}

// The largest side a resized picture may have: the device's limit, or without a device the
// largest side any device offers, so an absurd scale cannot ask for a picture of gigabytes.
uint32_t LargestResizedSide()
{
    constexpr uint32_t kLargestSideWithoutDevice = 16384;
    // With a device that reports 4096, resized pictures are capped at 4096 a side. Without a
    // device, the cap is 16384.
    const uint32_t limit = MaxTextureSize();
    return limit > 0 ? limit : kLargestSideWithoutDevice;
}

bool SupportsNonPowerOfTwo()
{
    // Without a renderer, both support queries answer yes, so NeedsPowerOfTwo is false and nothing
    // is padded.
    Renderer* renderer = GetRenderer();
    return !renderer || renderer->GetCapabilities().supportsNPOT;
}

bool SupportsNonPowerOfTwoMipmaps()
{
    Renderer* renderer = GetRenderer();
    return !renderer || renderer->GetCapabilities().supportsNPOTMipmaps;
}

// Whether a texture of the picture gets power-of-two sides.
bool NeedsPowerOfTwo(uint32_t flags)
{
    // Example: a device that allows non-power-of-two textures but not mipmaps on them pads only
    // pictures whose flags ask for generated mipmaps. A device with no non-power-of-two support
    // pads every picture.
    return ((flags & TextureFlags::kGenerateMipmaps) && !SupportsNonPowerOfTwoMipmaps()) || !SupportsNonPowerOfTwo();
}

} // namespace

//-----------------------------------------------------------------------------
// [loading]
//-----------------------------------------------------------------------------

cImage::cImage() : m_iSerial(GetImageState().nextSerial++)
{
    // The starting bounds (1, 1, 0, 0) are what SetUVs(0, 0, 1, 1) stores, since the layout is
    // size first and then origin.
    ImageFamilyState& images = GetImageState();
    m_UVBounds.SetVector4(1, 1, 0, 0);
    m_pNextImage = images.firstImage;
    if (images.firstImage) images.firstImage->m_pPrevImage = this;
    images.firstImage = this;
}

// Sub-images and cells form chains through m_pParent. Only the root owns a texture and the padding
// offsets, which is why GetTexture and the UV maths go through it.
cImage* cImage::GetRoot()
{
    cImage* image = this;
    while (image->m_pParent) image = image->m_pParent;
    return image;
}

RendererTexture* cImage::GetTexture() { return GetRoot()->m_pTexture; }

size_t cImage::GetFrameCount() const { return m_Frames.size(); }

// Lets one object be loaded again. Dropping frames also takes the image off the animated list, so
// an image reloaded from a GIF into a still picture stops being stepped.
void cImage::ResetForLoad()
{
    ReleaseFrames();
    m_SubImages.clear();
    m_AlphaMask.clear();
    m_fScale = 1.0f;
    m_bBlackIsAlpha = false;
}

bool cImage::LoadBuiltin(const BuiltinImage& builtin)
{
    // Room for padding is asked for on the same terms Upload will use, so a padded texture can be
    // built inside the decode buffer.
    DecodedImage picture = TakeSpare();
    picture.roomForPowerOfTwo = NeedsPowerOfTwo(TextureFlagsFromDefaults(kFormatRGBA));
    if (!DecodePNG(builtin.png, builtin.pngSize, picture))
    {
        KeepSpare(picture.pixels);
        return false;
    }
    // No KeepSpare is needed on failure: UploadDecoded returns an empty picture's buffer itself,
    // and Upload takes the buffer over by swapping.
    if (!UploadDecoded(picture)) return false;
    for (size_t i = 0; i < builtin.glyphCount; i++)
    {
        const BuiltinGlyph& glyph = builtin.glyphs[i];
        SubImageEntry entry;
        // Glyphs are named by their decimal code, so a glyph with code 65 is found by
        // LoadSubImage(parent, "65"). Pushing to the front means FindSubImage meets later glyphs
        // first.
        entry.name.Format("%d", glyph.code);
        entry.x = static_cast<float>(glyph.x);
        entry.y = static_cast<float>(glyph.y);
        entry.width = static_cast<float>(glyph.width);
        entry.height = static_cast<float>(glyph.height);
        m_SubImages.push_front(std::move(entry));
    }
    return true;
}

bool cImage::LoadMissing()
{
    // The fallback picture comes from the built-in set, so Substitute works even when no files can
    // be read.
    const BuiltinImage* missing = FindBuiltinImage("Missing.png");
    return missing && LoadBuiltin(*missing);
}

// Reads the whole animation; the picture handed back is the first frame's canvas.
bool cImage::LoadGif(const char* file, DecodedImage& first)
{
    DecodedGif gif;
    if (!LoadGifFile(file, gif)) return false;
    // The caller's buffer came from the spare, but the GIF decoder brings its own first canvas, so
    // the spare buffer is given back before being replaced.
    KeepSpare(first.pixels);
    first = std::move(gif.first);
    m_Frames = std::move(gif.frames);
    m_iFrameWidth = first.width;
    m_iFrameHeight = first.height;
    // Each later frame is drawn onto the canvas the one before it left. The decoder's canvas is
    // at the last frame; the first frame fills it, so drawing that gives the first canvas again.
    if (m_Frames.size() > 1)
    {
        // The decoder's final canvas is reused as the animation canvas. If its size is wrong, or
        // redrawing the first frame fails, a copy of the first picture is used instead.
        m_Canvas.swap(gif.last);
        if (m_Canvas.size() != first.pixels.size() ||
            !ApplyGifFrame(m_Frames[0], m_Canvas.data(), m_iFrameWidth, m_iFrameHeight, GetImageState().frameScratch))
            m_Canvas = first.pixels;
    }
    // A start time of 0 tells UpdateFrame to take its next clock reading as the first frame's
    // start rather than advancing.
    m_iCurrentFrame = 0;
    m_dFrameStart = 0;
    GetImageState().animated.push_back(this);
    return true;
}

bool cImage::DecodeFile(const char* file, bool animate, DecodedImage& picture)
{
    // The stored name's extension picks the decoder; the lookup itself takes either separator.
    m_sName.SetStr(file);
    // Normalising the separators makes the stored name, and therefore the side-file lookup and
    // error messages, use '/'.
    m_sName.Replace('\\', '/');
    // Loading a file makes this a root image, even if it was a sub-image before.
    SetParent(nullptr);
    if (IsGifName(m_sName))
    {
        if (animate) return LoadGif(m_sName.GetStr(), picture);
        // Without animation only the first frame is kept. The frames are dropped with the local,
        // and the image is never added to the animated list.
        DecodedGif gif;
        if (!LoadGifFile(m_sName.GetStr(), gif)) return false;
        KeepSpare(picture.pixels);
        picture = std::move(gif.first);
        return true;
    }
    return LoadPictureFile(m_sName.GetStr(), picture);
}

bool cImage::Substitute()
{
    // The flag works for one load only: it is cleared here, so this failure is reported as-is and
    // the next failed load gets the missing picture again.
    if (m_bNoSubstitute)
    {
        m_bNoSubstitute = false;
        return false;
    }
    return LoadMissing();
}

bool cImage::Load(const char* file, bool blackIsAlpha)
{
    if (!file) file = "";
    ResetForLoad();
    // Built-in names are checked before any file lookup, so a file with the same name as a
    // built-in is never read. Built-ins also never get black-as-alpha or a side file.
    if (const BuiltinImage* builtin = FindBuiltinImage(file))
    {
        m_sName.SetStr(file);
        SetParent(nullptr);
        return LoadBuiltin(*builtin);
    }

    DecodedImage picture = TakeSpare();
    // A GIF's frames are never mipmapped, so only other pictures ask for room to pad.
    picture.roomForPowerOfTwo = NeedsPowerOfTwo(TextureFlagsFromDefaults(kFormatRGBA));
    picture.leaveRowsPastData = true; // the upload clears them when it does not resize
    if (!DecodeFile(file, true, picture))
    {
        KeepSpare(picture.pixels);
        return Substitute();
    }
    if (blackIsAlpha)
    {
        m_bBlackIsAlpha = true;
        // Only rows that can hold data are processed. Rows past them are zero and become
        // transparent anyway when Upload clears them.
        ApplyBlackIsAlpha(picture.pixels.data(), picture.width, RowsWithData(picture));
        // Marking the picture not opaque makes Upload build the alpha mask from the changed pixels
        // rather than an all-opaque one.
        picture.opaque = false;
    }
    // The side file is read only after a successful upload, because LoadSideFile clamps rectangles
    // to the m_iWidth and m_iHeight that Upload sets.
    if (!UploadDecoded(picture)) return false;
    LoadSideFile();
    return true;
}

bool cImage::LoadResized(const char* file, float scaleX, float scaleY, bool blackIsAlpha)
{
    if (!file) file = "";
    ResetForLoad();
    DecodedImage picture = TakeSpare();
    picture.leaveRowsPastData = true; // the resample never reads them
    const BuiltinImage* builtin = FindBuiltinImage(file);
    if (builtin)
    {
        m_sName.SetStr(file);
        SetParent(nullptr);
        if (!DecodePNG(builtin->png, builtin->pngSize, picture))
        {
            KeepSpare(picture.pixels);
            return false;
        }
    }
    else if (!DecodeFile(file, false, picture))
    {
        KeepSpare(picture.pixels);
        return Substitute();
    }
    // Unlike Load, black-as-alpha here changes only the decoded pixels before resampling.
    // m_bBlackIsAlpha is not set, because LoadResized never animates.
    if (blackIsAlpha && !builtin) ApplyBlackIsAlpha(picture.pixels.data(), picture.width, RowsWithData(picture));

    int newWidth = ScaledSide(picture.width, scaleX);
    int newHeight = ScaledSide(picture.height, scaleY);
    const int limit = static_cast<int>(LargestResizedSide());
    // Each side is clamped on its own, so the aspect ratio can change. Example with a 16384 cap: a
    // scaled 20000x500 request becomes 16384x500.
    if (newWidth > limit || newHeight > limit)
    {
        newWidth = std::min(newWidth, limit);
        newHeight = std::min(newHeight, limit);
        ReportWarningF("LoadImageResized final image size is larger than the device can support, it will be "
                       "reduced to %dx%d",
                       newWidth, newHeight);
    }
    DecodedImage resized;
    resized.width = static_cast<uint32_t>(newWidth);
    resized.height = static_cast<uint32_t>(newHeight);
    resized.pixels.resize(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * 4);
    // The resample is given rowsWithData, matching the decode request above that left the other
    // rows unwritten.
    ResampleRGBA(picture.pixels.data(), picture.width, picture.height, resized.pixels.data(), resized.width,
                 resized.height, picture.rowsWithData);
    // The decoded width is saved before the buffer goes back to the spare. m_fScale is then the
    // resized width over the decoded width, e.g. 200 to 300 gives 1.5, which LoadSideFile applies
    // to the file's rectangles.
    const uint32_t fileWidth = picture.width;
    KeepSpare(picture.pixels);
    if (!UploadDecoded(resized)) return false;
    m_fScale = static_cast<float>(newWidth) / static_cast<float>(fileWidth);
    if (!builtin) LoadSideFile();
    return true;
}

void cImage::LoadSideFile()
{
    m_SubImages.clear();
    std::vector<SubImageEntry> entries;
    // A missing or unreadable side file leaves the image with no sub-images, and the load still
    // succeeds.
    if (!ReadSideFile(m_sName.GetStr(), entries)) return;
    // Rectangles are in the file's pixels: scaled with the picture, then kept inside the picture.
    // Not inside the texture: a padded texture is larger than the picture, and a rectangle that
    // reached into the margin would show the repeated edge pixels there.
    const float pictureWidth = static_cast<float>(m_iWidth);
    const float pictureHeight = static_cast<float>(m_iHeight);
    for (SubImageEntry& entry : entries)
    {
        // Example in a 100-pixel-wide picture at scale 1: x 90 with width 20 becomes width 10. x
        // 120 clamps to 100 and gives width 0. x -5 clamps to 0 and keeps width 20.
        float x = std::min(pictureWidth, std::max(0.0f, entry.x * m_fScale));
        float y = std::min(pictureHeight, std::max(0.0f, entry.y * m_fScale));
        float width = entry.width * m_fScale;
        float height = entry.height * m_fScale;
        if (x + width > pictureWidth) width = pictureWidth - x;
        if (y + height > pictureHeight) height = pictureHeight - y;
        entry.x = x, entry.y = y, entry.width = width, entry.height = height;
        // Front insertion makes the file's last entry with a given name the one FindSubImage
        // returns.
        m_SubImages.push_front(std::move(entry));
    }
}

//-----------------------------------------------------------------------------
// [upload]
//-----------------------------------------------------------------------------

void cImage::SetUVs(float u1, float v1, float u2, float v2)
{
    m_fU1 = u1, m_fV1 = v1, m_fU2 = u2, m_fV2 = v2;
    // The bounds hold size then origin. Example: u1 0.25 and u2 0.75 give a width of 0.5 and a u
    // offset of 0.25.
    m_UVBounds.SetVector4(u2 - u1, v2 - v1, u1, v1);
}

uint32_t cImage::TextureFlagsFromDefaults(uint32_t format) const
{
    ImageFamilyState& images = GetImageState();
    uint32_t flags = 0;
    // A default of 0 means nearest. Minification also sets the paired flag, which SetMinFilter
    // treats as part of the same choice.
    if (images.defaults.minFilter == 0) flags |= TextureFlags::kMinNearest | TextureFlags::kNearestPair;
    if (images.defaults.magFilter == 0) flags |= TextureFlags::kMagNearest;
    if (images.defaults.wrapU) flags |= TextureFlags::kRepeatU;
    if (images.defaults.wrapV) flags |= TextureFlags::kRepeatV;
    // Frames are loaded before upload, so animated GIFs never get mipmaps; single-alpha pictures
    // never do either.
    if (images.defaults.generateMipmaps && m_Frames.empty() && format != kFormatAlpha)
        flags |= TextureFlags::kMipmaps | TextureFlags::kGenerateMipmaps;
    return flags;
}

bool cImage::LoadFromData(int width, int height, const uint8_t* pixels, uint32_t format)
{
    // Any format other than kFormatAlpha is treated as RGBA. The pixels are borrowed and never
    // marked opaque, so the alpha mask is built by reading them.
    if (width <= 0 || height <= 0 || !pixels) return false;
    return Upload(width, height, pixels, nullptr, format == kFormatAlpha ? kFormatAlpha : kFormatRGBA, false);
}

bool cImage::UploadDecoded(DecodedImage& picture)
{
    // A failed or empty decode still gives its buffer back, so the spare is not lost.
    if (picture.width == 0 || picture.height == 0 || picture.pixels.empty())
    {
        KeepSpare(picture.pixels);
        return false;
    }
    // The buffer is passed as owned, so Upload swaps it out and picture.pixels is empty
    // afterwards.
    return Upload(static_cast<int>(picture.width), static_cast<int>(picture.height), nullptr, &picture.pixels,
                  kFormatRGBA, picture.opaque, picture.rowsWithData);
}

// The pixels are either borrowed (pixels) or given up by the caller (owned). A picture in a buffer
// of its own is resized, padded and handed to the renderer in that buffer, so a load takes no
// picture-sized memory beyond the one buffer it decoded into.
bool cImage::Upload(int width, int height, const uint8_t* pixels, PixelBuffer* owned, uint32_t format, bool opaque,
                    uint32_t rowsWithData)
{
    m_iWidth = width;
    m_iHeight = height;
    m_iFormat = format;
    m_bPadded = false;
    m_bHasTransparency = false;
    uint32_t flags = TextureFlagsFromDefaults(format);

    const uint32_t bytesPerPixel = format == kFormatAlpha ? 1 : 4;
    PixelBuffer buffer; // the picture, once it is in a buffer this image may give to the renderer
    // From here on, the local buffer holds the caller's picture and the caller's buffer is empty.
    // Every exit path ends in KeepSpare, which recycles what is left.
    if (owned) buffer.swap(*owned);
    const uint8_t* picture = owned ? buffer.data() : pixels;
    const uint32_t limit = MaxTextureSize();
    // Only RGBA pictures are shrunk to the device limit. Example: 8192x4096 with a limit of 4096
    // gives factor 0.5, so 4096x2048 and m_fScale 0.5.
    if (format == kFormatRGBA && limit > 0 &&
        (static_cast<uint32_t>(width) > limit || static_cast<uint32_t>(height) > limit))
    {
        double factor = static_cast<double>(limit) / std::max(width, height);
        int newWidth = std::max(1, static_cast<int>(std::lround(width * factor)));
        int newHeight = std::max(1, static_cast<int>(std::lround(height * factor)));
        ReportWarningF("Image %s is too large, resizing to %dx%d", m_sName.GetStr(), newWidth, newHeight);
        m_fScale = static_cast<float>(newWidth) / static_cast<float>(width);
        PixelBuffer resized(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * 4);
        ResampleRGBA(picture, static_cast<uint32_t>(width), static_cast<uint32_t>(height), resized.data(),
                     static_cast<uint32_t>(newWidth), static_cast<uint32_t>(newHeight), rowsWithData);
        // The full-size buffer goes back to the spare, or nothing if the pixels were borrowed. The
        // resampled copy becomes the owned picture, so the steps below may change it in place.
        KeepSpare(buffer);
        buffer.swap(resized);
        owned = &buffer;
        picture = buffer.data();
        m_iWidth = width = newWidth;
        m_iHeight = height = newHeight;
    }
    else if (owned && rowsWithData < static_cast<uint32_t>(height))
    {
        // Left unwritten by the decoder for a resize, which this picture does not need.
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        // Example: height 100 with rowsWithData 60 zeroes rows 60 to 99. Borrowed pixels are never
        // written.
        std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(rowBytes * rowsWithData),
                  buffer.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(height)), uint8_t{0});
    }

    const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    if (format == kFormatRGBA)
    {
        if (opaque)
            BuildOpaqueAlphaMask(w, h, m_AlphaMask);
        else
            m_bHasTransparency = BuildAlphaMask(picture, w, h, m_AlphaMask);
    }
    else
    {
        // Single-channel images count as transparent and keep no mask. GetAlphaMaskBit answers
        // false for them.
        m_bHasTransparency = true;
        m_AlphaMask.clear();
    }

    const bool powerOfTwo = NeedsPowerOfTwo(flags);
    m_iTextureWidth = powerOfTwo ? NextPowerOfTwo(w) : w;
    m_iTextureHeight = powerOfTwo ? NextPowerOfTwo(h) : h;
    if (m_iTextureWidth != w || m_iTextureHeight != h)
    {
        // The picture is centred in the texture. Example: 100x60 padded to 128x64 gives offsets 14
        // and 2, so u runs from 0.109375 to 0.890625 and v from 0.03125 to 0.96875.
        const uint32_t offsetX = (m_iTextureWidth - w) / 2, offsetY = (m_iTextureHeight - h) / 2;
        const float textureWidth = static_cast<float>(m_iTextureWidth);
        const float textureHeight = static_cast<float>(m_iTextureHeight);
        const float u1 = static_cast<float>(offsetX) / textureWidth, v1 = static_cast<float>(offsetY) / textureHeight;
        SetUVs(u1, v1, static_cast<float>(w) / textureWidth + u1, static_cast<float>(h) / textureHeight + v1);
        m_bPadded = true;
        flags |= TextureFlags::kUVBounds;
        // Borrowed pixels are padded into the spare buffer, so an animation's steps reuse memory.
        if (!owned) buffer.swap(GetImageState().spare);
        // An owned picture is enlarged to the texture size and rearranged within the same buffer.
        // Borrowed pixels are copied into the former spare instead.
        buffer.resize(size_t{m_iTextureWidth} * m_iTextureHeight * bytesPerPixel);
        if (owned)
            PadInPlace(buffer.data(), w, h, bytesPerPixel, m_iTextureWidth, m_iTextureHeight, offsetX, offsetY);
        else
            PadToTexture(picture, w, h, bytesPerPixel, buffer.data(), m_iTextureWidth, m_iTextureHeight, offsetX,
                         offsetY);
        // After padding the data is always in the owned buffer, so the CreateImage2D branch below
        // only ever sends borrowed, unpadded pixels. For those, pixels and picture are the same
        // data.
        owned = &buffer;
    }
    else
    {
        SetUVs(0, 0, 1, 1);
    }
    m_iTextureFlags = flags;

    const uint32_t rendererFormat = format == kFormatAlpha ? kImageAlpha : kImageRGBA;
    // The render-target flag is kept in m_iTextureFlags but never passed to an upload.
    const uint32_t uploadFlags = flags & ~TextureFlags::kRenderTarget;
    if (Renderer* renderer = GetRenderer())
    {
        if (owned)
            renderer->AdoptImage2D(rendererFormat, m_iTextureWidth, m_iTextureHeight, buffer, uploadFlags, &m_pTexture);
        else
            renderer->CreateImage2D(rendererFormat, m_iTextureWidth, m_iTextureHeight, pixels, uploadFlags,
                                    &m_pTexture);
    }
    KeepSpare(buffer);
    // Succeeds with no renderer: sizes, UVs and the mask are still set, so rules and hit tests
    // keep working.
    return true;
}

bool cImage::GetAlphaMaskBit(int x, int y)
{
    // Example: a root padded by 14 pixels at 128 wide, and a sub-image whose rectangle starts at x
    // 32. The UV difference is 0.25, times 128 gives 32, so local x 5 is tested at root x 37.
    if (m_pParent)
    {
        // Sub-image pixels sit at their rectangle's place in the root's picture.
        cImage* root = GetRoot();
        const float textureWidth = static_cast<float>(root->m_iTextureWidth);
        const float textureHeight = static_cast<float>(root->m_iTextureHeight);
        int rootX = x + static_cast<int>(std::lround((m_fU1 - root->m_fU1) * textureWidth));
        int rootY = y + static_cast<int>(std::lround((m_fV1 - root->m_fV1) * textureHeight));
        return root->GetAlphaMaskBit(rootX, rootY);
    }
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight || m_iFormat != kFormatRGBA) return false;
    // The mask can be empty here, for instance when it was cleared for a reload, so it is rebuilt
    // from a texture readback. If there is no data, the answer is false.
    if (m_AlphaMask.empty()) BuildAlphaMaskFromTexture();
    if (m_AlphaMask.empty()) return false;
    return AlphaMaskBit(m_AlphaMask, static_cast<uint32_t>(m_iWidth), static_cast<uint32_t>(x),
                        static_cast<uint32_t>(y));
}

void cImage::BuildAlphaMaskFromTexture()
{
    Renderer* renderer = GetRenderer();
    if (!renderer || !m_pTexture) return;
    uint8_t* data = nullptr;
    // The call gives back a new buffer and its size. This function frees it with delete[] in every
    // case, including when the size is too small.
    uint32_t bytes = renderer->GetImageData(&m_pTexture, &data);
    const size_t textureBytes = size_t{m_iTextureWidth} * m_iTextureHeight * 4;
    if (data && bytes >= textureBytes)
    {
        // The picture is the middle of a padded texture.
        const uint32_t width = static_cast<uint32_t>(m_iWidth), height = static_cast<uint32_t>(m_iHeight);
        // The same centring as Upload, so the mask lines up with picture coordinates and not
        // texture ones.
        const uint32_t offsetX = (m_iTextureWidth - width) / 2, offsetY = (m_iTextureHeight - height) / 2;
        std::vector<uint8_t> picture(size_t{width} * height * 4);
        for (uint32_t y = 0; y < height; y++)
            std::copy_n(data + ((size_t{y} + offsetY) * m_iTextureWidth + offsetX) * 4, size_t{width} * 4,
                        picture.data() + size_t{y} * width * 4);
        BuildAlphaMask(picture.data(), width, height, m_AlphaMask);
    }
    delete[] data;
}

//-----------------------------------------------------------------------------
// [sub-images]
//-----------------------------------------------------------------------------

const SubImageEntry* cImage::FindSubImage(const char* name) const
{
    // A linear search that returns the first match, or null. Because of front insertion, the most
    // recently added entry with a name wins.
    for (const SubImageEntry& entry : m_SubImages)
        if (entry.name == name) return &entry;
    return nullptr;
}

void cImage::SetParent(cImage* parent)
{
    // The old parent's derived list is updated first, so an image appears in at most one parent's
    // list. A parent's destructor depends on this to finish.
    if (m_pParent)
    {
        std::vector<cImage*>& siblings = m_pParent->m_Derived;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_pParent = parent;
    if (parent) parent->m_Derived.push_back(this);
}

bool cImage::LoadSubImage(cImage* parent, const char* name)
{
    if (!parent) return false;
    if (!name) name = "";
    // The error is reported, but the load still goes on to search that sub-image's own table.
    if (parent->m_pParent) ReportError("Error loading sub image - Cannot load sub images from other sub images ");
    const SubImageEntry* entry = parent->FindSubImage(name);
    if (!entry)
    {
        cString message("Error loading sub image - Parent image does not contain sub image ");
        message.Append(name);
        ReportError(message.GetStr());
        return false;
    }
    cImage* root = parent->GetRoot();
    const float textureWidth = static_cast<float>(root->m_iTextureWidth);
    const float textureHeight = static_cast<float>(root->m_iTextureHeight);
    // Rectangles are in root texture pixels and are offset by the parent's UV origin. Under a
    // padded root, a rectangle at x 32 therefore starts 32 pixels past the picture's left edge.
    SetUVs(entry->x / textureWidth + parent->m_fU1, entry->y / textureHeight + parent->m_fV1,
           (entry->x + entry->width) / textureWidth + parent->m_fU1,
           (entry->y + entry->height) / textureHeight + parent->m_fV1);
    m_iTextureFlags = parent->m_iTextureFlags | TextureFlags::kUVBounds;
    // Table rectangles lie inside the root's picture, so their sizes convert to int.
    m_iTextureWidth = static_cast<uint32_t>(std::max(0, static_cast<int>(entry->width)));
    m_iTextureHeight = static_cast<uint32_t>(std::max(0, static_cast<int>(entry->height)));
    m_iWidth = static_cast<int>(entry->width);
    m_iHeight = static_cast<int>(entry->height);
    m_iFormat = root->m_iFormat;
    m_bHasTransparency = root->m_bHasTransparency;
    m_fScale = root->m_fScale;
    m_sName.SetStr(entry->name);
    SetParent(parent);
    return true;
}

bool cImage::LoadCellImage(cImage* parent, const char* name, int x, int y, int width, int height)
{
    if (!parent || width <= 0 || height <= 0) return false;
    cImage* root = parent->GetRoot();
    // A root that was never uploaded has texture sides of 0. Rejecting it here avoids dividing by
    // zero in the UV step.
    if (!root->m_iTextureWidth || !root->m_iTextureHeight) return false;
    const float textureWidth = static_cast<float>(root->m_iTextureWidth);
    const float textureHeight = static_cast<float>(root->m_iTextureHeight);
    const float left = static_cast<float>(x), top = static_cast<float>(y);
    SetUVs(left / textureWidth + parent->m_fU1, top / textureHeight + parent->m_fV1,
           (left + static_cast<float>(width)) / textureWidth + parent->m_fU1,
           (top + static_cast<float>(height)) / textureHeight + parent->m_fV1);
    m_iTextureFlags = parent->m_iTextureFlags | TextureFlags::kUVBounds;
    m_iTextureWidth = static_cast<uint32_t>(width);
    m_iTextureHeight = static_cast<uint32_t>(height);
    m_iWidth = width;
    m_iHeight = height;
    m_iFormat = root->m_iFormat;
    m_bHasTransparency = root->m_bHasTransparency;
    m_fScale = root->m_fScale;
    m_sName.SetStr(name ? name : "");
    SetParent(parent);
    return true;
}

//-----------------------------------------------------------------------------
// [frames]
//-----------------------------------------------------------------------------

void cImage::ReleaseFrames()
{
    // Clearing alone would keep the capacity. shrink_to_fit and the swap with an empty buffer
    // actually free the frame and canvas memory.
    m_Frames.clear();
    m_Frames.shrink_to_fit();
    PixelBuffer().swap(m_Canvas);
    m_iCurrentFrame = 0;
    m_dFrameStart = 0;
    RemoveAnimated(this);
}

void cImage::UpdateFrame(double now)
{
    // A single frame never changes, so stills and one-frame GIFs cost nothing per step.
    if (m_Frames.size() <= 1) return;
    if (m_dFrameStart == 0)
    {
        m_dFrameStart = now;
        return;
    }
    const double delay = m_Frames[m_iCurrentFrame].delay;
    // Advances once the delay is over, or when the clock reads more than 0.1 s before the frame's
    // start. Example: start 10.0 and delay 0.1: 10.05 waits, 10.15 advances, and 9.8 advances.
    if (!(now > m_dFrameStart + delay || now < m_dFrameStart - 0.1)) return;

    m_iCurrentFrame = (m_iCurrentFrame + 1) % m_Frames.size();
    const GifFrame& frame = m_Frames[m_iCurrentFrame];
    // The index still advances if the canvas is the wrong size or the frame fails to apply. Only
    // the upload is skipped, so timing keeps going.
    if (m_Canvas.size() == size_t{m_iFrameWidth} * m_iFrameHeight * 4 &&
        ApplyGifFrame(frame, m_Canvas.data(), m_iFrameWidth, m_iFrameHeight, GetImageState().frameScratch))
    {
        if (m_bBlackIsAlpha)
        {
            // The canvas keeps the file's colours for the frames to come.
            DecodedImage picture = TakeSpare();
            picture.width = m_iFrameWidth;
            picture.height = m_iFrameHeight;
            picture.pixels.assign(m_Canvas.begin(), m_Canvas.end());
            ApplyBlackIsAlpha(picture.pixels.data(), m_iFrameWidth, m_iFrameHeight);
            // The copy goes up as an owned picture, so its buffer is used for the texture and the
            // canvas stays untouched.
            UploadDecoded(picture);
        }
        else
        {
            // Borrowing the canvas uploads it without changing it. Padding, if needed, goes into
            // the spare.
            LoadFromData(static_cast<int>(m_iFrameWidth), static_cast<int>(m_iFrameHeight), m_Canvas.data(),
                         kFormatRGBA);
        }
    }
    // The next delay is measured from this step's clock reading, not from the previous frame's
    // planned end.
    m_dFrameStart = now;
}

void StepAnimatedImages(double now)
{
    // Uploads during a step never change the animated list, so iterating it directly is fine.
    for (cImage* image : GetImageState().animated) image->UpdateFrame(now);
}

//-----------------------------------------------------------------------------
// [sampling]
//-----------------------------------------------------------------------------

void cImage::SetMagFilter(uint32_t linear)
{
    // A derived image shares its root's texture, so its sampling cannot be set separately. The
    // call is reported and nothing changes.
    if (m_pParent)
    {
        ReportError("Cannot set mag filter on a texture derived from an atlas texture.");
        return;
    }
    // The flag is updated as well as the texture, so a later upload of this image, such as the
    // next GIF frame, keeps the choice.
    if (linear)
        m_iTextureFlags &= ~TextureFlags::kMagNearest;
    else
        m_iTextureFlags |= TextureFlags::kMagNearest;
    if (Renderer* renderer = GetRenderer(); renderer && m_pTexture)
        renderer->SetImageMagFilter(m_pTexture, linear ? 1u : 0u);
}

void cImage::SetMinFilter(uint32_t linear)
{
    if (m_pParent)
    {
        ReportError("Cannot set min filter on a texture derived from an atlas texture.");
        return;
    }
    // The renderer gives magnification the same choice, so the flags follow it: a later upload
    // (the next GIF frame) then samples as this call left the texture.
    const uint32_t nearest = TextureFlags::kMinNearest | TextureFlags::kNearestPair | TextureFlags::kMagNearest;
    if (linear)
        m_iTextureFlags &= ~nearest;
    else
        m_iTextureFlags |= nearest;
    if (Renderer* renderer = GetRenderer(); renderer && m_pTexture)
        renderer->SetImageMinFilter(m_pTexture, linear ? 1u : 0u);
}

void cImage::SetWrapU(uint32_t repeat)
{
    if (m_pParent)
    {
        ReportError("Cannot set UV repeat/clamp mode on a texture derived from an atlas texture.");
        return;
    }
    // As with the filters, the stored flag makes later uploads keep the wrap mode. Any nonzero
    // value means repeat.
    if (repeat)
        m_iTextureFlags |= TextureFlags::kRepeatU;
    else
        m_iTextureFlags &= ~TextureFlags::kRepeatU;
    if (Renderer* renderer = GetRenderer(); renderer && m_pTexture)
        renderer->SetImageWrapU(m_pTexture, repeat ? 1u : 0u);
}

void cImage::SetWrapV(uint32_t repeat)
{
    if (m_pParent)
    {
        ReportError("Cannot set UV repeat/clamp mode on a texture derived from an atlas texture.");
        return;
    }
    if (repeat)
        m_iTextureFlags |= TextureFlags::kRepeatV;
    else
        m_iTextureFlags &= ~TextureFlags::kRepeatV;
    if (Renderer* renderer = GetRenderer(); renderer && m_pTexture)
        renderer->SetImageWrapV(m_pTexture, repeat ? 1u : 0u);
}

//-----------------------------------------------------------------------------
// [deletion]
//-----------------------------------------------------------------------------

void cImage::AddSpriteUser(cSprite* sprite)
{
    // The set is created only when first needed, so images without sprite users cost one null
    // pointer.
    if (!m_pSpriteUsers) m_pSpriteUsers = std::make_unique<std::unordered_set<cSprite*>>();
    m_pSpriteUsers->insert(sprite);
}

void cImage::RemoveSpriteUser(cSprite* sprite)
{
    // Removing a sprite that was never added, or when no set exists, does nothing.
    if (m_pSpriteUsers) m_pSpriteUsers->erase(sprite);
}

void cImage::AddTextUser(cText* text)
{
    if (!m_pTextUsers) m_pTextUsers = std::make_unique<std::unordered_set<cText*>>();
    m_pTextUsers->insert(text);
}

void cImage::RemoveTextUser(cText* text)
{
    if (m_pTextUsers) m_pTextUsers->erase(text);
}

void cImage::ForgetUsers()
{
    // Only called once users have been told, or by code that no longer needs them told. Later
    // Remove calls then find no set and do nothing.
    m_pSpriteUsers.reset();
    m_pTextUsers.reset();
}

std::array<cImage*, 96>& cImage::MakeCharacterTable()
{
    // Created on first request and kept until the destructor. Later calls return the same table.
    if (!m_pCharacters) m_pCharacters = std::make_unique<std::array<cImage*, 96>>();
    return *m_pCharacters;
}

std::array<cImage*, 128>& cImage::MakeExtendedCharacterTable()
{
    if (!m_pExtendedCharacters) m_pExtendedCharacters = std::make_unique<std::array<cImage*, 128>>();
    return *m_pExtendedCharacters;
}

cImage::~cImage()
{
    ImageFamilyState& images = GetImageState();
    // Users may unregister while being told, so they are told from copies.
    if (!images.resetting && m_pSpriteUsers && images.dropFromSprite)
    {
        std::vector<cSprite*> sprites(m_pSpriteUsers->begin(), m_pSpriteUsers->end());
        for (cSprite* sprite : sprites) images.dropFromSprite(sprite, this);
    }
    if (!images.resetting && m_pTextUsers && images.dropFromText)
    {
        std::vector<cText*> texts(m_pTextUsers->begin(), m_pTextUsers->end());
        for (cText* text : texts) images.dropFromText(text, this);
    }
    // The general deletion hook runs after the per-user drops and before any derived image or the
    // texture is released.
    if (!images.resetting && images.deleted) images.deleted(this);
    ForgetUsers();

    // Each derived image leaves this list as it is destroyed.
    while (!m_Derived.empty())
    {
        cImage* derived = m_Derived.back();
        // A derived image registered under its id goes through the facade, so its table entry is
        // removed. Others are deleted directly. Either way its destructor calls
        // SetParent(nullptr), which shrinks this list and ends the loop.
        if (derived->m_iID && ImageTable().Find(derived->m_iID) == derived)
            Engine::DeleteImage(derived->m_iID);
        else
            delete derived;
    }
    // Detaching from the parent last removes this image from the parent's list before the object
    // goes away.
    SetParent(nullptr);

    ReleaseFrames();
    m_pCharacters.reset();
    m_pExtendedCharacters.reset();
    m_SubImages.clear();
    m_AlphaMask.clear();
    if (m_pTexture)
    {
        // Without a renderer the texture pointer is just dropped, since there is nothing to
        // release it to.
        if (Renderer* renderer = GetRenderer()) renderer->DeleteImage(m_pTexture, 1);
        m_pTexture = nullptr;
    }

    // Unlinking is the last step, so the list stays whole while derived images are being deleted
    // above.
    if (m_pPrevImage) m_pPrevImage->m_pNextImage = m_pNextImage;
    if (m_pNextImage) m_pNextImage->m_pPrevImage = m_pPrevImage;
    if (images.firstImage == this) images.firstImage = m_pNextImage;
}

void ResetImageState()
{
    ImageFamilyState& images = GetImageState();
    // The cacher is stopped first, so no queued work runs while images are being torn down.
    StopImageCacher();
    images.resetting = true;
    while (images.firstImage)
    {
        cImage* image = images.firstImage;
        // The table entry is removed before deleting, so the table holds no dangling pointer.
        // Derived images deleted by their parent unlink themselves, so the loop only sees live
        // heads.
        if (image->m_iID && ImageTable().Find(image->m_iID) == image) ImageTable().Remove(image->m_iID);
        delete image;
    }
    images.resetting = false;
    // Clears any entries that point at nothing already deleted above.
    ImageTable().Clear();
    images.animated.clear();
    images.defaults = ImageDefaults{};
    images.dropFromSprite = nullptr;
    images.dropFromText = nullptr;
    images.deleted = nullptr;
    images.nextSerial = 1;
    // Swapping with empty buffers actually frees the kept memory, instead of only making the
    // buffers zero length.
    PixelBuffer().swap(images.spare);
    PixelBuffer().swap(images.frameScratch);
}

namespace
{
// Registers the reset with the engine's family teardown in the Images order.
const FamilyRegistration kImages({FamilyOrder::Images, nullptr, &ResetImageState});
// Animations run on the clock, not on the frame's step.
const FrameStepRegistration kAnimatedImages(FrameStep::AnimatedImages,
                                            [](float) { StepAnimatedImages(GetEngineClock().seconds); });
} // namespace

//-----------------------------------------------------------------------------
// [facade]
//-----------------------------------------------------------------------------

namespace
{

// The shared id rules of the load functions. Reports with the operation's own prefix ("Failed to
// add image ", "Failed to load resized image ") and returns 0 when the id cannot be used.
uint32_t ClaimImageId(uint32_t id, const char* prefix, const char* name)
{
    // The message starts with the prefix and name. Example: "Failed to add image a.png into image
    // id 3 - image already added with b.png".
    cString message(prefix);
    message.Append(name);
    if (id == 0)
    {
        message.Append(" - image ID must be greater than 0");
        ReportError(message.GetStr());
        return 0;
    }
    if (cImage* existing = ImageTable().Find(id))
    {
        message.Append(" into image id ").AppendUInt(id).Append(" - image already added with ");
        message.Append(existing->GetName());
        ReportError(message.GetStr());
        return 0;
    }
    return id;
}

uint32_t FreeImageId(const char* prefix, const char* name)
{
    // FindFreeId reports a full table by returning 0, which the callers pass on as failure.
    uint32_t id = ImageTable().FindFreeId();
    if (id == 0)
    {
        cString message(prefix);
        message.Append(name).Append(" - no free image IDs found");
        ReportError(message.GetStr());
    }
    return id;
}

// Builds an image under the id with the loader, or discards it when the loader fails.
template <typename Loader> uint32_t AddImage(uint32_t id, Loader load)
{
    // The id is set before loading, but the image enters the table only after success. A failed
    // load is deleted without ever being findable, and the destructor's table check finds no entry
    // for it.
    auto* image = new cImage();
    image->SetID(id);
    if (!load(*image))
    {
        delete image;
        return 0;
    }
    ImageTable().Add(image, id);
    return id;
}

cImage* LookUpImage(uint32_t id)
{
    cImage* image = ImageTable().Find(id);
    // Every facade call that looks an image up reports a missing id here and then does nothing, or
    // returns 0.
    if (!image) ReportMissing("Image", id);
    return image;
}

// Any mode of 2 or more counts as 1. Example: 5 becomes 1 and 0 stays 0.
uint32_t ClampMode(uint32_t mode) { return mode >= 2 ? 1 : mode; }

// Null names become empty strings for messages and loaders.
const char* Text(const char* text) { return text ? text : ""; }

} // namespace

uint32_t Engine::LoadImage(const char* file) { return LoadImage(file, 0); }

uint32_t Engine::LoadImage(const char* file, int blackIsAlpha)
{
    uint32_t id = FreeImageId("Failed to add image ", Text(file));
    if (!id) return 0;
    // Only a positive blackIsAlpha turns the option on. The result is 0 when no id is free or
    // loading fails.
    return AddImage(id, [&](cImage& image) { return image.Load(file, blackIsAlpha > 0); });
}

void Engine::LoadImage(uint32_t id, const char* file) { LoadImage(id, file, 0); }

void Engine::LoadImage(uint32_t id, const char* file, int blackIsAlpha)
{
    // No id is returned, so a caller only finds out about failure through the reported error or
    // GetImageExists.
    if (!ClaimImageId(id, "Failed to add image ", Text(file))) return;
    AddImage(id, [&](cImage& image) { return image.Load(file, blackIsAlpha > 0); });
}

uint32_t Engine::LoadImageResized(const char* file, float scaleX, float scaleY, int blackIsAlpha)
{
    // The scale check comes before an id is claimed, so a bad scale uses no id.
    if (scaleX <= 0 || scaleY <= 0)
    {
        ReportError("Failed to load resized image, scale values must be greater than 0");
        return 0;
    }
    uint32_t id = FreeImageId("Failed to load resized image ", Text(file));
    if (!id) return 0;
    return AddImage(id, [&](cImage& image) { return image.LoadResized(file, scaleX, scaleY, blackIsAlpha > 0); });
}

void Engine::LoadImageResized(uint32_t id, const char* file, float scaleX, float scaleY, int blackIsAlpha)
{
    if (scaleX <= 0 || scaleY <= 0)
    {
        ReportError("Failed to load resized image, scale values must be greater than 0");
        return;
    }
    if (!ClaimImageId(id, "Failed to load resized image ", Text(file))) return;
    AddImage(id, [&](cImage& image) { return image.LoadResized(file, scaleX, scaleY, blackIsAlpha > 0); });
}

uint32_t Engine::LoadSubImage(uint32_t parentId, const char* name)
{
    // A missing parent is reported before any id is taken.
    cImage* parent = LookUpImage(parentId);
    if (!parent) return 0;
    uint32_t id = FreeImageId("Failed to load sub image ", Text(name));
    if (!id) return 0;
    return AddImage(id, [&](cImage& image) { return image.LoadSubImage(parent, Text(name)); });
}

void Engine::LoadSubImage(uint32_t id, uint32_t parentId, const char* name)
{
    cImage* parent = LookUpImage(parentId);
    if (!parent) return;
    if (!ClaimImageId(id, "Failed to load sub image ", Text(name))) return;
    AddImage(id, [&](cImage& image) { return image.LoadSubImage(parent, Text(name)); });
}

void Engine::PreCacheImage(const char* file, float scaleX, float scaleY)
{
    if (scaleX <= 0 || scaleY <= 0)
    {
        ReportError("Failed to pre-cache image, scale values must be greater than 0");
        return;
    }
    file = Text(file);
    cString cachedName, cachedPath;
    ImageCacher::CachedName(file, scaleX, scaleY, cachedName);
    ResolveName(WriteFolder(), cachedName.GetStr(), cachedPath);
    // If a cached version of this name and scale already exists in the write folder, nothing is
    // queued.
    if (OpensForReading(cachedPath.GetStr())) return;

    ImageCacher::PreCacheJob job;
    // The job keeps the folder it was asked in, since the game may change folders before it runs.
    if (file[0] != '/' && file[0] != '\\')
    {
        // A relative name gets "/" and the current folder in front of it, so the job stays right
        // even if the folder changes later.
        job.file.SetStr("/");
        job.file.Append(CurrentFolder());
    }
    job.file.Append(file);
    job.scaleX = scaleX;
    job.scaleY = scaleY;
    // The size cap is read now, while the current device is known, and not when the job runs.
    job.maxSize = LargestResizedSide();
    GetImageCacher(true)->QueuePreCache(std::move(job));
}

void Engine::DeleteImage(uint32_t id)
{
    // Remove returns null for an unknown id, and deleting null does nothing. A known image's
    // destructor then tells its users and deletes its derived images.
    cImage* image = ImageTable().Remove(id);
    delete image;
}

// Unlike the other queries, this one does not report a missing id.
int Engine::GetImageExists(uint32_t id) { return ImageTable().Find(id) ? 1 : 0; }

float Engine::GetImageWidth(uint32_t id)
{
    cImage* image = LookUpImage(id);
    // A missing id is reported and reads as 0.
    return image ? static_cast<float>(image->GetWidth()) : 0.0f;
}

float Engine::GetImageHeight(uint32_t id)
{
    cImage* image = LookUpImage(id);
    return image ? static_cast<float>(image->GetHeight()) : 0.0f;
}

void Engine::SetImageMagFilter(uint32_t id, uint32_t mode)
{
    // Any nonzero mode means linear.
    if (cImage* image = LookUpImage(id)) image->SetMagFilter(mode);
}

void Engine::SetImageMinFilter(uint32_t id, uint32_t mode)
{
    if (cImage* image = LookUpImage(id)) image->SetMinFilter(mode);
}

void Engine::SetImageWrapU(uint32_t id, uint32_t mode)
{
    if (cImage* image = LookUpImage(id)) image->SetWrapU(mode);
}

void Engine::SetImageWrapV(uint32_t id, uint32_t mode)
{
    if (cImage* image = LookUpImage(id)) image->SetWrapV(mode);
}

// Defaults affect only later uploads. Existing textures keep their sampling.
void Engine::SetDefaultMagFilter(uint32_t mode) { GetImageState().defaults.magFilter = ClampMode(mode); }

void Engine::SetDefaultMinFilter(uint32_t mode) { GetImageState().defaults.minFilter = ClampMode(mode); }

void Engine::SetDefaultWrapU(uint32_t mode) { GetImageState().defaults.wrapU = ClampMode(mode); }

void Engine::SetDefaultWrapV(uint32_t mode) { GetImageState().defaults.wrapV = ClampMode(mode); }

// Only a positive value turns generation on. Animated and alpha images still get no mipmaps.
void Engine::SetGenerateMipmaps(int generate) { GetImageState().defaults.generateMipmaps = generate > 0; }

} // namespace Orv
