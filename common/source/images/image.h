// cImage: a picture uploaded once to the renderer as a texture, and the image family's state.
//
// A root image owns a texture. A sub-image is a named rectangle of its root's texture that acts
// as an image of its own (sprites and texts draw it like any image); it has a parent and no
// texture. Sub-image rectangles come from the root's side file (" subimages.txt" or ".atlas")
// or from a built-in table. Animated GIFs keep what each frame changes, compressed, and the
// current canvas; the frame step draws the next frame onto it and uploads it.
//
// Everything here belongs to the main thread; the image cache thread touches no image.
#pragma once

#include "common/source/base/orv_string.h"
#include "common/source/images/decode/image_decode.h"
#include "image_subimages.h"
#include "renderer/shader_constants.h"

#include <array>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Orv
{

class cSprite;
class cText;
struct RendererTexture;

class cImage
{
public:
    static constexpr uint32_t kFormatRGBA = 0;
    static constexpr uint32_t kFormatAlpha = 2;

    cImage();
    // Lets go of users, deletes derived images, leaves its parent, releases the texture.
    ~cImage();
    cImage(const cImage&) = delete;
    cImage& operator=(const cImage&) = delete;

    // Loads a file or a built-in picture. A file that cannot be decoded gives the built-in
    // missing picture and still succeeds, unless the no-substitute flag was set (it is cleared).
    bool Load(const char* file, bool blackIsAlpha);
    // Loads a file resampled to (width * scaleX, height * scaleY).
    bool LoadResized(const char* file, float scaleX, float scaleY, bool blackIsAlpha);
    // Sizes RGBA (format 0) or alpha-only (format 2) pixels for the device and uploads them.
    bool LoadFromData(int width, int height, const uint8_t* pixels, uint32_t format);
    // LoadFromData of a decoded RGBA picture whose buffer the image may keep or give to the
    // renderer (the picture's buffer is left empty).
    bool UploadDecoded(DecodedImage& picture);
    // Makes this image the named rectangle of the parent's sub-image table.
    bool LoadSubImage(cImage* parent, const char* name);
    // Makes this image a rectangle of the parent's picture given in its pixels (font cells,
    // glyphs): a sub-image of the parent, offset by the parent's own place in the texture.
    bool LoadCellImage(cImage* parent, const char* name, int x, int y, int width, int height);

    uint32_t GetID() const { return m_iID; }
    void SetID(uint32_t id) { m_iID = id; }
    uint32_t GetSerial() const { return m_iSerial; }
    const cString& GetName() const { return m_sName; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    uint32_t GetTextureWidth() const { return m_iTextureWidth; }
    uint32_t GetTextureHeight() const { return m_iTextureHeight; }
    float GetU1() const { return m_fU1; }
    float GetV1() const { return m_fV1; }
    float GetU2() const { return m_fU2; }
    float GetV2() const { return m_fV2; }
    OrvShaderConstantValue& GetUVBounds() { return m_UVBounds; }
    cImage* GetParent() const { return m_pParent; }
    cImage* GetRoot();
    float GetScale() const { return m_fScale; }
    bool IsPadded() const { return m_bPadded; }
    bool HasTransparency() const { return m_bHasTransparency; }
    uint32_t GetFormat() const { return m_iFormat; }
    uint32_t GetTextureFlags() const { return m_iTextureFlags; }
    // The texture a draw binds: the root's for a sub-image.
    RendererTexture* GetTexture();
    void SetNoSubstitute(bool noSubstitute) { m_bNoSubstitute = noSubstitute; }

    // Whether the pixel's alpha is above 128. Built from the texture when the image kept no
    // mask; a sub-image asks its root.
    bool GetAlphaMaskBit(int x, int y);

    // Sub-image table, newest first.
    const std::forward_list<SubImageEntry>& GetSubImages() const { return m_SubImages; }
    const SubImageEntry* FindSubImage(const char* name) const;
    const std::vector<cImage*>& GetDerivedImages() const { return m_Derived; }

    // Font character tables (96 base cells, 128 extended), built by the text family.
    std::array<cImage*, 96>* GetCharacterTable() { return m_pCharacters.get(); }
    std::array<cImage*, 128>* GetExtendedCharacterTable() { return m_pExtendedCharacters.get(); }
    std::array<cImage*, 96>& MakeCharacterTable();
    std::array<cImage*, 128>& MakeExtendedCharacterTable();

    // Sprites and texts drawing this image, told when it is deleted.
    void AddSpriteUser(cSprite* sprite);
    void RemoveSpriteUser(cSprite* sprite);
    void AddTextUser(cText* text);
    void RemoveTextUser(cText* text);
    // Lets go of users without telling them (their families are being reset too).
    void ForgetUsers();

    // GIF frames.
    size_t GetFrameCount() const;
    size_t GetCurrentFrame() const { return m_iCurrentFrame; }
    // Shows the next frame when the current one's delay has passed, or at once when the clock
    // went back by more than 0.1 seconds.
    void UpdateFrame(double now);

    // Filter and wrap of this image's texture; refused for sub-images, which share a texture.
    void SetMagFilter(uint32_t linear);
    void SetMinFilter(uint32_t linear);
    void SetWrapU(uint32_t repeat);
    void SetWrapV(uint32_t repeat);

private:
    void ResetForLoad();
    uint32_t TextureFlagsFromDefaults(uint32_t format) const;
    bool Upload(int width, int height, const uint8_t* pixels, PixelBuffer* owned, uint32_t format, bool opaque,
                uint32_t rowsWithData = UINT32_MAX);
    bool LoadBuiltin(const struct BuiltinImage& builtin);
    bool LoadMissing();
    bool Substitute();
    bool DecodeFile(const char* file, bool animate, DecodedImage& picture);
    bool LoadGif(const char* file, DecodedImage& first);
    void LoadSideFile();
    void SetParent(cImage* parent);
    void ReleaseFrames();
    void SetUVs(float u1, float v1, float u2, float v2);
    void BuildAlphaMaskFromTexture();

    uint32_t m_iID = 0;
    uint32_t m_iSerial = 0;
    uint32_t m_iTextureWidth = 0;
    uint32_t m_iTextureHeight = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    cString m_sName;
    cImage* m_pParent = nullptr;
    float m_fU1 = 0, m_fV1 = 0, m_fU2 = 1, m_fV2 = 1;
    OrvShaderConstantValue m_UVBounds;
    std::forward_list<SubImageEntry> m_SubImages;
    std::vector<uint8_t> m_AlphaMask;
    bool m_bPadded = false;
    float m_fScale = 1.0f;
    bool m_bNoSubstitute = false;
    bool m_bHasTransparency = false;
    uint32_t m_iFormat = kFormatRGBA;
    std::vector<cImage*> m_Derived;
    std::unique_ptr<std::array<cImage*, 96>> m_pCharacters;
    std::unique_ptr<std::array<cImage*, 128>> m_pExtendedCharacters;
    std::vector<GifFrame> m_Frames;
    PixelBuffer m_Canvas;       // the current frame's canvas, when there is more than one frame
    uint32_t m_iFrameWidth = 0; // the GIF canvas, before any resize for the device
    uint32_t m_iFrameHeight = 0;
    bool m_bBlackIsAlpha = false; // applied again to every frame shown
    size_t m_iCurrentFrame = 0;
    double m_dFrameStart = 0;
    std::unique_ptr<std::unordered_set<cSprite*>> m_pSpriteUsers;
    std::unique_ptr<std::unordered_set<cText*>> m_pTextUsers;
    uint32_t m_iTextureFlags = 0;
    RendererTexture* m_pTexture = nullptr;

    // The engine-wide list of all images, newest first, and the list of animated ones.
    cImage* m_pPrevImage = nullptr;
    cImage* m_pNextImage = nullptr;

    friend void ResetImageState();
};

// How the sprite and text families let go of an image that is being deleted. Each family sets
// its own hook, so setting one never clears the other. The text family also hears of every
// deleted image, since texts use the default font images without being registered with them.
using SpriteImageHook = void (*)(cSprite* sprite, cImage* image);
using TextImageHook = void (*)(cText* text, cImage* image);
using ImageDeletedHook = void (*)(cImage* image);
void SetSpriteImageHook(SpriteImageHook hook);
void SetTextImageHooks(TextImageHook dropFromText, ImageDeletedHook deleted);

// The image table and its lookup, for families that take image ids.
cImage* FindImage(uint32_t id);

// Engine-wide texture defaults, applied to images uploaded afterwards.
struct ImageDefaults
{
    uint32_t magFilter = 1; // 1 linear, 0 nearest
    uint32_t minFilter = 1;
    uint32_t wrapU = 0; // 1 repeat, 0 clamp
    uint32_t wrapV = 0;
    bool generateMipmaps = false;
};
ImageDefaults& GetImageDefaults();

// The frame step: advances every animated image.
void StepAnimatedImages(double now);

// Deletes every image, stops the cache thread and restores the defaults, so one process can
// start the engine many times. Runs before the renderer is deleted.
void ResetImageState();

} // namespace Orv
