#pragma once
// ob::graphics::CParticleSystem: one particle effect. It holds a private copy of a particle
// description, an emitter whose position its owner moves, up to 512 live particles and its own
// engine timer. Each frame the owner runs UpdateParticles then Emit with the frame's milliseconds
// (Update does both) and draws it inside the renderer's current transform and colour. All physics
// is in milliseconds of the owner's clock; nothing reads the wall clock.
//
// Storage is allocated once, to the cap, the first time births are due; dead particles are replaced
// by the last live one, so emitting, updating and drawing allocate nothing per frame.
//
// Main thread only. The random state (ParticleRandom) is process-wide and shared by all systems.

#include "engine/ObString.h"
#include "engine/core/CTimeSystem.h"
#include "engine/graphics/ParticleDesc.h"
#include "engine/graphics/Vectors.h"
#include "engine/res/CXmlAssetDesc.h"
#include "os/render_device.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ob::graphics
{

class CRenderer;
class CTexture;

// One draw of the shared random source: state = state x 16807 mod 2^32, then
// ((state >> 16) & 0x7FFF) x 0.000030518509, a value in [0, 1].
float ParticleRandom();
// Tests restart the sequence (the process starts at 7).
void ResetParticleRandom(uint32_t state = 7);
uint32_t ParticleRandomState();

struct Particle
{
    float m_Spin = 0.0f;
    float m_SpinSpeed1 = 0.0f; // radians per ms before half life
    float m_SpinSpeed2 = 0.0f; // and after it
    float m_Size = 0.0f;
    float m_SizeSpeed1 = 0.0f;
    float m_SizeSpeed2 = 0.0f;
    float m_Gravity = 0.0f;
    float m_Wind = 0.0f;
    float m_RadialAcc = 0.0f;
    float m_TangentialAcc = 0.0f;
    uint16_t m_Life = 0; // ms, at most 65500
    // ms since birth; kept in 32 bits so that one long step cannot wrap a dead particle back to life.
    uint32_t m_Age = 0;
    uint8_t m_StartColor[4] = {}; // r, g, b, a
    uint8_t m_MidColor[4] = {};
    uint8_t m_EndColor[4] = {};
    ob::misc::FloatVector m_Position;
    ob::misc::FloatVector m_Velocity; // pixels per second
    int16_t m_BirthPoint[2] = {0, 0};
};

class CParticleSystem : public ob::res::IAssetDependencies
{
public:
    static constexpr int32_t kMaxParticles = 512;

    // Owns the timer (destroyed with the system through its time system).
    explicit CParticleSystem(ob::core::CTimer* timer);
    // Copies everything and the live particles; the copy runs on a clone of the timer.
    CParticleSystem(const CParticleSystem& other);
    CParticleSystem& operator=(const CParticleSystem&) = delete;
    ~CParticleSystem() override;

    // Appends the texture name when it is not empty; 0.
    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name) override;

    // The description of that name from the particles factory, its texture, the budget and the cap.
    // Live particles are kept; the whole description (the emitter position too) is replaced.
    bool Load(const ob::ShortString& name);
    bool SetTexture(const ob::ShortString& name);
    // Draws with an image resource the owner holds itself (tools and tests); the name is unchanged.
    void UseTexture(std::shared_ptr<CTexture> texture) { m_Texture = std::move(texture); }
    // Timer elapsed 0, age 0, burst re-armed, no live particles.
    void Reset();
    // Simulates ms at once in steps of at most 20 ms (warm-up).
    void Advance(int32_t ms);
    void Update(int32_t ms)
    {
        UpdateParticles(ms);
        Emit(ms);
    }
    void UpdateParticles(int32_t ms);
    void Emit(int32_t ms);
    void SetEmission(float rate);
    void SetEmitterPosition(float x, float y);
    // While the configuration's "debug" is above 1, each drawn particle also adds its screen area
    // and its texture's area to the renderer's statistics under the description id.
    void Draw(CRenderer& renderer);

    ob::core::CTimer* GetTimer() const { return m_Timer.Get(); }
    const std::shared_ptr<CTexture>& GetTexture() const { return m_Texture; }
    const Particle* Particles() const { return m_Particles.data(); }
    size_t StorageSize() const { return m_Particles.size(); }
    uint16_t LiveCount() const { return m_LiveCount; }
    int32_t Age() const { return m_Age; }
    float BudgetFactor() const { return m_BudgetFactor; }
    float EmissionRemainder() const { return m_EmissionRemainder; }
    float MovementDirection() const { return m_MovementDirection; }
    bool BurstPending() const { return m_BurstPending; }
    ob::misc::FloatVector PreviousPosition() const { return m_PreviousPosition; }

    // Written directly by owners: the emitter size, emission rate, cap and the additive flag of the
    // description; the rotation, the draw scale and the position-known flag.
    ParticleDesc m_Desc;
    float m_Rotation = 0.0f;
    ob::misc::FloatVector m_DrawScale{1.0f, 1.0f};
    bool m_PositionKnown = false;

private:
    int32_t Cap() const;
    void InitParticle(Particle& p, float f, float t);

    std::vector<Particle> m_Particles;
    ob::core::CTimerHandle m_Timer;
    std::shared_ptr<CTexture> m_Texture;
    float m_MovementDirection = 0.0f;
    int32_t m_Age = 0;
    ob::misc::FloatVector m_PreviousPosition;
    float m_BudgetFactor = -1.0f;
    float m_EmissionRemainder = 0.0f;
    bool m_BurstPending = true;
    uint16_t m_LiveCount = 0;
    // Draw's vertices, kept so that drawing allocates nothing once it has drawn the cap.
    std::vector<os::RenderVertex> m_Vertices;
};

} // namespace ob::graphics
