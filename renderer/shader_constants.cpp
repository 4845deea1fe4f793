/*
 * Holds shader constant values: typed float storage with a change counter that the binding code
 * compares to decide whether to upload. A constant is keyed by engine entry, name or location, and
 * the name form precomputes the hash used by the uniform name table. Shape owns the storage and
 * reports whether a type change altered the contents. SetAll and SetElement write values and bump
 * the counter only when something differs. The engine-wide constants are one function-local static
 * object, filled by InitEngineShaderConstants and updated each frame by SetShaderTimeConstants.
 */
#include "shader_constants.h"

#include <cmath>
#include <cstring>

namespace Orv
{

uint16_t ShaderConstantComponents(uint8_t type)
{
    // The array bit is masked off, so an array of vec3 reports 3 components for each element.
    switch (type & ~kConstantArrayBit)
    {
    case kConstantFloat:
        return 1;
    case kConstantVec2:
        return 2;
    case kConstantVec3:
        return 3;
    case kConstantVec4:
        return 4;
    case kConstantMat2:
        return 4;
    case kConstantMat3:
        return 9;
    case kConstantMat4:
        return 16;
    default:
        return 0;
    }
}

uint32_t HashUniformName(const char* name, uint32_t length)
{
    // 32-bit FNV-1a over the name's bytes. It is also used by ShaderNameTable, so both sides must
    // hash the same length-counted bytes.
    uint32_t hash = 2166136261u;
    for (uint32_t i = 0; i < length; i++)
    {
        hash ^= static_cast<uint8_t>(name[i]);
        hash *= 16777619u;
    }
    return hash;
}

//-----------------------------------------------------------------------------
// OrvShaderConstantValue
//-----------------------------------------------------------------------------

OrvShaderConstantValue::~OrvShaderConstantValue() = default;

void OrvShaderConstantValue::SetEngineEntry(uint32_t entry)
{
    // Drops any earlier name, so a constant is keyed in only one way at a time.
    m_pName.reset();
    m_iNameLength = 0;
    m_iKeyNumber = entry;
    m_iBindingKind = kBindByEngineEntry;
}

void OrvShaderConstantValue::SetName(const char* name)
{
    // Null is taken as the empty name rather than rejected.
    if (!name) name = "";
    size_t length = strlen(name);
    m_pName = std::make_unique<char[]>(length + 1);
    memcpy(m_pName.get(), name, length + 1);
    m_iNameLength = static_cast<uint32_t>(length);
    // Hashed once here, so each lookup by FindEntry reuses the stored hash.
    m_iNameHash = HashUniformName(name, m_iNameLength);
    m_iBindingKind = kBindByName;
}

void OrvShaderConstantValue::SetLocation(uint32_t location)
{
    m_pName.reset();
    m_iNameLength = 0;
    m_iKeyNumber = location;
    m_iBindingKind = kBindByLocation;
}

uint32_t OrvShaderConstantValue::GetUploadCount() const
{
    if (!m_pValues) return 0;
    // This relies on the array bit marking an OrvShaderConstantArray, whose length gives the
    // number of elements to upload.
    if (m_iType & kConstantArrayBit) return static_cast<const OrvShaderConstantArray*>(this)->GetArrayLength();
    return 1;
}

bool OrvShaderConstantValue::Shape(uint8_t type, uint32_t elements)
{
    uint16_t components = ShaderConstantComponents(type);
    // Same type with enough room keeps the existing storage and its values, and reports no change.
    if (m_iType == type && m_pValues && m_iAllocatedElements >= elements) return false;

    bool hadValues = m_pValues != nullptr;
    bool sameType = m_iType == type;
    auto values = std::make_unique<float[]>(static_cast<size_t>(components) * elements); // zeroed
    // Growing within the same type keeps the old elements; the added ones start at zero.
    if (sameType && hadValues) memcpy(values.get(), m_pValues.get(), sizeof(float) * components * m_iAllocatedElements);
    m_pValues = std::move(values);
    m_iAllocatedElements = elements;
    m_iComponents = components;
    m_iType = type;
    // A constant that turns into another type has new contents even when they are all zero.
    return hadValues && !sameType;
}

void OrvShaderConstantValue::SetAll(uint8_t type, const float* values)
{
    // Always asks for one element.
    bool changed = Shape(type, 1);
    uint16_t components = ShaderConstantComponents(type);
    // Vectors are compared as floats, so 0 and -0 are equal and a NaN always counts as a change.
    if (type < kConstantMat2 && !changed)
    {
        bool equal = true;
        for (uint16_t i = 0; i < components; i++)
            if (!(m_pValues[i] == values[i])) equal = false;
        if (equal) return;
    }
    memcpy(m_pValues.get(), values, sizeof(float) * components);
    // The counter is what BindShaderConstantsCommon compares against the entry's last uploaded
    // counter.
    m_iChangeCounter++;
}

void OrvShaderConstantValue::SetFloat(float x) { SetAll(kConstantFloat, &x); }

void OrvShaderConstantValue::SetVector2(float x, float y)
{
    const float values[2] = {x, y};
    SetAll(kConstantVec2, values);
}

void OrvShaderConstantValue::SetVector3(float x, float y, float z)
{
    const float values[3] = {x, y, z};
    SetAll(kConstantVec3, values);
}

void OrvShaderConstantValue::SetVector4(float x, float y, float z, float w)
{
    const float values[4] = {x, y, z, w};
    SetAll(kConstantVec4, values);
}

void OrvShaderConstantValue::SetMatrix2(const float* values) { SetAll(kConstantMat2, values); }
void OrvShaderConstantValue::SetMatrix3(const float* values) { SetAll(kConstantMat3, values); }
void OrvShaderConstantValue::SetMatrix4(const float* values) { SetAll(kConstantMat4, values); }

//-----------------------------------------------------------------------------
// OrvShaderConstantArray
//-----------------------------------------------------------------------------

void OrvShaderConstantArray::SetElement(uint8_t type, uint16_t index, const float* values, bool alwaysChange)
{
    uint8_t arrayType = static_cast<uint8_t>(type | kConstantArrayBit);
    bool changed = false;
    // A type change restarts the array: its length goes back to 0 and the storage fits exactly
    // index + 1 elements.
    if (m_iType != arrayType)
    {
        changed = Shape(arrayType, static_cast<uint32_t>(index) + 1);
        m_iLength = 0;
    }
    else if (index >= m_iAllocatedElements)
    {
        // Grow by half again so filling an array element by element does not reallocate each time.
        uint32_t elements = static_cast<uint32_t>(index) + 1;
        // For index 9 this gives 10 + 5 = 15 elements. The cap keeps the count within the 16-bit
        // capacity and length fields.
        elements += elements / 2;
        if (elements > 0xFFFF) elements = 0xFFFF;
        Shape(arrayType, elements);
    }
    m_iCapacity = static_cast<uint16_t>(m_iAllocatedElements);
    // Writing past the current length always counts as a change, even when the new values are
    // zeros matching the fresh storage.
    if (index >= m_iLength)
    {
        m_iLength = static_cast<uint16_t>(index + 1);
        changed = true;
    }

    float* element = m_pValues.get() + static_cast<size_t>(index) * m_iComponents;
    if (!changed && !alwaysChange)
    {
        bool equal = true;
        for (uint16_t i = 0; i < m_iComponents; i++)
            if (!(element[i] == values[i])) equal = false;
        if (equal) return;
    }
    memcpy(element, values, sizeof(float) * m_iComponents);
    m_iChangeCounter++;
}

void OrvShaderConstantArray::SetArrayFloat(uint16_t index, float x) { SetElement(kConstantFloat, index, &x, false); }

void OrvShaderConstantArray::SetArrayVector2(uint16_t index, float x, float y)
{
    const float values[2] = {x, y};
    SetElement(kConstantVec2, index, values, false);
}

void OrvShaderConstantArray::SetArrayVector3(uint16_t index, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    SetElement(kConstantVec3, index, values, false);
}

void OrvShaderConstantArray::SetArrayVector4(uint16_t index, float x, float y, float z, float w)
{
    const float values[4] = {x, y, z, w};
    SetElement(kConstantVec4, index, values, false);
}

void OrvShaderConstantArray::SetArrayMatrix4(uint16_t index, const float* values)
{
    // Matrix elements are always taken as changed, so no comparison is made for them.
    SetElement(kConstantMat4, index, values, true);
}

//-----------------------------------------------------------------------------
// Engine-wide constants
//-----------------------------------------------------------------------------

EngineShaderConstants& GetEngineShaderConstants()
{
    // Created on first use, so the engine constants exist before any shader inspection points
    // entries at them.
    static EngineShaderConstants constants;
    return constants;
}

void InitEngineShaderConstants(bool deviceYPointsDown)
{
    EngineShaderConstants& c = GetEngineShaderConstants();
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    c.ortho.SetMatrix4(identity);
    // -1 when the device's Y axis points down, otherwise 1.
    c.invert.SetFloat(deviceYPointsDown ? -1.0f : 1.0f);
    c.time.SetFloat(0);
    c.sinTime.SetFloat(0);
    c.resolution.SetVector2(0, 0);
    c.fogColor1.SetVector3(0.63f, 0.72f, 0.82f);
    c.fogColor2.SetVector3(1.0f, 0.9f, 0.7f);
    c.fogRange.SetVector2(50, 700);
    c.shadowParams.SetVector4(0, 0, 0, 0);
    c.shadowParams2.SetVector4(0, 0, 0, 0);
    // All shadow projections start as identity matrices.
    for (OrvShaderConstantValue& projection : c.shadowProj) projection.SetMatrix4(identity);
    c.lightDirection.SetVector3(0, 0, 0);
    c.lightColor.SetVector3(0, 0, 0);
    c.lightAmbient.SetVector3(0, 0, 0);
    // The bounds used by every uvBounds and textureBounds uniform that no draw binds.
    c.defaultUVBounds.SetVector4(1, 1, 0, 0);
}

void SetShaderTimeConstants(double seconds)
{
    EngineShaderConstants& c = GetEngineShaderConstants();
    c.time.SetFloat(static_cast<float>(seconds));
    // The sine is taken in double precision before narrowing, so time and its sine come from the
    // same value.
    c.sinTime.SetFloat(static_cast<float>(std::sin(seconds)));
}

} // namespace Orv
