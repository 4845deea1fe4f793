// Start-up for the image tests: the engine on a NullRenderer whose capabilities a test chooses,
// pictures written into the media folder, and the texture an image uploaded read back.
#pragma once

#include "common/source/images/decode/image_decode.h"
#include "common/source/images/image.h"
#include "files_fixture.h"
#include "renderer/null/null_renderer.h"

#include <cstring>

// A NullRenderer that lets a test change what the device claims to support.
class CapableNullRenderer : public Orv::NullRenderer
{
public:
    Orv::RendererCapabilities& Capabilities() { return m_Caps; }
};

class ImageFixture : public FilesFixture
{
protected:
    using Pixels = std::vector<uint8_t>;

    CapableNullRenderer* StartOnNullRenderer(uint32_t maxTextureSize = 4096, bool nonPowerOfTwo = true)
    {
        m_pRenderer = new CapableNullRenderer();
        Orv::Engine::InitGraphicsOn(m_pRenderer);
        m_pRenderer->Capabilities().maxTextureSize = maxTextureSize;
        m_pRenderer->Capabilities().supportsNPOT = nonPowerOfTwo ? 1 : 0;
        m_pRenderer->Capabilities().supportsNPOTMipmaps = 0;
        TakeReportedLines();
        return m_pRenderer;
    }

    // A picture of one colour with a different top-left pixel, so a test can tell rows apart.
    static Pixels Solid(uint32_t width, uint32_t height, std::array<uint8_t, 4> colour)
    {
        Pixels pixels;
        pixels.reserve(size_t{width} * height * 4);
        for (size_t i = 0; i < size_t{width} * height; i++) pixels.insert(pixels.end(), colour.begin(), colour.end());
        return pixels;
    }

    void WritePng(const std::string& name, uint32_t width, uint32_t height, const Pixels& pixels)
    {
        std::vector<uint8_t> png;
        ASSERT_TRUE(Orv::EncodePNG(pixels.data(), width, height, png));
        WriteBytes(Media() / name, std::string(png.begin(), png.end()));
    }

    static Orv::cImage* Image(uint32_t id) { return Orv::FindImage(id); }

    // What the image's texture holds, as the renderer would sample it.
    Pixels Texture(Orv::cImage* image)
    {
        Orv::RendererTexture* texture = image->GetTexture();
        uint8_t* data = nullptr;
        uint32_t bytes = m_pRenderer->GetImageData(&texture, &data);
        Pixels pixels(data, data + bytes);
        delete[] data;
        return pixels;
    }

    // Of a texture's pixels or a decoded picture's buffer alike.
    template <typename Buffer> static Pixels At(const Buffer& pixels, uint32_t width, uint32_t x, uint32_t y)
    {
        size_t i = (size_t{y} * width + x) * 4;
        return Pixels(pixels.begin() + static_cast<long>(i), pixels.begin() + static_cast<long>(i) + 4);
    }

    CapableNullRenderer* m_pRenderer = nullptr;
};
