// The OpenGL 2 back end's resources on a real context: entry points, textures and mipmaps, frame
// buffers, shader programs, and the start on a host's context.
#include "gl_fixture.h"

#include <cstring>
#include <string_view>

using Orv::Engine;

namespace
{

// Entry-point lookups seen by a fake driver, which lacks the names it is told to.
std::vector<std::string> g_Looked;
// Names the fake lookup answers with null. FakeLookup records every name it is asked in g_Looked,
// in order, so tests can check the lookup order and where loading stopped.
std::vector<std::string> g_Missing;
int g_iFake = 0;
// Any name not in g_Missing gets the address of g_iFake, so every such lookup succeeds with one
// shared non-null pointer.
void* FakeLookup(const char* name)
{
    g_Looked.emplace_back(name);
    for (const std::string& missing : g_Missing)
        if (missing == name) return nullptr;
    return &g_iFake;
}

// The platform's lookup, without any mipmap generation function.
void* LookupWithoutGenerateMipmap(const char* name)
{
    // Both spellings are refused, so the renderer gets no mipmap generation function and must take
    // the automatic route. Every other name goes to the platform.
    std::string_view view(name);
    if (view == "glGenerateMipmap" || view == "glGenerateMipmapEXT") return nullptr;
    return Orv::Platform::GetGLProcAddress(name);
}

// Fills width * height RGBA pixels with one colour. The width is widened to size_t before the
// multiply. For example, a 3 x 2 image gives 24 bytes.
std::vector<uint8_t> Solid(uint32_t width, uint32_t height, std::array<uint8_t, 4> rgba)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) memcpy(&pixels[i], rgba.data(), 4);
    return pixels;
}

// Reads a parameter of whatever texture is bound to GL_TEXTURE_2D on the active unit. Callers
// therefore bind the texture first, here through GetImageData. The lookup is repeated on every
// call.
GLint TextureParameter(GLenum parameter)
{
    using GetTexParameteriv = void (*)(GLenum, GLenum, GLint*);
    auto get = reinterpret_cast<GetTexParameteriv>(Orv::Platform::GetGLProcAddress("glGetTexParameteriv"));
    GLint value = 0;
    get(GL_TEXTURE_2D, parameter, &value);
    return value;
}

} // namespace

// First load: the two frame-buffer names and core glGenerateMipmap are withheld, none of them
// required. The frame-buffer names come back in the loader's own order, not g_Missing's. The last
// lookups made are exactly the required list, in order.
TEST(GLEntryPointTest, RequiredEntryPointsAreLookedUpInOrderUntilOneIsMissing)
{
    // Where several spellings exist, the list holds the one the loader asks for in a normal run.
    // The EXT blending spelling appears only when the core name fails, as the last case shows.
    const std::vector<std::string> required = {"glCreateShader",
                                               "glShaderSourceARB",
                                               "glCompileShaderARB",
                                               "glGetShaderiv",
                                               "glDeleteShader",
                                               "glAttachShader",
                                               "glBindAttribLocation",
                                               "glLinkProgramARB",
                                               "glGetProgramiv",
                                               "glGetUniformLocation",
                                               "glDisableVertexAttribArray",
                                               "glEnableVertexAttribArray",
                                               "glVertexAttribPointer",
                                               "glVertexAttrib4fv",
                                               "glCreateProgram",
                                               "glDeleteProgram",
                                               "glUseProgram",
                                               "glUniformMatrix2fv",
                                               "glUniformMatrix3fv",
                                               "glUniformMatrix4fv",
                                               "glUniform1i",
                                               "glUniform1f",
                                               "glUniform2f",
                                               "glUniform3f",
                                               "glUniform4f",
                                               "glUniform1fv",
                                               "glUniform2fv",
                                               "glUniform3fv",
                                               "glUniform4fv",
                                               "glGetShaderInfoLog",
                                               "glGetProgramInfoLog",
                                               "glGetActiveUniform",
                                               "glGetActiveAttrib",
                                               "glGetAttribLocation",
                                               "glGenBuffers",
                                               "glBindBuffer",
                                               "glBufferData",
                                               "glBufferSubData",
                                               "glDeleteBuffers",
                                               "glActiveTexture",
                                               "glBlendFuncSeparate"};

    // The same table is loaded again for each case below.
    Orv::GL2Functions gl;
    g_Looked.clear();
    g_Missing = {"glRenderbufferStorageEXT", "glBindFramebufferEXT", "glGenerateMipmap"};
    Orv::GL2LoadResult result = Orv::LoadGL2Functions(gl, &FakeLookup);
    EXPECT_EQ(result.missingRequired, nullptr);
    // The frame-buffer extension is reported but does not stop anything.
    EXPECT_EQ(std::vector<std::string>(result.missingFrameBuffer.begin(), result.missingFrameBuffer.end()),
              (std::vector<std::string>{"glBindFramebufferEXT", "glRenderbufferStorageEXT"}));
    // The missing core glGenerateMipmap is made up by glGenerateMipmapEXT, which the fake still
    // finds.
    EXPECT_NE(gl.GenerateMipmap, nullptr); // found under the extension's name
    ASSERT_GE(g_Looked.size(), required.size());
    // Only the tail of g_Looked is compared, so earlier lookups of optional names do not matter.
    EXPECT_EQ(std::vector<std::string>(g_Looked.end() - static_cast<long>(required.size()), g_Looked.end()), required);

    // A missing one is reported by its core name and ends the lookup; older names are tried last.
    struct Case
    {
        std::vector<std::string> missing;
        std::string reported, lastLooked;
    };
    // Each case withholds some names and gives the name the result must report and the last name
    // asked, which shows where loading stopped. A miss under the ARB spelling is reported under
    // the core name, and glClear, though not in the list above, stops loading too.
    const Case cases[] = {
        {{"glUniform3f"}, "glUniform3f", "glUniform3f"},
        {{"glShaderSourceARB"}, "glShaderSource", "glShaderSourceARB"},
        {{"glBlendFuncSeparate", "glBlendFuncSeparateEXT"}, "glBlendFuncSeparate", "glBlendFuncSeparateEXT"},
        {{"glClear"}, "glClear", "glClear"},
    };
    for (const Case& c : cases)
    {
        g_Looked.clear();
        g_Missing = c.missing;
        result = Orv::LoadGL2Functions(gl, &FakeLookup);
        ASSERT_NE(result.missingRequired, nullptr);
        EXPECT_EQ(result.missingRequired, c.reported);
        EXPECT_EQ(g_Looked.back(), c.lastLooked);
    }
    // Only the core blending name is withheld. The EXT spelling is found, so nothing required is
    // missing, and the EXT name is the last one asked.
    g_Missing = {"glBlendFuncSeparate"};
    result = Orv::LoadGL2Functions(gl, &FakeLookup);
    EXPECT_EQ(result.missingRequired, nullptr);
    EXPECT_EQ(g_Looked.back(), "glBlendFuncSeparateEXT");
}

// Init needs no context: the values are fixed for this back end, whatever the driver.
TEST(GLCapabilityTest, InitReportsTheOpenGL2CapabilitiesAndIdentity)
{
    Orv::OpenGL2Renderer renderer;
    ASSERT_EQ(renderer.Init(), 0);
    const Orv::RendererCapabilities& caps = renderer.GetCapabilities();
    // The twelve values are gathered into one vector, so a mismatch prints all of them beside the
    // expected list.
    const std::vector<uint32_t> reported = {caps.unnamedCapabilities[0],
                                            caps.unnamedCapabilities[1],
                                            caps.unnamedCapabilities[2],
                                            caps.unnamedCapabilities[3],
                                            caps.supportsNPOT,
                                            caps.supportsNPOTMipmaps,
                                            caps.unnamedCapabilityOffInOpenGL2,
                                            caps.unnamedCapabilityOnEverywhere,
                                            caps.renderToImageFlipsY,
                                            caps.deviceYPointsDown,
                                            caps.unnamedCapabilityVulkanOnly,
                                            caps.invertedDepth};
    EXPECT_EQ(reported, (std::vector<uint32_t>{1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ((std::vector<int>{renderer.QueryUnnamedCapability1(), renderer.QueryUnnamedCapability2(),
                                renderer.QueryUnnamedCapability3()}),
              (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(renderer.GetRendererType(), 0);
    EXPECT_STREQ(renderer.GetRendererName(), "OpenGL");
    EXPECT_EQ(renderer.GetDeviceName(), nullptr);
}

// The first pass gives the renderer no lookup; the second gives it one that refuses both mipmap
// names. Either way, level 1 of a 4 x 4 red image must read back red and the minifying filter must
// be GL_LINEAR_MIPMAP_LINEAR.
TEST_F(GLTest, MipmapsComeFromTheFunctionOrFromAutomaticGeneration)
{
    for (bool function : {true, false})
    {
        // Each pass starts from a reset engine, so the new renderer is the one measured.
        Orv::ResetEngineState();
        Engine::InitGraphicsOn(new Orv::OpenGL2Renderer(function ? nullptr : &LookupWithoutGenerateMipmap));
        ASSERT_NE(Renderer(), nullptr);
        EXPECT_EQ(Renderer()->HasGenerateMipmapFunction(), function);
        std::vector<uint8_t> red = Solid(4, 4, {255, 0, 0, 255});
        Orv::RendererTexture* texture = nullptr;
        ASSERT_EQ(
            Renderer()->CreateImage2D(Orv::kImageRGBA, 4, 4, red.data(), Orv::TextureFlags::kGenerateMipmaps, &texture),
            0);
        // Level 0 of a 4 x 4 RGBA image is 64 bytes. The call hands back a buffer the caller frees
        // with delete[], and it leaves the texture bound, which the level 1 read and the filter
        // check rely on.
        uint8_t* level0 = nullptr;
        ASSERT_EQ(Renderer()->GetImageData(&texture, &level0), 64u); // binds it on unit 0
        delete[] level0;
        // Level 1 is 2 x 2. It is prefilled with 0x55 so that a level never written cannot read
        // back as red.
        uint8_t level1[2 * 2 * 4];
        memset(level1, 0x55, sizeof(level1));
        Renderer()->GetFunctions().GetTexImage(GL_TEXTURE_2D, 1, GL_RGBA, GL_UNSIGNED_BYTE, level1);
        EXPECT_EQ((std::array<int, 4>{level1[0], level1[1], level1[2], level1[3]}),
                  (std::array<int, 4>{255, 0, 0, 255}))
            << (function ? "function" : "automatic");
        EXPECT_EQ(TextureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
        Renderer()->DeleteImage(texture, 1);
    }
}

// AdoptImage2D checks the size: 3 x 3 needs 36 bytes but the buffer holds 24, so the call fails
// with kRendererNullHandle and leaves the handle null. A 3 x 2 size then matches.
TEST_F(GLTest, AnAdoptedBufferIsUploadedAndStaysWithTheCaller)
{
    std::vector<uint8_t> expected = Solid(3, 2, {10, 20, 30, 40});
    Orv::PixelBuffer pixels(expected.begin(), expected.end());
    Orv::RendererTexture* texture = nullptr;
    EXPECT_EQ(Renderer()->AdoptImage2D(Orv::kImageRGBA, 3, 3, pixels, 0, &texture), Orv::kRendererNullHandle);
    EXPECT_EQ(texture, nullptr);
    ASSERT_EQ(Renderer()->AdoptImage2D(Orv::kImageRGBA, 3, 2, pixels, 0, &texture), 0);
    // The buffer still holds all 24 bytes after the upload, so it stays with the caller.
    EXPECT_EQ(pixels.size(), expected.size()); // the driver copied it: free to reuse
    uint8_t* read = nullptr;
    ASSERT_EQ(Renderer()->GetImageData(&texture, &read), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(read, read + expected.size()), expected);
    delete[] read;
    Renderer()->DeleteImage(texture, 1);
}

// The texture is 100 x 64: its width is not a power of two, its height is. Refused changes must
// leave both the pixels and the parameters as they were.
TEST_F(GLTest, TexturesKeepTheirDataThroughRefusedChanges)
{
    std::vector<uint8_t> pixels = Solid(100, 64, {10, 20, 30, 40});
    Orv::RendererTexture* texture = nullptr;
    ASSERT_EQ(Renderer()->CreateImage2D(Orv::kImageRGBA, 100, 64, pixels.data(), 0, &texture), 0);

    std::vector<uint8_t> patch = Solid(2, 2, {255, 255, 255, 255});
    // Created without the mipmap flag, the texture has one level. Level 1 is refused with its
    // message, and the data read back is unchanged.
    EXPECT_EQ(Renderer()->UpdateSubImage2D(texture, 1, 0, 0, 2, 2, patch.data()), Orv::kRendererNoMipLevel);
    EXPECT_EQ(LastReported(), "Image mipmap level 1 does not exist, image has 1 mip levels");
    uint8_t* read = nullptr;
    ASSERT_EQ(Renderer()->GetImageData(&texture, &read), pixels.size());
    EXPECT_EQ(std::vector<uint8_t>(read, read + pixels.size()), pixels);
    delete[] read;

    // Wrap value 1 is refused for width 100, as the message names repeat, so S stays
    // GL_CLAMP_TO_EDGE.
    Renderer()->SetImageWrapU(texture, 1);
    EXPECT_EQ(LastReported(), "Cannot set image wrap mode to repeat on an image that is not a power of two in size "
                              "when using OpenGL2");
    // Called only to bind the texture, so that TextureParameter reads its state; the buffer is
    // freed unread.
    Renderer()->GetImageData(&texture, &read);
    delete[] read;
    EXPECT_EQ(TextureParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    // The height of 64 is a power of two, so the same request on T takes effect.
    Renderer()->SetImageWrapV(texture, 1); // 64 rows: allowed
    EXPECT_EQ(TextureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);

    // A level-0 patch lands where it was put.
    ASSERT_EQ(Renderer()->UpdateSubImage2D(texture, 0, 1, 0, 2, 2, patch.data()), 0);
    ASSERT_EQ(Renderer()->GetImageData(&texture, &read), pixels.size());
    // The patch starts at x 1. Pixel 0 keeps red 10, and byte 4, the red of pixel 1, is the
    // patch's 255.
    EXPECT_EQ(read[0], 10);
    EXPECT_EQ(read[4], 255);
    delete[] read;

    // Alpha textures read back one byte a pixel.
    Orv::RendererTexture* alpha = nullptr;
    const uint8_t mask[3] = {0, 128, 255};
    // A 3 x 1 alpha image reads back 3 bytes, one per pixel, unchanged.
    ASSERT_EQ(Renderer()->CreateImage2D(Orv::kImageAlpha, 3, 1, mask, 0, &alpha), 0);
    ASSERT_EQ(Renderer()->GetImageData(&alpha, &read), 3u);
    EXPECT_EQ(std::vector<uint8_t>(read, read + 3), std::vector<uint8_t>(mask, mask + 3));
    delete[] read;
    Renderer()->DeleteImage(alpha, 1);
    Renderer()->DeleteImage(texture, 1);
}

// With neither an image nor anything else attached, the frame buffer is incomplete. The status
// name and the create error are reported, in that order.
TEST_F(GLTest, FrameBuffersDrawIntoImagesAndReportIncompleteTargets)
{
    Orv::RendererFrameBuffer* frameBuffer = nullptr;
    TakeReported();
    EXPECT_EQ(Renderer()->CreateFrameBuffer(nullptr, nullptr, 0, &frameBuffer), Orv::kRendererFrameBufferIncomplete);
    EXPECT_EQ(TakeReported(), (std::vector<std::string>{"GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT",
                                                        "CreateFrameBuffer error: 56"}));
    // Whatever handle the failed call left is released before frameBuffer is reused.
    Renderer()->DeleteFrameBuffer(frameBuffer);
    frameBuffer = nullptr;

    // The target has no initial pixels and is created with kRenderTarget before being attached.
    Orv::RendererTexture* target = nullptr;
    ASSERT_EQ(Renderer()->CreateImage2D(Orv::kImageRGBA, 64, 64, nullptr, Orv::TextureFlags::kRenderTarget, &target),
              0);
    ASSERT_EQ(Renderer()->CreateFrameBuffer(target, nullptr, 1, &frameBuffer), 0);
    // Creating it leaves the window bound.
    Engine::SetVirtualResolution(kWidth, kHeight);
    Engine::SetClearColor(0, 0, 255);
    NextFrame();
    ExpectColour(10, 10, {0, 0, 255, 0});

    // Clearing the bound frame buffer to green must not touch the window, which still reads blue
    // after unbinding. The image's first pixel reads back green with full alpha.
    Renderer()->BindFrameBuffer(nullptr, frameBuffer);
    Renderer()->ClearRenderTarget(0, 1, 0, 1);
    Renderer()->BindFrameBuffer(nullptr, nullptr);
    ExpectColour(10, 10, {0, 0, 255, 0});
    uint8_t* read = nullptr;
    // The whole level is 64 * 64 * 4 = 16384 bytes.
    ASSERT_EQ(Renderer()->GetImageData(&target, &read), 64u * 64u * 4u);
    EXPECT_EQ((std::array<int, 4>{read[0], read[1], read[2], read[3]}), (std::array<int, 4>{0, 255, 0, 255}));
    delete[] read;
    Renderer()->DeleteFrameBuffer(frameBuffer);
    Renderer()->DeleteImage(target, 1);
}

// The texts carry precision qualifiers and no version line. After loading, the vertex text starts
// with #version 110 and the pixel text no longer holds lowp, and the shader still compiles and
// draws.
TEST_F(GLTest, GameShadersCompileWithPrecisionQualifiersAndFeedTheirUniforms)
{
    const char* vertex = "precision highp float;\nattribute vec3 position;\nuniform mat4 orv_Ortho;\n"
                         "void main() { gl_Position = orv_Ortho * vec4(position, 1.0); }";
    const char* pixel = "precision mediump float;\nuniform lowp vec4 tint;\nvoid main() { gl_FragColor = tint; }";
    // DeleteShader is called on the object before unique_ptr frees it.
    std::unique_ptr<Orv::OrvShader> shader(Renderer()->LoadShader(nullptr, vertex, pixel, "tint.vs", "tint.ps"));
    ASSERT_NE(shader, nullptr) << LastReported();
    EXPECT_TRUE(shader->IsValid());
    EXPECT_TRUE(shader->vertexText.StartsWith("#version 110\n"));
    EXPECT_EQ(shader->pixelText.FindStr("lowp"), -1);

    Engine::SetVirtualResolution(kWidth, kHeight);
    NextFrame();
    Orv::OrvShaderConstantValue tint;
    tint.SetName("tint");
    tint.SetVector4(1, 0.5f, 0, 1);
    Orv::OrvShaderConstantValue* constants[] = {&tint};
    Orv::VertexLayout layout;
    Orv::BuildVertex2DLayout(*shader, layout);
    layout.primitive = Orv::kPrimitiveTriangleStrip;
    Orv::RenderState state;
    Orv::RendererVertices* vertices = nullptr;
    Renderer()->CreateVertices(sizeof(Orv::Vertex2D), &vertices);
    m_Vertices[0] = vertices;
    const Orv::Vertex2D corners[4] = {{0, 0, 0, 0, 0, 0, 0, 0, 0},
                                      {0, 50, 0, 0, 0, 0, 0, 0, 0},
                                      {50, 0, 0, 0, 0, 0, 0, 0, 0},
                                      {50, 50, 0, 0, 0, 0, 0, 0, 0}};
    // Order used here: pipeline, then constants, then vertex data, then the draw.
    ASSERT_EQ(Renderer()->BindPipeline(nullptr, shader.get(), &state, &layout, nullptr), 0);
    ASSERT_EQ(Renderer()->BindShaderConstants(nullptr, shader.get(), constants, {}, {}, nullptr), 0);
    Renderer()->SetVertices(vertices, corners, 4);
    ASSERT_EQ(Renderer()->DrawVertices(nullptr, vertices, -1), 0);
    // The tint's green of 0.5 * 255 = 127.5 is expected as 128 within 1. Pixel 25,25 lies inside
    // the 50 x 50 strip.
    ExpectColour(25, 25, {255, 128, 0, 0}, 1);
    Renderer()->DeleteShader(shader.get());

    // A text with its own version line keeps it.
    std::unique_ptr<Orv::OrvShader> versioned(Renderer()->LoadShader(
        nullptr, "#version 120\nattribute vec3 position;\nvoid main() { gl_Position = vec4(position, 1.0); }",
        "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }", "a", "b"));
    // A text with its own #version 120 line keeps it instead of gaining #version 110.
    ASSERT_NE(versioned, nullptr);
    EXPECT_TRUE(versioned->vertexText.StartsWith("#version 120\n"));
    Renderer()->DeleteShader(versioned.get());
}

TEST_F(GLTest, AShaderThatFailsKeepsItsLogAndIsNotUsable)
{
    // Above verbosity 1 nothing is reported (a report would also open a message box).
    Renderer()->SetErrorVerbosity(2);
    TakeReported();
    Orv::OrvShader shader;
    // The vertex text compiles, but the pixel text uses an undefined name. LoadShader returns null
    // yet still fills the shader passed in, with only pixelLog set.
    EXPECT_EQ(Renderer()->LoadShader(&shader,
                                     "attribute vec3 position;\nvoid main() { gl_Position = vec4(position, 1.0); }",
                                     "void main() { gl_FragColor = undefinedThing; }", "ok.vs", "broken.ps"),
              nullptr);
    EXPECT_FALSE(shader.IsValid());
    EXPECT_FALSE(shader.pixelLog.IsEmpty());
    EXPECT_TRUE(shader.vertexLog.IsEmpty());
    // No program survives, so both bind calls refuse with kRendererNoProgram.
    EXPECT_EQ(shader.programData, nullptr);
    EXPECT_TRUE(TakeReported().empty());
    Orv::RenderState state;
    Orv::VertexLayout layout;
    EXPECT_EQ(Renderer()->BindPipeline(nullptr, &shader, &state, &layout, nullptr), Orv::kRendererNoProgram);
    EXPECT_EQ(Renderer()->BindShaderConstants(nullptr, &shader, {}, {}, {}, nullptr), Orv::kRendererNoProgram);
}

// All six default shaders must exist, be valid and carry kBuiltIn.
TEST_F(GLTest, TheBuiltInShadersAreTheOnesThisBackEndHas)
{
    Orv::DefaultShaders& shaders = Orv::GetDefaultShaders();
    for (Orv::OrvShader* shader : {shaders.color, shaders.texColor, shaders.font, shaders.quad, shaders.particles3DTex,
                                   shaders.particles3DColor})
    {
        ASSERT_NE(shader, nullptr);
        EXPECT_TRUE(shader->IsValid()) << shader->vertexName.GetStr();
        EXPECT_TRUE(shader->flags & Orv::ShaderFlags::kBuiltIn);
    }
    EXPECT_STREQ(shaders.texColor->vertexName.GetStr(), "Default TexColor Shader");
    EXPECT_TRUE(shaders.quad->vertexText.StartsWith("#version 110\n\tattribute vec3 position;"));
    // The textured 3D particle shader uses orv_ViewProj and never orv_Ortho.
    EXPECT_NE(shaders.particles3DTex->vertexText.FindStr("orv_ViewProj"), -1);
    EXPECT_EQ(shaders.particles3DTex->vertexText.FindStr("orv_Ortho"), -1);
    // This back end builds neither a video full-screen nor a shadow shader; both calls return
    // null.
    EXPECT_EQ(Renderer()->BuildVideoFullScreenShader(nullptr), nullptr);
    EXPECT_EQ(Renderer()->BuildShadowShader(nullptr), nullptr);
    // A game's sprite pixel shader builds on the engine's sprite vertex text.
    std::unique_ptr<Orv::OrvShader> sprite(
        Renderer()->LoadShader(nullptr, Renderer()->GetSpriteVertexShaderSource(),
                               "uniform sampler2D texture0;\nvarying vec2 uvVarying;\nvarying vec4 colorVarying;\n"
                               "void main() { gl_FragColor = texture2D(texture0, uvVarying).bgra * colorVarying; }",
                               "sprite", "swizzle.ps"));
    // The sprite vertex text combined with a game's pixel text yields a shader with three
    // attributes.
    ASSERT_NE(sprite, nullptr) << LastReported();
    EXPECT_EQ(sprite->attributes.size(), 3u);
    Renderer()->DeleteShader(sprite.get());
}

// The host creates the context, the engine draws on it, and frames are presented only through the
// host's callback.
class GLExternalTest : public GLTest
{
protected:
    // Receives the fixture as its data pointer, counts each present and swaps the window's
    // buffers.
    static void HostPresent(void* data)
    {
        auto* test = static_cast<GLExternalTest*>(data);
        test->m_iPresents++;
        Orv::Platform::SwapGLBuffers(Window());
    }

    bool StartEngine() override
    {
        Orv::Platform::GLSurface surface;
        m_pHostContext = Orv::Platform::CreateGLContext(Window(), surface);
        if (!m_pHostContext)
        {
            ADD_FAILURE() << "no host context";
            return false;
        }
        // Passes the host's context, the window size and HostPresent with this fixture as its
        // data, so the engine draws on that context.
        Engine::InitExternal(m_pHostContext, 0, kWidth, kHeight, &HostPresent, this);
        return Orv::GetRenderer() != nullptr;
    }

    // The base teardown runs first, while the host context still exists; the context is deleted
    // last.
    void TearDown() override
    {
        GLTest::TearDown();
        Orv::Platform::DeleteGLContext(m_pHostContext);
    }

    void* m_pHostContext = nullptr;
    int m_iPresents = 0;
};

TEST_F(GLExternalTest, TheEngineDrawsOnTheHostsContextAndPresentsThroughTheHost)
{
    ASSERT_NE(Orv::GetRenderer(), nullptr);
    int presentsAtStart = m_iPresents;
    // Starting the engine has already presented at least the cleared first frame.
    EXPECT_GE(presentsAtStart, 1); // the cleared first frame
    Engine::SetVirtualResolution(kWidth, kHeight);
    Engine::SetClearColor(0, 255, 0);
    // Each Sync presents once through the host, so two calls add exactly two.
    Engine::Sync();
    Engine::Sync();
    EXPECT_EQ(m_iPresents, presentsAtStart + 2);
    ExpectColour(100, 100, {0, 255, 0, 0});
    EXPECT_EQ(Engine::GetDeviceWidth(), kWidth);
}
