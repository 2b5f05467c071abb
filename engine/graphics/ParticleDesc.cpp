/*
 * Converts a particle description between its struct and the fixed 384-byte record, field by field
 * at the offsets of particledesc. Read decodes into a temporary and publishes it only when both
 * names are accepted. Write is the one encoder: Bytes wraps it in an array, and Packaged takes
 * that array and clears the wind direction's cosine and sine. A new field has to be added to both
 * Read and Write, or it is lost on a round trip.
 */
#include "engine/graphics/ParticleDesc.h"

#include <cstring>

namespace ob::graphics
{

namespace pd = particledesc;

namespace
{

// The type is named at each call and sets how many bytes are read, so it has to match the field's
// stored width. memcpy allows any alignment.
template <typename T> T Load(const uint8_t* data, size_t at)
{
    T value;
    std::memcpy(&value, data + at, sizeof(T));
    return value;
}

// Here the width follows from the argument's type, so changing a member's type in ParticleDesc
// also changes how many bytes are written and can run into the next field.
template <typename T> void Store(uint8_t* out, size_t at, const T& value)
{
    std::memcpy(out + at, &value, sizeof(T));
}

// Four signed 16-bit channels, 8 bytes in all, so a colour at 240 ends where the next begins at
// 248. Being signed, a channel can hold negative values or values above 255.
ob::misc::Color LoadColor(const uint8_t* data, size_t at)
{
    ob::misc::Color c;
    c.r = Load<int16_t>(data, at);
    c.g = Load<int16_t>(data, at + 2);
    c.b = Load<int16_t>(data, at + 4);
    c.a = Load<int16_t>(data, at + 6);
    return c;
}

void StoreColor(uint8_t* out, size_t at, const ob::misc::Color& c)
{
    Store(out, at, c.r);
    Store(out, at + 2, c.g);
    Store(out, at + 4, c.b);
    Store(out, at + 6, c.a);
}

// Works on a copy because Write is const: the hash is refreshed there, and the caller's name stays
// as it was.
void StoreName(uint8_t* out, size_t at, const ob::ShortString& name)
{
    ob::ShortString normal(name);
    normal.UpdateHash();
    normal.WriteStored(out + at);
}

} // namespace

// The object is reset first, so after a failure it holds defaults rather than its earlier
// contents; m_Reserved, for one, is then 0.0001. A buffer longer than 384 bytes is refused just
// like a shorter one.
bool ParticleDesc::Read(const uint8_t* data, size_t size)
{
    *this = ParticleDesc();
    if (data == nullptr || size != pd::kSize)
        return false;
    // Decoding into a separate object keeps a valid m_Id from showing up in the result when
    // m_TexId is then refused.
    ParticleDesc in;
    if (!in.m_Id.ReadStored(data + pd::kId, sizeof(ob::ShortString)) ||
        !in.m_TexId.ReadStored(data + pd::kTexId, sizeof(ob::ShortString)))
        return false;
    // Hashes are refreshed after loading instead of being relied on as stored in the record.
    in.m_Id.UpdateHash();
    in.m_TexId.UpdateHash();
    in.m_Pos[0] = Load<float>(data, pd::kPos);
    in.m_Pos[1] = Load<float>(data, pd::kPos + 4);
    in.m_Direction = Load<float>(data, pd::kDirection);
    in.m_Spread = Load<float>(data, pd::kSpread);
    in.m_StartSpeedMax = Load<float>(data, pd::kStartSpeedMax);
    in.m_StartSpeedMin = Load<float>(data, pd::kStartSpeedMin);
    in.m_RadAccMax = Load<float>(data, pd::kRadAccMax);
    in.m_RadAccMin = Load<float>(data, pd::kRadAccMin);
    in.m_TangAccMax = Load<float>(data, pd::kTangAccMax);
    in.m_TangAccMin = Load<float>(data, pd::kTangAccMin);
    in.m_GravMax = Load<float>(data, pd::kGravMax);
    in.m_GravMin = Load<float>(data, pd::kGravMin);
    in.m_WindMax = Load<float>(data, pd::kWindMax);
    in.m_WindMin = Load<float>(data, pd::kWindMin);
    in.m_LifeTimeMax = Load<float>(data, pd::kLifeTimeMax);
    in.m_LifeTimeMin = Load<float>(data, pd::kLifeTimeMin);
    in.m_MaxLifeParticles = Load<int32_t>(data, pd::kMaxLifeParticles);
    in.m_Emission = Load<float>(data, pd::kEmission);
    in.m_Reserved = Load<float>(data, pd::kReserved);
    in.m_SystemLifeTime = Load<float>(data, pd::kSystemLifeTime);
    in.m_Flags = Load<int32_t>(data, pd::kFlags);
    in.m_WindDirection = Load<float>(data, pd::kWindDirection);
    in.m_EmiterType = Load<int32_t>(data, pd::kEmiterType);
    in.m_EmiterSize[0] = Load<float>(data, pd::kEmiterSize);
    in.m_EmiterSize[1] = Load<float>(data, pd::kEmiterSize + 4);
    in.m_EmiterAngle = Load<float>(data, pd::kEmiterAngle);
    // Both curves hold five floats: spin fills 200 to 219 and size 220 to 239, right up to the
    // first colour. The size curve sits at kSizeCurve, since kSize is the length of the whole
    // record.
    for (size_t i = 0; i < 5; ++i)
    {
        in.m_Spin[i] = Load<float>(data, pd::kSpin + 4 * i);
        in.m_Size[i] = Load<float>(data, pd::kSizeCurve + 4 * i);
    }
    in.m_StartColor = LoadColor(data, pd::kStartColor);
    in.m_MidColor = LoadColor(data, pd::kMidColor);
    in.m_EndColor = LoadColor(data, pd::kEndColor);
    in.m_VarColor = LoadColor(data, pd::kVarColor);
    in.m_BaseVarColor = LoadColor(data, pd::kBaseVarColor);
    in.m_WindCos = Load<float>(data, pd::kWindCos);
    in.m_WindSin = Load<float>(data, pd::kWindSin);
    *this = in;
    return true;
}

// The caller provides room for 384 bytes; nothing here can check it. Offsets are absolute, so the
// order of the stores does not matter.
void ParticleDesc::Write(uint8_t* out) const
{
    // Gives a fixed value to any byte the stores below do not touch, so equal descriptions produce
    // equal records.
    std::memset(out, 0, pd::kSize);
    StoreName(out, pd::kId, m_Id);
    Store(out, pd::kPos, m_Pos[0]);
    Store(out, pd::kPos + 4, m_Pos[1]);
    Store(out, pd::kDirection, m_Direction);
    Store(out, pd::kSpread, m_Spread);
    Store(out, pd::kStartSpeedMax, m_StartSpeedMax);
    Store(out, pd::kStartSpeedMin, m_StartSpeedMin);
    Store(out, pd::kRadAccMax, m_RadAccMax);
    Store(out, pd::kRadAccMin, m_RadAccMin);
    Store(out, pd::kTangAccMax, m_TangAccMax);
    Store(out, pd::kTangAccMin, m_TangAccMin);
    Store(out, pd::kGravMax, m_GravMax);
    Store(out, pd::kGravMin, m_GravMin);
    Store(out, pd::kWindMax, m_WindMax);
    Store(out, pd::kWindMin, m_WindMin);
    Store(out, pd::kLifeTimeMax, m_LifeTimeMax);
    Store(out, pd::kLifeTimeMin, m_LifeTimeMin);
    Store(out, pd::kMaxLifeParticles, m_MaxLifeParticles);
    Store(out, pd::kEmission, m_Emission);
    Store(out, pd::kReserved, m_Reserved);
    Store(out, pd::kSystemLifeTime, m_SystemLifeTime);
    Store(out, pd::kFlags, m_Flags);
    Store(out, pd::kWindDirection, m_WindDirection);
    Store(out, pd::kEmiterType, m_EmiterType);
    Store(out, pd::kEmiterSize, m_EmiterSize[0]);
    Store(out, pd::kEmiterSize + 4, m_EmiterSize[1]);
    Store(out, pd::kEmiterAngle, m_EmiterAngle);
    for (size_t i = 0; i < 5; ++i)
    {
        Store(out, pd::kSpin + 4 * i, m_Spin[i]);
        Store(out, pd::kSizeCurve + 4 * i, m_Size[i]);
    }
    StoreColor(out, pd::kStartColor, m_StartColor);
    StoreColor(out, pd::kMidColor, m_MidColor);
    StoreColor(out, pd::kEndColor, m_EndColor);
    StoreColor(out, pd::kVarColor, m_VarColor);
    StoreColor(out, pd::kBaseVarColor, m_BaseVarColor);
    Store(out, pd::kWindCos, m_WindCos);
    Store(out, pd::kWindSin, m_WindSin);
    StoreName(out, pd::kTexId, m_TexId);
}

// Keeps m_WindCos and m_WindSin as they currently are, so a description already filled by a
// particle system can differ here from its packaged form.
std::array<uint8_t, particledesc::kSize> ParticleDesc::Bytes() const
{
    std::array<uint8_t, pd::kSize> out{};
    Write(out.data());
    return out;
}

std::array<uint8_t, particledesc::kSize> ParticleDesc::Packaged() const
{
    std::array<uint8_t, pd::kSize> out = Bytes();
    // One 8-byte clear covers both floats, at 280 and 284; it depends on them staying adjacent.
    // The texture name starts right after, at 288.
    std::memset(out.data() + pd::kWindCos, 0, 8);
    return out;
}

} // namespace ob::graphics
