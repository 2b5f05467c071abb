#pragma once
// ob::graphics::ParticleDesc: the particle description, one fixed record of 384 little-endian bytes.
// The particles factory keeps it in that stored form (converted from particle XML, or taken from a
// package); every particle system reads a private copy of it through Read, and the XML reader and
// the packager write it through Write. The layout is the offset table in particledesc::.

#include "engine/ObString.h"
#include "engine/graphics/Color.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ob::graphics
{

namespace particledesc
{
inline constexpr size_t kSize = 384;
inline constexpr size_t kId = 0;
inline constexpr size_t kPos = 96;
inline constexpr size_t kDirection = 104;
inline constexpr size_t kSpread = 108;
inline constexpr size_t kStartSpeedMax = 112;
inline constexpr size_t kStartSpeedMin = 116;
inline constexpr size_t kRadAccMax = 120;
inline constexpr size_t kRadAccMin = 124;
inline constexpr size_t kTangAccMax = 128;
inline constexpr size_t kTangAccMin = 132;
inline constexpr size_t kGravMax = 136;
inline constexpr size_t kGravMin = 140;
inline constexpr size_t kWindMax = 144;
inline constexpr size_t kWindMin = 148;
inline constexpr size_t kLifeTimeMax = 152;
inline constexpr size_t kLifeTimeMin = 156;
inline constexpr size_t kMaxLifeParticles = 160;
inline constexpr size_t kEmission = 164;
inline constexpr size_t kReserved = 168;
inline constexpr size_t kSystemLifeTime = 172;
inline constexpr size_t kFlags = 176;
inline constexpr size_t kWindDirection = 180;
inline constexpr size_t kEmiterType = 184;
inline constexpr size_t kEmiterSize = 188;
inline constexpr size_t kEmiterAngle = 196;
inline constexpr size_t kSpin = 200;
inline constexpr size_t kSizeCurve = 220;
inline constexpr size_t kStartColor = 240;
inline constexpr size_t kMidColor = 248;
inline constexpr size_t kEndColor = 256;
inline constexpr size_t kVarColor = 264;
inline constexpr size_t kBaseVarColor = 272;
inline constexpr size_t kWindCos = 280;
inline constexpr size_t kWindSin = 284;
inline constexpr size_t kTexId = 288;
static_assert(kTexId + sizeof(ob::ShortString) == kSize);
static_assert(kPos == kId + sizeof(ob::ShortString) && kSizeCurve == kSpin + 20 &&
              kStartColor == kSizeCurve + 20);
static_assert(kWindCos == kBaseVarColor + sizeof(ob::misc::Color));
} // namespace particledesc

// Behaviour bits of "flags".
enum ParticleFlags : int32_t
{
    kParticleAdditive = 0x200,
    kParticleEndless = 0x800,
    kParticleBurst = 0x1000,
    kParticleFollowMove = 0x2000,
    kParticleNoEmission = 0x8000,
    kParticleRandomSpinSign = 0x20000,
    kParticleGravityBySize = 0x40000,
    kParticleGravityInverse = 0x80000,
    kParticleWind = 0x100000,
    kParticleWindBySize = 0x200000,
    kParticleWindInverse = 0x400000,
    kParticleMoveWithEmitter = 0x800000,
    kParticleOutline = 0x1000000,
    kParticleCentreOnEmitter = 0x2000000,
};

struct ParticleDesc
{
    ob::ShortString m_Id;
    float m_Pos[2] = {0.0f, 0.0f};
    float m_Direction = 0.0f;
    float m_Spread = 0.0f;
    float m_StartSpeedMax = 0.0f;
    float m_StartSpeedMin = 0.0f;
    float m_RadAccMax = 0.0f;
    float m_RadAccMin = 0.0f;
    float m_TangAccMax = 0.0f;
    float m_TangAccMin = 0.0f;
    float m_GravMax = 0.0f;
    float m_GravMin = 0.0f;
    float m_WindMax = 0.0f;
    float m_WindMin = 0.0f;
    float m_LifeTimeMax = 0.0f;
    float m_LifeTimeMin = 0.0f;
    int32_t m_MaxLifeParticles = 0;
    float m_Emission = 0.0f;
    float m_Reserved = 0.0001f; // nothing reads it
    float m_SystemLifeTime = 0.0f;
    int32_t m_Flags = 0;
    float m_WindDirection = 0.0f;
    int32_t m_EmiterType = 0;
    float m_EmiterSize[2] = {0.0f, 0.0f};
    float m_EmiterAngle = 0.0f;
    // start, middle, end, variation, base variation
    float m_Spin[5] = {0, 0, 0, 0, 0};
    float m_Size[5] = {0, 0, 0, 0, 0};
    ob::misc::Color m_StartColor;
    ob::misc::Color m_MidColor;
    ob::misc::Color m_EndColor;
    ob::misc::Color m_VarColor;
    ob::misc::Color m_BaseVarColor;
    // cos and sin of m_WindDirection: stored as 0, filled by a particle system when it loads.
    float m_WindCos = 0.0f;
    float m_WindSin = 0.0f;
    ob::ShortString m_TexId;

    // The stored record; false (and the defaults) when the size is not exactly kSize or a name is not
    // a well-formed engine string of capacity 88 (length at most 87, terminated).
    bool Read(const uint8_t* data, size_t size);
    // Exactly kSize bytes: both names normalised (zeros after the text, hash, reserved word 0), and
    // the two wind fields written as stored (the packaged form clears them, see Packaged).
    void Write(uint8_t* out) const;
    std::array<uint8_t, particledesc::kSize> Bytes() const;
    // The packaged form: names normalised, bytes 280 to 287 zero.
    std::array<uint8_t, particledesc::kSize> Packaged() const;
};

} // namespace ob::graphics
