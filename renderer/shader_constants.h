// Shader constants: the values that feed shader uniforms, and the engine-wide ones.
//
// A constant counts its changes so a back end uploads it only when the counter moved since its
// last upload. Setting a vector to the value it already holds is not a change; a matrix set is
// always one (comparing 16 floats costs about what the upload does).
#pragma once

#include <cstdint>
#include <memory>

namespace Orv
{

// Element types; kConstantArrayBit marks an OrvShaderConstantArray.
enum ShaderConstantType : uint8_t
{
    kConstantNone = 0,
    kConstantFloat = 1,
    kConstantVec2 = 2,
    kConstantVec3 = 3,
    kConstantVec4 = 4,
    kConstantMat2 = 5,
    kConstantMat3 = 6,
    kConstantMat4 = 7,
    kConstantArrayBit = 0x80,
};

// How a constant finds its uniform in a shader.
enum ShaderConstantBinding : uint8_t
{
    kBindByEngineEntry = 0, // key is an engine entry number (EngineEntry)
    kBindByName = 1,        // key is an owned copy of the uniform's name
    kBindByLocation = 2,    // key is the uniform's entry in the shader
};

// Floats in one element of a type (0 for none).
uint16_t ShaderConstantComponents(uint8_t type);

// FNV-1a over the name's bytes: the key of a shader's uniform name table.
uint32_t HashUniformName(const char* name, uint32_t length);

class OrvShaderConstantValue
{
public:
    OrvShaderConstantValue() = default;
    OrvShaderConstantValue(const OrvShaderConstantValue&) = delete;
    OrvShaderConstantValue& operator=(const OrvShaderConstantValue&) = delete;
    virtual ~OrvShaderConstantValue();

    void SetEngineEntry(uint32_t entry);
    void SetName(const char* name);
    void SetLocation(uint32_t location);

    void SetFloat(float x);
    void SetVector2(float x, float y);
    void SetVector3(float x, float y, float z);
    void SetVector4(float x, float y, float z, float w);
    void SetMatrix2(const float* values); // 4 floats, column by column
    void SetMatrix3(const float* values); // 9 floats
    void SetMatrix4(const float* values); // 16 floats

    uint8_t GetType() const { return m_iType; }
    uint8_t GetElementType() const { return static_cast<uint8_t>(m_iType & ~kConstantArrayBit); }
    uint16_t GetComponents() const { return m_iComponents; }
    uint32_t GetChangeCounter() const { return m_iChangeCounter; }
    const float* GetValues() const { return m_pValues.get(); } // null before the first set
    uint8_t GetBindingKind() const { return m_iBindingKind; }
    uint32_t GetKeyNumber() const { return m_iKeyNumber; } // engine entry or location
    const char* GetName() const { return m_pName ? m_pName.get() : ""; }
    uint32_t GetNameLength() const { return m_iNameLength; }
    uint32_t GetNameHash() const { return m_iNameHash; }
    // Elements one upload covers: the array length for arrays, else 1 (0 before the first set).
    uint32_t GetUploadCount() const;

protected:
    // Makes the values hold elements of the type; a new type starts zeroed. True when the shape
    // changed, which counts as a change of value.
    bool Shape(uint8_t type, uint32_t elements);
    void SetComponents(uint32_t first, const float* values, uint32_t count);
    void SetAll(uint8_t type, const float* values);

    std::unique_ptr<float[]> m_pValues;
    std::unique_ptr<char[]> m_pName;
    uint32_t m_iKeyNumber = 0;
    uint32_t m_iNameLength = 0;
    uint32_t m_iNameHash = 0;
    uint32_t m_iChangeCounter = 0;
    uint32_t m_iAllocatedElements = 0;
    uint16_t m_iComponents = 0;
    uint8_t m_iBindingKind = kBindByEngineEntry;
    uint8_t m_iType = kConstantNone;
};

class OrvShaderConstantArray : public OrvShaderConstantValue
{
public:
    // Setting an element past the end lengthens the array; new elements start at zero.
    void SetArrayFloat(uint16_t index, float x);
    void SetArrayVector2(uint16_t index, float x, float y);
    void SetArrayVector3(uint16_t index, float x, float y, float z);
    void SetArrayVector4(uint16_t index, float x, float y, float z, float w);
    void SetArrayMatrix4(uint16_t index, const float* values);

    uint16_t GetArrayLength() const { return m_iLength; }
    uint16_t GetArrayCapacity() const { return m_iCapacity; }

private:
    void SetElement(uint8_t type, uint16_t index, const float* values, bool alwaysChange);

    uint16_t m_iLength = 0;
    uint16_t m_iCapacity = 0;
};

//-----------------------------------------------------------------------------
// Engine-wide constants
//-----------------------------------------------------------------------------

// Per-object and per-camera values a caller hands in with kBindByEngineEntry.
enum EngineEntry : uint16_t
{
    kEntryWorld,
    kEntryWorldNormal,
    kEntryView,
    kEntryProj,
    kEntryViewProj,
    kEntryWorldViewProj,
    kEntryShadowWorldProj,
    kEntryCameraPos,
    kEntryMeshDiffuse,
    kEntryMeshEmissive,
    kEntryNormalScale,
    kEntryBoneQuats1,
    kEntryBoneQuats2,
    kEntryVSLightPos,
    kEntryVSLightColor,
    kEntryPSLightPos,
    kEntryPSLightColor,
    kEngineEntryCount,
};

// Constants every shader that names them reads; they live as long as the engine.
struct EngineShaderConstants
{
    OrvShaderConstantValue ortho;      // "orv_Ortho": the 2D projection
    OrvShaderConstantValue invert;     // "orv_invert"
    OrvShaderConstantValue time;       // "orv_time": seconds since start
    OrvShaderConstantValue sinTime;    // "orv_sintime"
    OrvShaderConstantValue resolution; // "orv_resolution": device width and height
    OrvShaderConstantValue fogColor1;
    OrvShaderConstantValue fogColor2;
    OrvShaderConstantValue fogRange;
    OrvShaderConstantValue shadowParams;
    OrvShaderConstantValue shadowParams2;
    OrvShaderConstantValue shadowProj[4];
    OrvShaderConstantValue lightDirection;
    OrvShaderConstantValue lightColor;
    OrvShaderConstantValue lightAmbient;
    OrvShaderConstantValue defaultUVBounds; // (1, 1, 0, 0): the whole texture
};

EngineShaderConstants& GetEngineShaderConstants();

// Gives every engine-wide constant its starting value.
void InitEngineShaderConstants(bool deviceYPointsDown);

// Pushes the clock into "orv_time" and "orv_sintime"; each counts a change only when it moved.
void SetShaderTimeConstants(double seconds);

} // namespace Orv
