// Shader constants, the uniform name table, text preparation, program inspection and the
// constant binding, on the NullRenderer (its declaration scan stands in for a linked program).
#include "common/source/base/error_report.h"
#include "engine_fixture.h"
#include "renderer/null/null_renderer.h"
#include "renderer/shader.h"

#include <cmath>
#include <cstring>
#include <string>

using Orv::Engine;
using Orv::OrvShader;
using Orv::OrvShaderConstantArray;
using Orv::OrvShaderConstantValue;

//-----------------------------------------------------------------------------
// Constants
//-----------------------------------------------------------------------------

TEST(ShaderConstantTest, VectorsCountOnlyRealChangesMatricesEverySet)
{
    // A vector's change counter rises only when a set stores different numbers. Setting 1,2,3,4
    // again leaves it, while 1,2,3,5 raises it by exactly one.
    OrvShaderConstantValue vector;
    vector.SetVector4(1, 2, 3, 4);
    uint32_t counter = vector.GetChangeCounter();
    vector.SetVector4(1, 2, 3, 4);
    EXPECT_EQ(vector.GetChangeCounter(), counter);
    vector.SetVector4(1, 2, 3, 5);
    EXPECT_EQ(vector.GetChangeCounter(), counter + 1);
    EXPECT_EQ(vector.GetComponents(), 4);
    // A single value counts as one upload element; the array test below counts one per element.
    EXPECT_EQ(vector.GetUploadCount(), 1u);

    // A fresh constant starts at zero, so setting zero is no change.
    OrvShaderConstantValue fresh;
    fresh.SetVector2(0, 0);
    EXPECT_EQ(fresh.GetChangeCounter(), 0u);
    // Turning into another type is a change even when the new values are zero.
    fresh.SetVector3(0, 0, 0);
    EXPECT_EQ(fresh.GetChangeCounter(), 1u);
    EXPECT_EQ(fresh.GetComponents(), 3);

    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Matrices skip the comparison, so two identical SetMatrix3 calls leave the counter at 2, and
    // a 3x3 reports 9 components.
    OrvShaderConstantValue matrix;
    matrix.SetMatrix3(identity);
    matrix.SetMatrix3(identity);
    EXPECT_EQ(matrix.GetChangeCounter(), 2u);
    EXPECT_EQ(matrix.GetComponents(), 9);
}

TEST(ShaderConstantTest, ArraysGrowElementByElement)
{
    OrvShaderConstantArray array;
    // Setting index 3 of an empty array grows it to length 4, with the lower elements filled with
    // zero. The type keeps the float kind with the array bit added.
    array.SetArrayFloat(3, 7);
    EXPECT_EQ(array.GetArrayLength(), 4);
    EXPECT_EQ(array.GetUploadCount(), 4u);
    EXPECT_EQ(array.GetType(), Orv::kConstantFloat | Orv::kConstantArrayBit);
    EXPECT_EQ(array.GetValues()[0], 0.0f);
    EXPECT_EQ(array.GetValues()[3], 7.0f);
    uint32_t counter = array.GetChangeCounter();
    // Writing the same value to the same index compares equal, so the counter stays put.
    array.SetArrayFloat(3, 7);
    EXPECT_EQ(array.GetChangeCounter(), counter);
    // Index 9 grows the length to 10. Capacity may be larger than length, and existing elements
    // survive the reallocation.
    array.SetArrayFloat(9, 1);
    EXPECT_EQ(array.GetArrayLength(), 10);
    EXPECT_GE(array.GetArrayCapacity(), 10);
    EXPECT_EQ(array.GetValues()[3], 7.0f); // kept through the growth
    EXPECT_GT(array.GetChangeCounter(), counter);
}

TEST(ShaderConstantTest, KeysAreNamesLocationsOrEngineEntries)
{
    // Each key setter replaces the previous binding kind. A location clears the name to empty and
    // keeps 3 as the key number.
    OrvShaderConstantValue constant;
    constant.SetName("myValue");
    EXPECT_EQ(constant.GetBindingKind(), Orv::kBindByName);
    EXPECT_STREQ(constant.GetName(), "myValue");
    constant.SetLocation(3);
    EXPECT_EQ(constant.GetBindingKind(), Orv::kBindByLocation);
    EXPECT_STREQ(constant.GetName(), "");
    EXPECT_EQ(constant.GetKeyNumber(), 3u);
    constant.SetEngineEntry(Orv::kEntryWorld);
    EXPECT_EQ(constant.GetBindingKind(), Orv::kBindByEngineEntry);
}

TEST(ShaderConstantTest, TimeConstantsChangeOnlyWhenTheClockMoved)
{
    // The engine constants are shared by every test, so the first call sets a known baseline.
    // Repeating the same time leaves both counters unchanged, while 1.5 raises time by one and
    // makes sinTime's first value sin(1.5).
    Orv::SetShaderTimeConstants(1.0);
    const Orv::EngineShaderConstants& c = Orv::GetEngineShaderConstants();
    uint32_t time = c.time.GetChangeCounter(), sine = c.sinTime.GetChangeCounter();
    Orv::SetShaderTimeConstants(1.0);
    EXPECT_EQ(c.time.GetChangeCounter(), time);
    EXPECT_EQ(c.sinTime.GetChangeCounter(), sine);
    Orv::SetShaderTimeConstants(1.5);
    EXPECT_EQ(c.time.GetChangeCounter(), time + 1);
    EXPECT_FLOAT_EQ(c.sinTime.GetValues()[0], std::sin(1.5f));
}

//-----------------------------------------------------------------------------
// Name table
//-----------------------------------------------------------------------------

TEST(ShaderNameTableTest, HashIsFnv1a)
{
    // The empty string hashes to the 32-bit FNV-1a offset basis. The other two values pin the
    // per-byte xor-then-multiply order.
    EXPECT_EQ(Orv::HashUniformName("", 0), 2166136261u);
    EXPECT_EQ(Orv::HashUniformName("a", 1), 0xe40c292cu);
    EXPECT_EQ(Orv::HashUniformName("foobar", 6), 0xbf9cf968u);
}

TEST(ShaderNameTableTest, SizedForOneAndAHalfTimesTheNamesAndChained)
{
    Orv::ShaderNameTable table;
    struct Case
    {
        uint32_t count, buckets;
    };
    // Buckets are the smallest power of two at least 1.5 times the count, with a minimum of 2. For
    // example, 6 names need 9 slots, giving 16, and 100 names need 150, giving 256.
    for (Case c : {Case{0, 2}, Case{1, 2}, Case{2, 4}, Case{3, 8}, Case{5, 8}, Case{6, 16}, Case{100, 256}})
    {
        table.Reset(c.count);
        EXPECT_EQ(table.GetBucketCount(), c.buckets) << c.count;
    }

    // The fold of the hash chooses the bucket.
    table.Reset(5);
    uint32_t h = Orv::HashUniformName("orv_spritepos", 13);
    uint32_t folded = h ^ (h >> 16);
    EXPECT_EQ(table.Bucket(h), (folded ^ (folded >> 3)) & 7u);

    // More names than buckets share chains and are all found; near misses are not.
    table.Reset(1);
    const char* names[] = {"a", "b", "color", "colour", "tint", "scale", "offset"};
    uint32_t value = 1;
    for (const char* name : names) table.Add(name, static_cast<uint32_t>(strlen(name)), value++);
    value = 1;
    for (const char* name : names) EXPECT_EQ(table.Find(name, static_cast<uint32_t>(strlen(name))), value++) << name;
    // A prefix and an extension of a stored name both miss, so a match needs the exact length as
    // well as equal bytes.
    EXPECT_EQ(table.Find("colo", 4), 0u);
    EXPECT_EQ(table.Find("colors", 6), 0u);
}

//-----------------------------------------------------------------------------
// Texts
//-----------------------------------------------------------------------------

TEST(ShaderTextTest, VersionLineAndPrecisionQualifiers)
{
    struct Case
    {
        const char* given;
        const char* prepared;
    };
    // Text without a #version line gets "#version 110" in front, and an existing one is kept.
    // Precision statements are removed but their newline stays, and highp, mediump and lowp are
    // stripped from declarations along with the following space.
    const Case cases[] = {
        {"void main() {}", "#version 110\nvoid main() {}"},
        {"#version 120\nvoid main() {}", "#version 120\nvoid main() {}"},
        {"precision highp float;\nuniform mediump vec4 c;\nvarying lowp vec2 uv;",
         "#version 110\n\nuniform vec4 c;\nvarying vec2 uv;"},
        {"precision mediump float;", "#version 110\n"},
    };
    for (const Case& c : cases)
    {
        Orv::cString text(c.given);
        Orv::PrepareShaderText(text);
        EXPECT_STREQ(text.GetStr(), c.prepared) << c.given;
    }
}

TEST(ShaderTextTest, SpirvIsRecognisedByItsMagicNumber)
{
    // Three 32-bit words: the SPIR-V magic, a second word, and a zero word so the buffer also ends
    // like a C string.
    const uint32_t spirv[] = {0x07230203u, 0x00010000u, 0};
    EXPECT_TRUE(Orv::IsSpirvText(reinterpret_cast<const char*>(spirv)));
    EXPECT_FALSE(Orv::IsSpirvText("void main() {}"));
    // A two-byte text is shorter than the four-byte magic word and is rejected.
    EXPECT_FALSE(Orv::IsSpirvText("\x03\x02"));
}

//-----------------------------------------------------------------------------
// Programs and binding
//-----------------------------------------------------------------------------

class ShaderTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The 1024x768 NullRenderer becomes the engine's graphics backend. Lines reported during
        // that start-up are taken so each LastError check sees only the test's own messages.
        m_pRenderer = new Orv::NullRenderer(1024, 768);
        Engine::InitGraphicsOn(m_pRenderer);
        TakeReportedLines();
    }

    OrvShader* Load(const char* vertex, const char* pixel)
    {
        // Every loaded shader goes into m_Owned so TearDown can release it. A null result is
        // returned unchanged for tests that expect a load to fail.
        OrvShader* shader = m_pRenderer->LoadShader(nullptr, vertex, pixel, "test.vs", "test.ps");
        if (shader) m_Owned.emplace_back(shader);
        return shader;
    }

    void TearDown() override
    {
        // DeleteShader releases the renderer's side first, and clear() then destroys the objects.
        // Both happen before the engine fixture tears down.
        for (auto& shader : m_Owned) m_pRenderer->DeleteShader(shader.get());
        m_Owned.clear();
        EngineTest::TearDown();
    }

    void Bind(OrvShader* shader, Orv::ShaderConstantList constants = {},
              std::span<const Orv::TextureBinding> textures = {})
    {
        // The call passes an empty span for the second list and nullptr for the remaining
        // pointers. A failing ASSERT inside this helper only returns from Bind, so the calling
        // test is marked failed but keeps running.
        ASSERT_EQ(m_pRenderer->BindShaderConstants(nullptr, shader, constants, {}, textures, nullptr), 0);
    }

    Orv::NullRenderer* m_pRenderer = nullptr;
    std::vector<std::unique_ptr<OrvShader>> m_Owned;
};

TEST_F(ShaderTest, InspectionSortsUniformsIntoEngineNamedAndSamplers)
{
    OrvShader* shader =
        Load("attribute vec3 position;\nattribute vec2 uv;\nattribute vec4 extra;\n"
             "uniform mat4 orv_Ortho;\nuniform float values[4];\nuniform mat3 turn;\n"
             "uniform vec4 uvBounds0;\nuniform mat4 orv_World;\n",
             "uniform sampler2D texture0;\nuniform sampler2D shadowMap2;\nuniform vec2 orv_spritepos;\n");
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(shader->IsValid());
    // Only position and uv are recognised as engine attributes and lose their names. The vec4
    // named extra stays an "other" attribute and keeps its name.
    ASSERT_EQ(shader->attributes.size(), 3u);
    EXPECT_EQ(shader->attributes[0].kind, Orv::kAttributePosition);
    EXPECT_EQ(shader->attributes[1].kind, Orv::kAttributeUV);
    EXPECT_EQ(shader->attributes[1].components, 2);
    EXPECT_EQ(shader->attributes[2].kind, Orv::kAttributeOther);
    EXPECT_STREQ(shader->attributes[2].name.GetStr(), "extra");
    EXPECT_TRUE(shader->attributes[0].name.IsEmpty());

    Orv::ShaderProgramData& data = *shader->programData;
    // Samplers get no entry: their units are remembered instead.
    EXPECT_EQ(data.uniforms.size(), 6u);
    EXPECT_EQ(data.samplerUnitMask, (1u << 0) | (1u << 6));
    EXPECT_NE(data.engineEntries[Orv::kEntryWorld], Orv::kNoEntry);
    EXPECT_NE(data.uvBoundsEntries[0], Orv::kNoEntry);
    // Only names the engine does not know go into the name table, arrays without their brackets.
    EXPECT_NE(data.names.Find("values", 6), 0u);
    EXPECT_NE(data.names.Find("turn", 4), 0u);
    EXPECT_EQ(data.names.Find("orv_Ortho", 9), 0u);
    EXPECT_EQ(data.names.Find("values[0]", 9), 0u);
    // Declaring orv_spritepos marks the shader as needing constants per sprite.
    EXPECT_TRUE(shader->flags & Orv::ShaderFlags::kPerSpriteConstants);
}

TEST_F(ShaderTest, ConstantsFindTheirUniformsAndUploadWhatTheyHold)
{
    // The pixel text is empty, so only the vertex declarations are scanned.
    OrvShader* shader = Load("attribute vec3 position;\nuniform float values[4];\nuniform mat3 turn;\n", "");
    ASSERT_NE(shader, nullptr);
    OrvShaderConstantArray values;
    values.SetName("values");
    for (uint16_t i = 0; i < 4; i++) values.SetArrayFloat(i, static_cast<float>(i + 1));
    OrvShaderConstantValue turn;
    turn.SetName("turn");
    const float rotation[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    turn.SetMatrix3(rotation);
    OrvShaderConstantValue unknown;
    unknown.SetName("nothing");
    unknown.SetFloat(1);

    // The constant named nothing matches no uniform and is passed over; Bind still requires a 0
    // result.
    OrvShaderConstantValue* list[] = {&values, &turn, &unknown};
    Bind(shader, list);
    EXPECT_EQ(m_pRenderer->GetUniformValues(shader, "values"), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(m_pRenderer->GetUniformValues(shader, "turn").size(), 9u);

    // Unchanged constants are not uploaded again; a vector set to its value is unchanged.
    Bind(shader, list);
    EXPECT_EQ(m_pRenderer->GetUniformUploads(shader, "values"), 1u);
    values.SetArrayFloat(2, 3);
    Bind(shader, list);
    EXPECT_EQ(m_pRenderer->GetUniformUploads(shader, "values"), 1u);
    values.SetArrayFloat(2, 9);
    Bind(shader, list);
    EXPECT_EQ(m_pRenderer->GetUniformUploads(shader, "values"), 2u);
    // Matrices count every set.
    turn.SetMatrix3(rotation);
    Bind(shader, list);
    EXPECT_EQ(m_pRenderer->GetUniformUploads(shader, "turn"), 2u);
}

TEST_F(ShaderTest, AConstantHandedInForOneDrawDoesNotStayTheDefault)
{
    OrvShader* shader = Load("attribute vec3 position;\nuniform vec4 tint;\n", "");
    ASSERT_NE(shader, nullptr);
    // The slot constant is the shader's standing value for tint. A named constant handed to one
    // Bind overrides it for that bind only.
    auto* standing = new OrvShaderConstantValue;
    standing->SetVector4(1, 1, 1, 1);
    m_pRenderer->SetShaderConstantSlot(shader, 0, standing);
    {
        // once lives only in this block, so the next Bind must not refer back to it.
        OrvShaderConstantValue once;
        once.SetName("tint");
        once.SetVector4(0.5f, 0, 0, 1);
        OrvShaderConstantValue* list[] = {&once};
        Bind(shader, list);
        EXPECT_EQ(m_pRenderer->GetUniformValues(shader, "tint"), (std::vector<float>{0.5f, 0, 0, 1}));
    }
    // The next draw without it gets the standing value back, uploaded because the source changed.
    Bind(shader);
    EXPECT_EQ(m_pRenderer->GetUniformValues(shader, "tint"), (std::vector<float>{1, 1, 1, 1}));
    // The count reaches 2 even though standing's own counter never moved, because tint's source
    // switched back.
    EXPECT_EQ(m_pRenderer->GetUniformUploads(shader, "tint"), 2u);
}

TEST_F(ShaderTest, ASubImageSamplesItsRootTextureWithItsOwnBounds)
{
    OrvShader* shader = Load("attribute vec3 position;\nuniform vec4 uvBounds0;\n", "uniform sampler2D texture0;\n");
    ASSERT_NE(shader, nullptr);
    Orv::RendererTexture* root = nullptr;
    // A 2x2 RGBA image needs 2 * 2 * 4 = 16 bytes.
    uint8_t pixels[16] = {};
    ASSERT_EQ(m_pRenderer->CreateImage2D(Orv::kImageRGBA, 2, 2, pixels, 0, &root), 0);
    OrvShaderConstantValue bounds;
    bounds.SetVector4(0.5f, 0.5f, 0.25f, 0);

    // The binding pairs the root texture with its bounds constant. The bounds are uploaded into
    // uvBounds0 for unit 0 alongside the texture.
    Orv::TextureBinding textures[] = {{root, &bounds}};
    Bind(shader, {}, textures);
    EXPECT_EQ(m_pRenderer->GetBoundState().textures[0], root);
    EXPECT_EQ(m_pRenderer->GetUniformValues(shader, "uvBounds0"), (std::vector<float>{0.5f, 0.5f, 0.25f, 0}));
    // Without an image the unit the shader samples is unbound and the bounds are the whole texture.
    Bind(shader);
    EXPECT_EQ(m_pRenderer->GetBoundState().textures[0], nullptr);
    EXPECT_EQ(m_pRenderer->GetUniformValues(shader, "uvBounds0"), (std::vector<float>{1, 1, 0, 0}));
    // The image comes from this test, not from Load, so the test frees it itself.
    m_pRenderer->DeleteImage(root, 1);
}

TEST_F(ShaderTest, LocationKeysOutsideTheShaderAreSkipped)
{
    OrvShader* shader = Load("attribute vec3 position;\nuniform float a;\n", "");
    ASSERT_NE(shader, nullptr);
    OrvShaderConstantValue byLocation, outside;
    byLocation.SetLocation(0);
    byLocation.SetFloat(3);
    outside.SetLocation(40);
    outside.SetFloat(4);
    // Location 40 lies past the shader's only uniform and is skipped even though it comes first.
    // Location 0 reaches a, so a holds 3.
    OrvShaderConstantValue* list[] = {&outside, &byLocation};
    Bind(shader, list);
    EXPECT_EQ(m_pRenderer->GetUniformValues(shader, "a"), (std::vector<float>{3}));
}

TEST_F(ShaderTest, UnsupportedTypesAreReported)
{
    // A boolean vector uniform is reported and left out; the shader still works.
    OrvShader* shader = Load("attribute vec3 position;\nuniform bvec2 flags;\nuniform float a;\n", "");
    ASSERT_NE(shader, nullptr);
    // Only the float a survives inspection; the bvec2 gets no entry.
    EXPECT_EQ(shader->programData->uniforms.size(), 1u);
    EXPECT_EQ(LastError(), "Unsupported shader variable type, only float, vec2, vec3, vec4, mat2, mat3, mat4, and "
                           "sampler2D are supported");

    // An attribute of another type makes the shader unusable.
    EXPECT_EQ(Load("attribute mat4 position;\n", ""), nullptr);
    EXPECT_EQ(LastError(),
              "Shader attribute \"position\" type is not supported. Only float, vec2, vec3, and vec4 are allowed");
    // One box in total shows the bvec2 report opened none, while the rejected attribute opened one
    // with the error's text.
    ASSERT_EQ(Orv::Headless::GetMessageBoxes().size(), 1u);
    EXPECT_EQ(Orv::Headless::GetMessageBoxes()[0].text, LastError());
}

TEST_F(ShaderTest, SpirvAndTemplates)
{
    const uint32_t spirv[] = {0x07230203u, 0x00010000u, 0};
    EXPECT_EQ(Load(reinterpret_cast<const char*>(spirv), "void main() {}"), nullptr);
    EXPECT_EQ(LastError(), "LoadShader() does not support SPIRV shaders, use LoadShaderSPIRV() instead");
    // Two words are passed. This renderer refuses the SPIR-V path outright.
    EXPECT_EQ(m_pRenderer->LoadShaderSPIRV(nullptr, spirv, 2), nullptr);
    EXPECT_EQ(LastError(), "Failed to load shader, SPIRV is not supported in OpenGL2");

    // A 3D lighting template is kept without a program until its final texts are made.
    OrvShader* lit = Load("vec3 GetVSLighting( vec3 normal, vec3 pos );\nvoid main() {}", "void main() {}");
    ASSERT_NE(lit, nullptr);
    EXPECT_TRUE(lit->flags & Orv::ShaderFlags::kVertexLighting);
    EXPECT_EQ(lit->programData, nullptr);
    EXPECT_TRUE(lit->flags & Orv::ShaderFlags::kLoadedByGame);
}

TEST_F(ShaderTest, AReloadAssignsSamplerUnitsAtTheNextBinding)
{
    OrvShader* shader =
        Load("attribute vec3 position;\nuniform vec2 orv_resolution;\n", "uniform sampler2D texture1;\n");
    ASSERT_NE(shader, nullptr);
    // The first bind uploads orv_resolution once. ReloadShader rebuilds the program and sets
    // kAssignSamplers, and the next Bind assigns the units and clears the flag.
    Bind(shader);
    uint32_t uploads = m_pRenderer->GetUniformUploads(shader, "orv_resolution");
    EXPECT_EQ(uploads, 1u);
    m_pRenderer->ReloadShader(shader);
    EXPECT_TRUE(shader->flags & Orv::ShaderFlags::kAssignSamplers);
    Bind(shader);
    EXPECT_FALSE(shader->flags & Orv::ShaderFlags::kAssignSamplers);
    // The rebuilt program has its own entries, which upload afresh.
    EXPECT_EQ(m_pRenderer->GetUniformUploads(shader, "orv_resolution"), 1u);
}
