// The shader object and the part of shader handling every back end shares.
//
// A back end compiles and links; what the linked program declares is then handed here as plain
// lists of attributes and uniforms, and the attribute table, the uniform entries and the name
// table are built the same way for every back end. The per-draw constant binding is shared too:
// it decides which uniforms must be uploaded and asks the back end to do exactly that.
//
// Sections:
//   [shader]   OrvShader, its flags and attribute kinds
//   [names]    the uniform name table
//   [program]  uniform entries and the back end's per-shader data
//   [build]    inspection of a linked program, text preparation
//   [binding]  BindShaderConstants for every back end
#pragma once

#include "common/source/base/orv_string.h"
#include "render_state.h"
#include "shader_constants.h"

#include <memory>
#include <span>
#include <vector>

namespace Orv
{

struct RendererTexture;

//-----------------------------------------------------------------------------
// [shader]
//-----------------------------------------------------------------------------

namespace ShaderFlags
{
constexpr uint32_t kAssignSamplers = 0x20;     // set sampler units at the next binding
constexpr uint32_t kPerSpriteConstants = 0x80; // reads "orv_spritepos" or "orv_spritesize"
constexpr uint32_t kLoadedByGame = 0x200;
constexpr uint32_t kVertexLighting = 0x400; // 3D templates, completed later
constexpr uint32_t kPixelLighting = 0x800;
constexpr uint32_t kFog = 0x1000;
constexpr uint32_t kBuiltIn = 0x2000;
constexpr uint32_t kValid = 0x20000;
constexpr uint32_t kTemplateMask = kVertexLighting | kPixelLighting | kFog;
} // namespace ShaderFlags

enum AttributeKind : uint8_t
{
    kAttributeOther = 0,
    kAttributePosition = 1,
    kAttributeNormal = 2,
    kAttributeUV = 3,
    kAttributeColor = 4,
    kAttributeBoneIndices = 5,
    kAttributeBoneWeights = 6,
    kAttributeTangent = 7,
    kAttributeBinormal = 8,
    kAttributeUV1 = 9,
};

struct ShaderAttribute
{
    cString name; // kept only for kinds the engine does not know
    uint8_t kind = kAttributeOther;
    uint8_t location = 0;
    uint8_t components = 0;
};

class ShaderProgramData;

class OrvShader
{
public:
    OrvShader();
    ~OrvShader();
    OrvShader(const OrvShader&) = delete;
    OrvShader& operator=(const OrvShader&) = delete;

    bool IsValid() const { return (flags & ShaderFlags::kValid) != 0; }
    bool IsTemplate() const { return (flags & ShaderFlags::kTemplateMask) != 0; }

    cString vertexName; // file or built-in names, used in messages
    cString pixelName;
    cString vertexText;
    cString pixelText;
    cString vertexLog;
    cString pixelLog;
    cString linkLog;
    uint32_t flags = 0;
    std::vector<ShaderAttribute> attributes;
    std::unique_ptr<ShaderProgramData> programData; // the back end's; null without a program
};

//-----------------------------------------------------------------------------
// [names]
//-----------------------------------------------------------------------------

// Uniform names that are not engine built-ins, to their entry number plus 1.
class ShaderNameTable
{
public:
    // Empties the table and sizes it for count names: the smallest power of two not below one and
    // a half times the count, at least 2.
    void Reset(uint32_t count);
    void Add(const char* name, uint32_t length, uint32_t value);
    uint32_t Find(const char* name, uint32_t length) const { return Find(name, length, HashUniformName(name, length)); }
    uint32_t Find(const char* name, uint32_t length, uint32_t hash) const; // 0 when absent
    uint32_t GetBucketCount() const { return static_cast<uint32_t>(m_Heads.size()); }
    uint32_t Bucket(uint32_t hash) const;

private:
    struct Node
    {
        std::unique_ptr<char[]> name;
        uint32_t length;
        uint32_t value;
        int32_t next;
    };
    std::vector<int32_t> m_Heads;
    std::vector<Node> m_Nodes;
    uint32_t m_iShift = 1;
};

//-----------------------------------------------------------------------------
// [program]
//-----------------------------------------------------------------------------

namespace UniformFlags
{
constexpr uint8_t kSetThisBinding = 1;
constexpr uint8_t kOwned = 2;
constexpr uint8_t kMustUpload = 4;
} // namespace UniformFlags

struct UniformEntry
{
    // The value used when a draw hands in nothing for this uniform: an engine-wide constant, the
    // default UV bounds, or what SetShaderConstantSlot stored.
    const OrvShaderConstantValue* current = nullptr;
    // What a constant list handed in for the binding under way. Kept apart from `current` so a
    // caller's short-lived constant never becomes the uniform's default.
    const OrvShaderConstantValue* bound = nullptr;
    const OrvShaderConstantValue* lastUploaded = nullptr;
    uint32_t lastCounter = 0;
    int32_t location = -1;
    uint8_t type = kConstantNone;
    uint8_t flags = 0;
};

constexpr uint16_t kNoEntry = 0xFFFF;

// What a linked program declares, as a back end reports it.
enum ActiveVariableType : uint8_t
{
    kActiveUnsupported = 0,
    // 1-7 are the ShaderConstantType element codes.
    kActiveSampler2D = 0x40,
    kActiveSamplerCube = 0x41,
};

struct ActiveVariable
{
    const char* name;
    uint32_t nameLength;
    int32_t location;
    uint8_t type;
};

// The per-shader data of a back end; the back end derives its own with its program object.
class ShaderProgramData
{
public:
    ShaderProgramData();
    virtual ~ShaderProgramData();

    std::vector<UniformEntry> uniforms;
    ShaderNameTable names;
    uint16_t engineEntries[kEngineEntryCount];
    uint16_t uvBoundsEntries[kMaxTextureUnits];
    uint16_t textureBoundsEntries[kMaxTextureUnits];
    int32_t samplerLocations[kMaxTextureUnits];
    uint32_t samplerUnitMask = 0; // units the program samples
};

//-----------------------------------------------------------------------------
// [build]
//-----------------------------------------------------------------------------

// Makes the texts ready for a GLSL 1.10 compiler: "#version 110" in front of a text without a
// version line, and precision qualifiers removed (desktop GLSL 1.10 has none).
void PrepareShaderText(cString& text);

// True when a text begins with the SPIR-V magic number.
bool IsSpirvText(const char* text);

// Marks the 3D lighting and fog templates, whose final texts are generated later.
void DetectShaderTemplates(OrvShader& shader);

// What loading a game's shader is on every back end before its program is built: refuses SPIR-V,
// fills the shader object (or a new one when given none) with the names and prepared texts, and
// marks templates. Null when refused.
OrvShader* PrepareLoadedShader(OrvShader* shader, const char* vertexSource, const char* pixelSource,
                               const char* vertexName, const char* pixelName);

// Builds the attribute table. False (and the shader invalid) on a type other than float to vec4;
// reported when verbosity is 0.
bool InspectShaderAttributes(OrvShader& shader, std::span<const ActiveVariable> attributes, uint32_t verbosity);

// Builds the uniform entries and the name table; sampler locations are left for the back end to
// point at their units. False (and the shader invalid) when there are too many uniforms.
bool InspectShaderUniforms(OrvShader& shader, ShaderProgramData& data, std::span<const ActiveVariable> uniforms,
                           uint32_t verbosity);

// Stores a constant as a uniform's default; the entry takes ownership and deletes the one it
// replaces when it owned that.
void SetUniformSlot(ShaderProgramData& data, uint32_t entry, OrvShaderConstantValue* constant);

// Offsets of the 2D vertex for each attribute the shader reads.
void BuildVertex2DLayout(const OrvShader& shader, VertexLayout& layout);

//-----------------------------------------------------------------------------
// [binding]
//-----------------------------------------------------------------------------

// What one texture unit samples in a draw: the texture (a sub-image's is its root image's) and
// the UV bounds of the image itself.
struct TextureBinding
{
    RendererTexture* texture = nullptr;
    const OrvShaderConstantValue* uvBounds = nullptr;
};

using ShaderConstantList = std::span<OrvShaderConstantValue* const>;

// The API work of a binding, done by the back end.
class ShaderBindingTarget
{
public:
    virtual ~ShaderBindingTarget() = default;
    virtual void BindUnitTexture(uint32_t unit, RendererTexture* texture) = 0; // null unbinds
    virtual void UploadUniform(const UniformEntry& entry, const OrvShaderConstantValue& constant) = 0;
    virtual void SetSamplerUnit(int32_t location, uint32_t unit) = 0;
};

// Binds textures and uploads what changed since the last binding of this shader. The program
// must already be current.
void BindShaderConstantsCommon(OrvShader& shader, ShaderProgramData& data, ShaderConstantList objectConstants,
                               ShaderConstantList drawConstants, std::span<const TextureBinding> textures,
                               ShaderBindingTarget& target);

} // namespace Orv
