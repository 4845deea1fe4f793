/*
 * Turns what a back end reports about a linked program into the shader's attribute table and the
 * uniform entries of its ShaderProgramData, and then binds constants to those entries at each
 * draw. PrepareLoadedShader readies game texts before compiling, and InspectShaderAttributes and
 * InspectShaderUniforms run after linking. InspectShaderUniforms sorts each uniform into one of
 * four groups: an engine-wide constant, an engine entry slot, a UV or texture bounds slot, or the
 * name table. BindShaderConstantsCommon later resolves the per-draw constant lists against those
 * slots and the name table. It uploads through the ShaderBindingTarget only what changed, using
 * each entry's last uploaded pointer and change counter.
 */
#include "shader.h"

#include "renderer_checks.h"

#include "common/source/base/error_report.h"
#include "platform/platform.h"

#include <cstring>
#include <string>

namespace Orv
{

namespace
{

// The problems of a shader build go to the error report and, for the ones a user must see before
// anything draws, to a message box as well.
void ReportShaderProblem(const char* text, bool withMessageBox)
{
    ReportError(text);
    if (withMessageBox) Platform::ShowMessageBox("Message", text, Platform::MessageBoxKind::Message);
}

// Compares a counted, unterminated name with a C string, so the lengths must match exactly: "uv"
// does not match "uv1".
bool NameIs(const char* name, uint32_t length, const char* literal)
{
    size_t literalLength = strlen(literal);
    return literalLength == length && memcmp(name, literal, length) == 0;
}

// "<prefix><digit 0-7>": the digit, else -1.
int UnitSuffix(const char* name, uint32_t length, const char* prefix)
{
    size_t prefixLength = strlen(prefix);
    // Only one digit is allowed after the prefix, so "texture3" gives 3, while "texture10",
    // "texture" and "texture8" all give -1.
    if (length != prefixLength + 1 || memcmp(name, prefix, prefixLength) != 0) return -1;
    char digit = name[prefixLength];
    return digit >= '0' && digit <= '7' ? digit - '0' : -1;
}

// Maps a uniform name to an accessor for the engine-wide constant it reads, so every program's
// entry points at the same shared value.
struct EngineWideName
{
    const char* name;
    OrvShaderConstantValue* (*constant)(EngineShaderConstants&);
};

// Searched linearly by InspectShaderUniforms; a match sets the entry's `current` to the returned
// engine constant.
const EngineWideName kEngineWideNames[] = {
    {"orv_Ortho", [](EngineShaderConstants& c) { return &c.ortho; }},
    {"orv_invert", [](EngineShaderConstants& c) { return &c.invert; }},
    {"orv_time", [](EngineShaderConstants& c) { return &c.time; }},
    {"orv_sintime", [](EngineShaderConstants& c) { return &c.sinTime; }},
    {"orv_resolution", [](EngineShaderConstants& c) { return &c.resolution; }},
    {"fogColor1", [](EngineShaderConstants& c) { return &c.fogColor1; }},
    {"fogColor2", [](EngineShaderConstants& c) { return &c.fogColor2; }},
    {"fogRange", [](EngineShaderConstants& c) { return &c.fogRange; }},
    {"orv_ShadowParams", [](EngineShaderConstants& c) { return &c.shadowParams; }},
    {"orv_ShadowParams2", [](EngineShaderConstants& c) { return &c.shadowParams2; }},
    {"orv_ShadowProj", [](EngineShaderConstants& c) { return &c.shadowProj[0]; }},
    {"orv_Shadow2Proj", [](EngineShaderConstants& c) { return &c.shadowProj[1]; }},
    {"orv_Shadow3Proj", [](EngineShaderConstants& c) { return &c.shadowProj[2]; }},
    {"orv_Shadow4Proj", [](EngineShaderConstants& c) { return &c.shadowProj[3]; }},
    {"orv_DLightDir", [](EngineShaderConstants& c) { return &c.lightDirection; }},
    {"orv_DLightColor", [](EngineShaderConstants& c) { return &c.lightColor; }},
    {"orv_LightAmbient", [](EngineShaderConstants& c) { return &c.lightAmbient; }},
};

// In EngineEntry order.
const char* const kEngineEntryNames[kEngineEntryCount] = {
    "orv_World",         "orv_WorldNormal",     "orv_View",       "orv_Proj",        "orv_ViewProj",
    "orv_WorldViewProj", "orv_ShadowWorldProj", "orv_CameraPos",  "orv_MeshDiffuse", "orv_MeshEmissive",
    "orv_NormalScale",   "orv_bonequats1",      "orv_bonequats2", "orv_VSLightPos",  "orv_VSLightColor",
    "orv_PSLightPos",    "orv_PSLightColor",
};

// Attribute names the engine recognises; any other name is kept as text with kind kAttributeOther.
const struct
{
    const char* name;
    uint8_t kind;
} kAttributeNames[] = {
    {"position", kAttributePosition}, {"normal", kAttributeNormal},           {"uv", kAttributeUV},
    {"color", kAttributeColor},       {"boneindices", kAttributeBoneIndices}, {"boneweights", kAttributeBoneWeights},
    {"tangent", kAttributeTangent},   {"binormal", kAttributeBinormal},       {"uv1", kAttributeUV1},
};

// The unit a sampler name stands for, else -1.
int SamplerUnit(const char* name, uint32_t length)
{
    // "texture<n>" and "cubeMap<n>" share units 0-7, and the shadow maps take units counting down
    // from 7 (shadowMap is 7, shadowMap4 is 4).
    int unit = UnitSuffix(name, length, "texture");
    if (unit < 0) unit = UnitSuffix(name, length, "cubeMap");
    if (unit >= 0) return unit;
    if (NameIs(name, length, "shadowMap")) return 7;
    if (NameIs(name, length, "shadowMap2")) return 6;
    if (NameIs(name, length, "shadowMap3")) return 5;
    if (NameIs(name, length, "shadowMap4")) return 4;
    return -1;
}

void RemoveAll(std::string& text, const char* piece)
{
    size_t length = strlen(piece);
    // The next search starts at the erase point, because the erased text has shifted the rest of
    // the string left onto it.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) text.erase(at, length);
}

} // namespace

//-----------------------------------------------------------------------------
// [shader]
//-----------------------------------------------------------------------------

OrvShader::OrvShader() = default;
OrvShader::~OrvShader() = default;

//-----------------------------------------------------------------------------
// [names]
//-----------------------------------------------------------------------------

void ShaderNameTable::Reset(uint32_t count)
{
    // One and a half times the count, rounded up. For count 5 this is 5 + 2 + 1 = 8, and the loop
    // stops at shift 3, giving 8 buckets. A count of 0 still leaves shift 1, which gives 2
    // buckets.
    uint64_t wanted = static_cast<uint64_t>(count) + count / 2 + (count % 2);
    uint32_t shift = 1;
    while ((uint64_t{1} << shift) < wanted) shift++;
    m_iShift = shift;
    m_Heads.assign(size_t{1} << shift, -1);
    m_Nodes.clear();
    m_Nodes.reserve(count);
}

uint32_t ShaderNameTable::Bucket(uint32_t hash) const
{
    // Folds the high bits down twice, so names whose hashes differ only in high bits still spread
    // over the few low bits the mask keeps.
    uint32_t folded = hash ^ (hash >> 16);
    return (folded ^ (folded >> m_iShift)) & (static_cast<uint32_t>(m_Heads.size()) - 1);
}

void ShaderNameTable::Add(const char* name, uint32_t length, uint32_t value)
{
    // A table that was never Reset gets the smallest size, so Add works without a prior Reset.
    if (m_Heads.empty()) Reset(1);
    Node node;
    node.name = std::make_unique<char[]>(length + 1);
    memcpy(node.name.get(), name, length);
    node.name[length] = 0;
    node.length = length;
    node.value = value;
    uint32_t bucket = Bucket(HashUniformName(name, length));
    // New nodes go to the front of the bucket's chain. Nodes are linked by index into m_Nodes, so
    // the vector can grow without breaking the links.
    node.next = m_Heads[bucket];
    m_Heads[bucket] = static_cast<int32_t>(m_Nodes.size());
    m_Nodes.push_back(std::move(node));
}

uint32_t ShaderNameTable::Find(const char* name, uint32_t length, uint32_t hash) const
{
    // 0 means absent, which is why callers store entry numbers plus 1.
    if (m_Heads.empty()) return 0;
    for (int32_t i = m_Heads[Bucket(hash)]; i >= 0; i = m_Nodes[i].next)
    {
        const Node& node = m_Nodes[i];
        // The hash only picks the bucket; the full name is compared, so colliding names are still
        // told apart.
        if (node.length == length && memcmp(node.name.get(), name, length) == 0) return node.value;
    }
    return 0;
}

//-----------------------------------------------------------------------------
// [program]
//-----------------------------------------------------------------------------

ShaderProgramData::ShaderProgramData()
{
    // kNoEntry and -1 mark "the program has no such uniform or sampler", and the binding code
    // skips those slots.
    for (uint16_t& entry : engineEntries) entry = kNoEntry;
    for (uint32_t unit = 0; unit < kMaxTextureUnits; unit++)
    {
        uvBoundsEntries[unit] = kNoEntry;
        textureBoundsEntries[unit] = kNoEntry;
        samplerLocations[unit] = -1;
    }
}

ShaderProgramData::~ShaderProgramData()
{
    // Only constants stored through SetUniformSlot carry kOwned; engine-wide constants and default
    // bounds are shared and never deleted here.
    for (UniformEntry& entry : uniforms)
        if (entry.flags & UniformFlags::kOwned) delete entry.current;
}

void SetUniformSlot(ShaderProgramData& data, uint32_t entry, OrvShaderConstantValue* constant)
{
    // An entry number past the table is ignored without taking the constant, so the caller still
    // owns it then.
    if (entry >= data.uniforms.size()) return;
    UniformEntry& uniform = data.uniforms[entry];
    // Storing the same pointer again must not delete it, hence the inequality test.
    if ((uniform.flags & UniformFlags::kOwned) && uniform.current != constant) delete uniform.current;
    uniform.current = constant;
    // A non-null constant becomes owned; clearing with null drops ownership, so the destructor
    // will not touch it.
    if (constant)
        uniform.flags |= UniformFlags::kOwned;
    else
        uniform.flags &= static_cast<uint8_t>(~UniformFlags::kOwned);
}

//-----------------------------------------------------------------------------
// [build]
//-----------------------------------------------------------------------------

void PrepareShaderText(cString& text)
{
    std::string prepared(text.GetStr(), text.GetLength());
    if (prepared.find("#version ") == std::string::npos) prepared.insert(0, "#version 110\n");
    // Qualifiers first: "precision highp float;" only becomes removable once "highp " is gone.
    RemoveAll(prepared, "mediump ");
    RemoveAll(prepared, "highp ");
    RemoveAll(prepared, "lowp ");
    RemoveAll(prepared, "precision float;");
    text.SetStrN(prepared.data(), static_cast<uint32_t>(prepared.size()));
}

bool IsSpirvText(const char* text)
{
    if (!text) return false;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    // Stop at a zero byte: a text shorter than the magic number is not SPIR-V.
    for (int i = 0; i < 4; i++)
        if (bytes[i] == 0) return false;
    // Reads the first four bytes as a little-endian word, whatever the host byte order.
    uint32_t word = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return word == 0x07230203u;
}

OrvShader* PrepareLoadedShader(OrvShader* shader, const char* vertexSource, const char* pixelSource,
                               const char* vertexName, const char* pixelName)
{
    // Both texts are required; null on either creates no shader.
    if (!vertexSource || !pixelSource) return nullptr;
    if (IsSpirvText(vertexSource) || IsSpirvText(pixelSource))
    {
        ReportSpirvGivenToLoadShader();
        return nullptr;
    }
    // A caller-supplied shader is refilled in place; otherwise the new shader belongs to the
    // caller.
    OrvShader* loaded = shader ? shader : new OrvShader;
    loaded->vertexName = vertexName ? vertexName : "";
    loaded->pixelName = pixelName ? pixelName : "";
    loaded->vertexText = vertexSource;
    loaded->pixelText = pixelSource;
    PrepareShaderText(loaded->vertexText);
    PrepareShaderText(loaded->pixelText);
    // Replaces every earlier flag, including kValid, so a reloaded shader is invalid until its
    // program is built again.
    loaded->flags = ShaderFlags::kLoadedByGame;
    DetectShaderTemplates(*loaded);
    return loaded;
}

void DetectShaderTemplates(OrvShader& shader)
{
    // Template bits from a previous text are cleared first, so a text that no longer declares a
    // hook loses its flag.
    shader.flags &= ~ShaderFlags::kTemplateMask;
    // The declaration must match character for character, spaces included, or the shader is not
    // treated as a template.
    if (shader.vertexText.FindStr("vec3 GetVSLighting( vec3 normal, vec3 pos );") >= 0)
        shader.flags |= ShaderFlags::kVertexLighting;
    if (shader.pixelText.FindStr("vec3 GetPSLighting( vec3 normal, vec3 pos );") >= 0)
        shader.flags |= ShaderFlags::kPixelLighting;
    if (shader.pixelText.FindStr("vec3 ApplyFog( vec3 color, vec3 pointPos );") >= 0) shader.flags |= ShaderFlags::kFog;
}

bool InspectShaderAttributes(OrvShader& shader, std::span<const ActiveVariable> attributes, uint32_t verbosity)
{
    // Rebuilt from scratch each time, so a relinked program never keeps stale attributes.
    shader.attributes.clear();
    shader.attributes.reserve(attributes.size());
    for (const ActiveVariable& active : attributes)
    {
        if (active.type < kConstantFloat || active.type > kConstantVec4)
        {
            cString text;
            text.Format("Shader attribute \"%.*s\" type is not supported. Only float, vec2, vec3, and vec4 are allowed",
                        static_cast<int>(active.nameLength), active.name);
            // At verbosity 0 the problem is reported with a message box; at higher verbosity only
            // the shader is made invalid.
            if (verbosity == 0) ReportShaderProblem(text.GetStr(), true);
            shader.flags &= ~ShaderFlags::kValid;
            return false;
        }
        ShaderAttribute attribute;
        // The location is narrowed to eight bits.
        attribute.location = static_cast<uint8_t>(active.location);
        // The type code itself is stored as the component field.
        attribute.components = active.type;
        for (const auto& known : kAttributeNames)
            if (NameIs(active.name, active.nameLength, known.name)) attribute.kind = known.kind;
        if (attribute.kind == kAttributeOther) attribute.name.SetStrN(active.name, active.nameLength);
        shader.attributes.push_back(std::move(attribute));
    }
    return true;
}

bool InspectShaderUniforms(OrvShader& shader, ShaderProgramData& data, std::span<const ActiveVariable> uniforms,
                           uint32_t verbosity)
{
    // Keeps every entry index below 65535 (kNoEntry), so a uint16_t entry number can never be
    // mistaken for "no entry".
    if (uniforms.size() > 65000)
    {
        if (verbosity < 2) ReportShaderProblem("Shader has too many uniform values", false);
        shader.flags &= ~ShaderFlags::kValid;
        return false;
    }
    uint32_t count = static_cast<uint32_t>(uniforms.size());
    data.uniforms.clear();
    data.uniforms.reserve(count);
    data.names.Reset(count);
    // The slots are reset as in the constructor, so inspecting a relinked program starts from a
    // clean state.
    for (uint16_t& entry : data.engineEntries) entry = kNoEntry;
    for (uint32_t unit = 0; unit < kMaxTextureUnits; unit++)
    {
        data.uvBoundsEntries[unit] = kNoEntry;
        data.textureBoundsEntries[unit] = kNoEntry;
        data.samplerLocations[unit] = -1;
    }
    data.samplerUnitMask = 0;
    // Set again below only when the new program reads a sprite position or size.
    shader.flags &= ~ShaderFlags::kPerSpriteConstants;

    EngineShaderConstants& engine = GetEngineShaderConstants();
    for (const ActiveVariable& active : uniforms)
    {
        uint32_t length = active.nameLength;
        // Array uniforms are reported as "name[0]"; cutting at '[' lets "orv_bonequats1[0]" match
        // "orv_bonequats1".
        for (uint32_t i = 0; i < active.nameLength; i++)
            if (active.name[i] == '[')
            {
                length = i;
                break;
            }
        const char* name = active.name;

        if (active.type == kActiveUnsupported)
        {
            if (verbosity < 2)
                ReportShaderProblem("Unsupported shader variable type, only float, vec2, vec3, vec4, mat2, mat3, "
                                    "mat4, and sampler2D are supported",
                                    false);
            // Unsupported uniforms get no entry at all, so later entry numbers stay consecutive.
            continue;
        }
        bool isSampler = active.type == kActiveSampler2D || active.type == kActiveSamplerCube;
        if (isSampler)
        {
            int unit = SamplerUnit(name, length);
            // Samplers with a known unit get no uniform entry; their locations are pointed at
            // units when kAssignSamplers is set.
            if (unit >= 0)
            {
                data.samplerLocations[unit] = active.location;
                data.samplerUnitMask |= 1u << unit;
                continue;
            }
        }

        UniformEntry entry;
        entry.location = active.location;
        // Samplers with other names still get an entry so they can be found by name, but type
        // kConstantNone keeps them from ever being uploaded.
        entry.type = isSampler ? static_cast<uint8_t>(kConstantNone) : active.type;
        // The entry's future position, used as its number by all the slot tables below.
        uint16_t index = static_cast<uint16_t>(data.uniforms.size());
        bool known = false;
        for (const EngineWideName& wide : kEngineWideNames)
            if (NameIs(name, length, wide.name))
            {
                entry.current = wide.constant(engine);
                known = true;
                break;
            }
        // Skipped once an engine-wide name matched. The loop does not break, but the entry names
        // are distinct.
        for (uint16_t e = 0; !known && e < kEngineEntryCount; e++)
            if (NameIs(name, length, kEngineEntryNames[e]))
            {
                data.engineEntries[e] = index;
                known = true;
            }
        if (!known)
        {
            // "uvBounds<n>" and "textureBounds<n>" start out reading the shared default UV bounds
            // until a draw binds a texture's bounds to them.
            int unit = UnitSuffix(name, length, "uvBounds");
            uint16_t* slots = data.uvBoundsEntries;
            if (unit < 0)
            {
                unit = UnitSuffix(name, length, "textureBounds");
                slots = data.textureBoundsEntries;
            }
            if (unit >= 0)
            {
                slots[unit] = index;
                entry.current = &engine.defaultUVBounds;
                known = true;
            }
        }
        if (!known)
        {
            // Stored as index + 1 because Find returns 0 for a missing name.
            data.names.Add(name, length, index + 1u);
            if (NameIs(name, length, "orv_spritepos") || NameIs(name, length, "orv_spritesize"))
                shader.flags |= ShaderFlags::kPerSpriteConstants;
        }
        data.uniforms.push_back(entry);
    }
    return true;
}

void BuildVertex2DLayout(const OrvShader& shader, VertexLayout& layout)
{
    // Resets everything, so attributes past attributeCount keep their defaults.
    layout = VertexLayout{};
    layout.stride = sizeof(Vertex2D);
    layout.primitive = kPrimitiveTriangles;
    size_t count = shader.attributes.size();
    // Attributes past the layout's limit are left out of the layout.
    if (count > VertexLayout::kMaxAttributes) count = VertexLayout::kMaxAttributes;
    layout.attributeCount = static_cast<uint8_t>(count);
    for (size_t i = 0; i < count; i++)
    {
        switch (shader.attributes[i].kind)
        {
        case kAttributePosition:
            // Offsets follow attribute order, so offsets[i] belongs to shader.attributes[i].
            layout.offsets[i] = kVertex2DPositionOffset;
            break;
        case kAttributeColor:
            layout.offsets[i] = kVertex2DColorOffset;
            break;
        case kAttributeUV:
            layout.offsets[i] = kVertex2DUVOffset;
            break;
        default:
            // The 2D vertex only has position, colour and UV; other attributes are marked absent.
            layout.offsets[i] = VertexLayout::kAttributeAbsent;
            break;
        }
    }
}

//-----------------------------------------------------------------------------
// [binding]
//-----------------------------------------------------------------------------

namespace
{
uint16_t FindEntry(const ShaderProgramData& data, const OrvShaderConstantValue& constant)
{
    switch (constant.GetBindingKind())
    {
    case kBindByEngineEntry:
        // An out-of-range engine entry number finds nothing instead of reading past the array.
        return constant.GetKeyNumber() < kEngineEntryCount ? data.engineEntries[constant.GetKeyNumber()] : kNoEntry;
    case kBindByName:
    {
        uint32_t value = data.names.Find(constant.GetName(), constant.GetNameLength(), constant.GetNameHash());
        // Undoes the index + 1 stored by InspectShaderUniforms.
        return value ? static_cast<uint16_t>(value - 1) : kNoEntry;
    }
    case kBindByLocation:
        // Here the key number is taken as an entry index into `uniforms`, not as an API uniform
        // location.
        return constant.GetKeyNumber() < data.uniforms.size() ? static_cast<uint16_t>(constant.GetKeyNumber())
                                                              : kNoEntry;
    default:
        return kNoEntry;
    }
}

void BindFromList(ShaderProgramData& data, ShaderConstantList list)
{
    for (const OrvShaderConstantValue* constant : list)
    {
        // Null list items and constants this program does not declare are skipped, so one list can
        // serve many shaders.
        if (!constant) continue;
        uint16_t index = FindEntry(data, *constant);
        if (index == kNoEntry) continue;
        UniformEntry& entry = data.uniforms[index];
        // Only `bound` changes, so the uniform's default in `current` survives this draw.
        entry.bound = constant;
        entry.flags |= UniformFlags::kSetThisBinding;
    }
}

void BindBounds(ShaderProgramData& data, uint16_t index, const OrvShaderConstantValue* bounds)
{
    // Units whose program has no bounds uniform, or textures without bounds, leave the default in
    // place.
    if (index == kNoEntry || !bounds) return;
    UniformEntry& entry = data.uniforms[index];
    entry.bound = bounds;
    entry.flags |= UniformFlags::kSetThisBinding;
}
} // namespace

void BindShaderConstantsCommon(OrvShader& shader, ShaderProgramData& data, ShaderConstantList objectConstants,
                               ShaderConstantList drawConstants, std::span<const TextureBinding> textures,
                               ShaderBindingTarget& target)
{
    bool assignSamplers = (shader.flags & ShaderFlags::kAssignSamplers) != 0;
    for (UniformEntry& entry : data.uniforms)
    {
        // Bindings from the previous draw are forgotten, so a uniform not handed in this time
        // falls back to `current`.
        entry.flags &= static_cast<uint8_t>(~UniformFlags::kSetThisBinding);
        // While sampler units are still to be assigned, every uniform is forced to upload, for a
        // program that has just been built or relinked.
        if (assignSamplers) entry.flags |= UniformFlags::kMustUpload;
    }

    uint32_t imageCount = static_cast<uint32_t>(textures.size());
    // Textures past the last unit are ignored.
    if (imageCount > kMaxTextureUnits) imageCount = kMaxTextureUnits;
    for (uint32_t unit = 0; unit < imageCount; unit++)
    {
        target.BindUnitTexture(unit, textures[unit].texture);
        BindBounds(data, data.uvBoundsEntries[unit], textures[unit].uvBounds);
        // Both spellings of the bounds uniform receive the same value.
        BindBounds(data, data.textureBoundsEntries[unit], textures[unit].uvBounds);
    }
    // A unit the program samples but this draw supplies no texture for is unbound, so it cannot
    // keep the previous draw's texture.
    for (uint32_t unit = imageCount; unit < kMaxTextureUnits; unit++)
        if (data.samplerUnitMask & (1u << unit)) target.BindUnitTexture(unit, nullptr);

    BindFromList(data, objectConstants);
    // The draw list comes after the object list, so for the same uniform the draw's constant wins.
    BindFromList(data, drawConstants);

    for (UniformEntry& entry : data.uniforms)
    {
        const OrvShaderConstantValue* constant =
            (entry.flags & UniformFlags::kSetThisBinding) ? entry.bound : entry.current;
        // Entries with no value yet, and sampler entries (kConstantNone), are never uploaded.
        if (!constant || !constant->GetValues() || entry.type == kConstantNone) continue;
        // A different constant object means different contents even if its counter happens to
        // equal the last one's, so a pointer change forces an upload.
        if (constant != entry.lastUploaded)
        {
            entry.lastUploaded = constant;
            entry.flags |= UniformFlags::kMustUpload;
        }
        // For example, if the engine time changes between draws, its counter moves on and the
        // entry is uploaded again even though the pointer is unchanged.
        if ((entry.flags & UniformFlags::kMustUpload) || constant->GetChangeCounter() != entry.lastCounter)
        {
            target.UploadUniform(entry, *constant);
            entry.lastCounter = constant->GetChangeCounter();
            entry.flags &= static_cast<uint8_t>(~UniformFlags::kMustUpload);
        }
    }

    if (assignSamplers)
    {
        for (uint32_t unit = 0; unit < kMaxTextureUnits; unit++)
            if (data.samplerLocations[unit] >= 0) target.SetSamplerUnit(data.samplerLocations[unit], unit);
        // Sampler units are set only once per build, on the first binding after it.
        shader.flags &= ~ShaderFlags::kAssignSamplers;
    }
}

} // namespace Orv
