/*
 * Simulates and draws one particle effect from a description. Load fills the description and
 * settles the particle limit; after that a time step is UpdateParticles, which ages and moves the
 * live particles, followed by Emit, which adds new ones through InitParticle. Live particles fill
 * the first m_LiveCount slots of m_Particles, and slots beyond that hold leftovers that must not
 * be read. Draw turns the live ones into a single triangle list. Random values come from one
 * generator shared by all systems, so the order of draws is part of the result.
 */
#include "engine/misc/anim/CParticleSystem.h"

#include "engine/core/CGameConfig.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/res/CParticlesFactory.h"

#include <algorithm>
#include <cmath>

namespace ob::graphics
{

namespace
{

uint32_t g_RandomState = 7;

int16_t ToInt16(float v)
{
    // The negated test catches NaN too, which becomes 0; values outside the range of int16_t are
    // held at its ends, as converting them directly would be undefined.
    if (!(v > -32768.0f))
        return v != v ? 0 : -32768;
    if (v > 32767.0f)
        return 32767;
    return static_cast<int16_t>(v);
}

// A colour channel of a new particle: above 255 is 255, anything else truncated into a byte.
uint8_t ChannelByte(float v)
{
    if (v > 255.0f)
        return 255;
    // Negated so that NaN is caught as well, before the conversion to int32_t.
    if (!(v > -2147483648.0f))
        return 0;
    return static_cast<uint8_t>(static_cast<int32_t>(v));
}

} // namespace

float ParticleRandom()
{
    // The product wraps modulo 2^32 and bits 16 to 30 become a value from 0 to 1, both ends
    // included. From state 7 the product is 117649, whose upper bits give 1, so the result is
    // about 0.00003.
    g_RandomState *= 16807u;
    return static_cast<float>((g_RandomState >> 16) & 0x7FFF) * 0.000030518509f;
}

void ResetParticleRandom(uint32_t state)
{
    // A value taken from ParticleRandomState replays the sequence from that point. State 0 stays 0
    // under multiplication, so every later number would be 0.
    g_RandomState = state;
}

uint32_t ParticleRandomState()
{
    return g_RandomState;
}

CParticleSystem::CParticleSystem(ob::core::CTimer* timer) : m_Timer(timer)
{
    m_PreviousPosition = {m_Desc.m_Pos[0], m_Desc.m_Pos[1]};
}

CParticleSystem::CParticleSystem(const CParticleSystem& other)
    : ob::res::IAssetDependencies(other), m_Desc(other.m_Desc), m_Rotation(other.m_Rotation),
      m_DrawScale(other.m_DrawScale), m_PositionKnown(other.m_PositionKnown), m_Timer(other.m_Timer),
      m_Texture(other.m_Texture), m_MovementDirection(other.m_MovementDirection), m_Age(other.m_Age),
      m_PreviousPosition(other.m_PreviousPosition), m_BudgetFactor(other.m_BudgetFactor),
      m_EmissionRemainder(other.m_EmissionRemainder), m_BurstPending(other.m_BurstPending),
      m_LiveCount(other.m_LiveCount)
{
    // Assigning a vector does not carry over its capacity, so it is reserved first. m_Vertices is
    // left out of the copy because Draw refills it.
    m_Particles.reserve(other.m_Particles.capacity());
    m_Particles = other.m_Particles;
}

CParticleSystem::~CParticleSystem() = default;

uint32_t CParticleSystem::CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString&)
{
    if (!m_Desc.m_TexId.Empty())
        names.push_back(m_Desc.m_TexId);
    return 0;
}

bool CParticleSystem::Load(const ob::ShortString& name)
{
    if (name.Empty())
        return false;
    ob::res::CParticlesFactory* factory = ob::res::CParticlesFactory::Instance();
    const ob::fs::FileBuffer* block = factory != nullptr ? factory->FindBlock(name) : nullptr;
    // Reading into a local description leaves the current effect intact when the block is absent
    // or cannot be read.
    ParticleDesc desc;
    if (block == nullptr || !desc.Read(block->m_Data, block->m_Size))
    {
        ob::diag::CLog::Instance().Write("particle", 3, "cannot load particle: %s", name.c_str());
        return false;
    }
    m_Desc = desc;
    // A new effect has no earlier emitter position, so its first births must not be stretched back
    // towards one.
    m_PositionKnown = false;
    // The wind direction is turned into a vector once, since UpdateParticles needs it for each
    // particle under wind.
    m_Desc.m_WindCos = std::cos(m_Desc.m_WindDirection);
    m_Desc.m_WindSin = std::sin(m_Desc.m_WindDirection);
    if (!m_Desc.m_TexId.Empty() && !SetTexture(m_Desc.m_TexId))
        ob::diag::CLog::Instance().Write("particle", 2, "texture not found: %s", m_Desc.m_TexId.c_str());

    // The factor turns an emission rate into a particle limit: the longest time particles can pile
    // up, in seconds, with half as much again in reserve. At 40 per second and a life of 2000 ms
    // it is 3, giving a limit of 120. A burst keeps 1, because its emission is already a count.
    float factor = 1.0f;
    if ((m_Desc.m_Flags & kParticleBurst) == 0)
    {
        float t = m_Desc.m_LifeTimeMax;
        // If the system ends sooner than its longest-lived particle, births stop then, and the
        // shorter time bounds the number alive.
        if ((m_Desc.m_Flags & kParticleEndless) == 0 && m_Desc.m_SystemLifeTime < t)
            t = m_Desc.m_SystemLifeTime;
        factor = t * 0.001f * 1.5f;
    }
    const float budget = m_Desc.m_Emission * factor;
    // The bound below 2^31 keeps the conversion defined; a budget that is not finite or is too
    // large becomes -1 and ends as kMaxParticles below.
    int32_t cap = std::isfinite(budget) && std::fabs(budget) < 2e9f ? static_cast<int32_t>(budget) : -1;
    if (m_Desc.m_MaxLifeParticles < cap)
    {
        cap = m_Desc.m_MaxLifeParticles;
        // The description's own limit is the tighter one, and a negative factor tells SetEmission
        // not to raise it. With a limit of 100 against a budget of 120, the cap stays 100 at any
        // later rate.
        factor = -1.0f;
    }
    if (cap > kMaxParticles || cap < 0)
        cap = kMaxParticles;
    m_BudgetFactor = factor;
    m_Desc.m_MaxLifeParticles = cap;
    return true;
}

bool CParticleSystem::SetTexture(const ob::ShortString& name)
{
    ob::res::CGraphicsFactory* graphics = ob::res::CGraphicsFactory::Instance();
    std::shared_ptr<CTexture> texture = graphics != nullptr ? graphics->GetImage(name) : nullptr;
    if (!texture)
        return false;
    m_Texture = std::move(texture);
    // Load passes m_TexId itself, in which case there is nothing to assign.
    if (&name != &m_Desc.m_TexId)
        m_Desc.m_TexId = name;
    return true;
}

void CParticleSystem::Reset()
{
    if (m_Timer)
        m_Timer->m_Elapsed = 0;
    // Setting the live count to 0 is enough to drop the particles; their slots are reused. The
    // pending mark lets a burst effect fire again.
    m_Age = 0;
    m_BurstPending = true;
    m_LiveCount = 0;
}

void CParticleSystem::Advance(int32_t ms)
{
    if (ms <= 0)
        return;
    const int32_t start = m_Timer ? m_Timer->m_Elapsed : 0;
    int32_t done = 0;
    // Time is fed in steps of at most 20 ms, so births and motion come out much as in normal
    // running. 50 ms becomes 20, 20 and 10, while 40 becomes 20 and 20, as the last step is taken
    // after the loop. The timer's elapsed time is moved on before each step.
    while (ms - done > 20)
    {
        done += 20;
        if (m_Timer)
            m_Timer->m_Elapsed = start + done;
        Update(20);
    }
    if (m_Timer)
        m_Timer->m_Elapsed = start + ms;
    Update(ms - done);
}

int32_t CParticleSystem::Cap() const
{
    // m_Desc can be changed from outside, as SetEmission's limit can, so the value is bounded
    // again before it sizes the particle array.
    return std::clamp(m_Desc.m_MaxLifeParticles, 0, kMaxParticles);
}

void CParticleSystem::SetEmission(float rate)
{
    if (rate > 0.0f)
    {
        if (m_BudgetFactor > 0.0f)
        {
            const float wanted = m_BudgetFactor * rate;
            // Comparing as float first keeps the conversion in range. The limit is raised but not
            // lowered: with factor 3 and a limit of 120, a rate of 60 lifts it to 180, and going
            // back to 40 leaves it there. A rate of zero, below zero or NaN takes the other branch
            // and stops emission.
            const int32_t grown =
                wanted >= static_cast<float>(kMaxParticles) ? kMaxParticles : static_cast<int32_t>(wanted);
            if (grown > m_Desc.m_MaxLifeParticles)
                m_Desc.m_MaxLifeParticles = grown;
        }
        m_Desc.m_Emission = rate;
    }
    else
    {
        m_Desc.m_Emission = 0.0f;
    }
}

void CParticleSystem::SetEmitterPosition(float x, float y)
{
    const float dx = x - m_Desc.m_Pos[0];
    const float dy = y - m_Desc.m_Pos[1];
    const int16_t bx = ToInt16(dx);
    const int16_t by = ToInt16(dy);
    const bool moveLive = (m_Desc.m_Flags & kParticleMoveWithEmitter) != 0;
    for (uint16_t i = 0; i < m_LiveCount; ++i)
    {
        Particle& p = m_Particles[i];
        // Birth points are the centre of the radial and tangential forces, so they move along with
        // the emitter even when the particles themselves stay behind.
        p.m_BirthPoint[0] = static_cast<int16_t>(p.m_BirthPoint[0] + bx);
        p.m_BirthPoint[1] = static_cast<int16_t>(p.m_BirthPoint[1] + by);
        if (moveLive)
        {
            p.m_Position.x += dx;
            p.m_Position.y += dy;
        }
    }
    // The threshold avoids dividing by a zero length, and the clamp keeps rounding from pushing
    // the argument of acos past 1. The angle is 0 for a move towards +y and -pi/2 for one towards
    // +x.
    if ((m_Desc.m_Flags & kParticleFollowMove) != 0 && (std::fabs(dx) > 0.0001f || std::fabs(dy) > 0.0001f))
    {
        const float length = std::sqrt(dx * dx + dy * dy);
        const float nx = dx / length;
        const float ny = std::clamp(dy / length, -1.0f, 1.0f);
        m_MovementDirection = std::acos(ny);
        if (nx > 0.0f)
            m_MovementDirection = -m_MovementDirection;
    }
    else
    {
        m_MovementDirection = 0.0f;
    }
    // The previous position lets InitParticle spread births along the path just travelled. On the
    // first placement it equals the new position, so nothing is spread.
    if (m_PositionKnown)
        m_PreviousPosition = {m_Desc.m_Pos[0], m_Desc.m_Pos[1]};
    else
    {
        m_PreviousPosition = {x, y};
        m_PositionKnown = true;
    }
    m_Desc.m_Pos[0] = x;
    m_Desc.m_Pos[1] = y;
}

void CParticleSystem::Emit(int32_t ms)
{
    const float dt = static_cast<float>(ms);
    const int32_t flags = m_Desc.m_Flags;
    if ((flags & kParticleFollowMove) == 0)
        m_MovementDirection = 0.0f;

    int32_t n = 0;
    if ((flags & kParticleBurst) != 0)
    {
        // For a burst the emission is a number of particles released once; Reset arms it again.
        // The ceiling keeps the conversion to int32_t in range.
        if (m_BurstPending)
        {
            const float e = m_Desc.m_Emission;
            n = e > 0.0f ? static_cast<int32_t>(std::min(e, 1e6f)) : 0;
            m_BurstPending = false;
        }
    }
    else
    {
        const bool running =
            (flags & kParticleEndless) != 0 || m_Desc.m_SystemLifeTime > static_cast<float>(m_Age);
        if (running)
            m_EmissionRemainder += dt;
        if (m_Desc.m_Emission > 0.0f && (flags & kParticleNoEmission) == 0)
        {
            // Time that does not pay for a whole particle is carried over, so the rate holds at
            // any frame length. At 40 per second the period is 25 ms: a 16 ms step yields none,
            // the next makes 32 ms, yields one and leaves 7.
            const float period = 1000.0f / m_Desc.m_Emission;
            const float due = m_EmissionRemainder / period;
            n = due >= 1e6f ? 1000000 : static_cast<int32_t>(due);
            m_EmissionRemainder -= static_cast<float>(n) * period;
        }
        else
        {
            // Discarding the saved time prevents a backlog from being released when emission is
            // switched on again.
            m_EmissionRemainder = 0.0f;
            n = 0;
        }
        if (!running)
            n = 0;
    }
    if (n <= 0)
        return;

    const int32_t cap = Cap();
    // UpdateParticles empties the vector when no particle is alive, and SetEmission may have
    // raised the limit, so the slots are provided here before they are indexed.
    if (m_Particles.size() < static_cast<size_t>(cap))
        m_Particles.resize(static_cast<size_t>(cap));
    const float step = 1.0f / static_cast<float>(n);
    for (int32_t i = 0; i < n; ++i)
    {
        // Births are spread evenly over the step instead of coming in clumps. With n = 4 and 20 ms
        // the particles start 0, 5, 10 and 15 ms old; a larger f means an earlier birth, nearer
        // the previous emitter position.
        const float f = static_cast<float>(i) * step;
        const float t = f * dt;
        // Such a particle would have outlived its longest life before the step ended.
        if (t > m_Desc.m_LifeTimeMax)
            continue;
        // At the limit the remaining births are dropped, not postponed.
        if (m_LiveCount >= cap || m_LiveCount >= m_Particles.size())
            return;
        InitParticle(m_Particles[m_LiveCount], f, t);
        ++m_LiveCount;
    }
}

void CParticleSystem::InitParticle(Particle& p, float f, float t)
{
    const ParticleDesc& d = m_Desc;
    p.m_Age = t > 0.0f ? static_cast<uint32_t>(t) : 0; // a timer running backwards gives negative steps

    // Offset inside or on the outline of the emitter shape.
    const float W = d.m_EmiterSize[0];
    const float H = d.m_EmiterSize[1];
    const bool outline = (d.m_Flags & kParticleOutline) != 0;
    float x = 0.0f;
    float y = 0.0f;
    if (d.m_EmiterType == 0)
    {
        if (outline)
        {
            // q is a distance along the perimeter, so long sides get proportionally more births.
            // With W = 100 and H = 50, q = 120 lies on the right edge at (50, 5). The last branch
            // takes q equal to the full perimeter, which occurs when the random value is 1.
            const float q = 2.0f * (W + H) * ParticleRandom();
            if (q < W)
                x = W / 2 - q, y = -H / 2;
            else if (q < W + H)
                x = W / 2, y = -H / 2 + W + H - q;
            else if (q < 2 * W + H)
                x = -W / 2 + q - W - H, y = H / 2;
            else if (q < 2 * W + 2 * H)
                x = -W / 2, y = -H / 2 + q - 2 * W - H;
            else
                x = -W / 2, y = -H / 2;
        }
        else
        {
            y = ParticleRandom() * H - H / 2;
            x = ParticleRandom() * W - W / 2;
        }
    }
    else if (d.m_EmiterType == 1)
    {
        if (outline)
        {
            const float a = ParticleRandom() * 6.29f;
            x = std::cos(a) * W / 2;
            y = std::sin(a) * H / 2;
        }
        else
        {
            bool inside = false;
            // Points are drawn in the bounding box until one falls inside the ellipse, three times
            // at most, so the cost stays bounded.
            for (int tries = 0; tries < 3 && !inside; ++tries)
            {
                y = ParticleRandom() * H - H / 2;
                x = ParticleRandom() * W - W / 2;
                const float rx = W / 2;
                const float ry = H / 2;
                inside = (x * x) / (rx * rx) + (y * y) / (ry * ry) <= 1.0f;
            }
            // The fallback takes x from a point on the ellipse and y between the two outline
            // points at that x, so it cannot fall outside. A zero-width or zero-height emitter
            // also comes here, since 0 / 0 gives NaN and fails the test above.
            if (!inside)
            {
                const float a = ParticleRandom() * 3.145f;
                x = std::cos(a) * W / 2;
                const float e = std::fabs(std::sin(a) * H / 2);
                y = e - ParticleRandom() * 2 * e;
            }
        }
    }
    // The formulas below turn the offset by -b, so a growing m_Rotation turns the emitter shape in
    // the same sense as Draw turns a sprite.
    const float b = d.m_EmiterAngle - m_MovementDirection - m_Rotation;
    const float cb = std::cos(b);
    const float sb = std::sin(b);
    const float ox = x * cb + y * sb;
    const float oy = y * cb - x * sb;

    float px = d.m_Pos[0] + ox;
    float py = d.m_Pos[1] + oy;
    if (m_PositionKnown)
    {
        // Moves the birth back along the emitter's path: with the emitter going from 100 to 120, f
        // = 0.25 gives 115.
        px += (m_PreviousPosition.x - d.m_Pos[0]) * f;
        py += (m_PreviousPosition.y - d.m_Pos[1]) * f;
    }
    p.m_Position = {px, py};
    p.m_BirthPoint[0] = ToInt16(px);
    p.m_BirthPoint[1] = ToInt16(py);

    p.m_RadialAcc = ParticleRandom() * (d.m_RadAccMax - d.m_RadAccMin) + d.m_RadAccMin;
    p.m_Gravity = ParticleRandom() * (d.m_GravMax - d.m_GravMin) + d.m_GravMin;
    // The random number is drawn only with the wind flag set, so the flag also shifts the sequence
    // for all later values.
    p.m_Wind = (d.m_Flags & kParticleWind) != 0 ? ParticleRandom() * (d.m_WindMax - d.m_WindMin) + d.m_WindMin
                                                : 0.0f;
    p.m_TangentialAcc = ParticleRandom() * (d.m_TangAccMax - d.m_TangAccMin) + d.m_TangAccMin;

    // Angle 0 points towards -y, up on the screen, and the spread lies evenly about the direction:
    // a spread of 1 gives -0.5 to 0.5 around it.
    const float a =
        d.m_Direction + m_MovementDirection + m_Rotation - d.m_Spread / 2 + ParticleRandom() * d.m_Spread;
    const float speed = ParticleRandom() * (d.m_StartSpeedMax - d.m_StartSpeedMin) + d.m_StartSpeedMin;
    p.m_Velocity = {std::sin(a) * speed, -std::cos(a) * speed};

    const float life = ParticleRandom() * (d.m_LifeTimeMax - d.m_LifeTimeMin) + d.m_LifeTimeMin;
    // The life is kept in 16 bits, so it is cut at 65500 ms; negative and NaN values become 0.
    p.m_Life = life >= 65500.0f ? 65500 : (life > 0.0f ? static_cast<uint16_t>(life) : 0);

    // Colours, channels in the order alpha, red, green, blue.
    const int16_t ob::misc::Color::*kChannels[4] = {&ob::misc::Color::a, &ob::misc::Color::r,
                                                    &ob::misc::Color::g, &ob::misc::Color::b};
    // Values are drawn alpha first but stored as red, green, blue, alpha, the order Draw reads
    // them in.
    const int kSlot[4] = {3, 0, 1, 2};
    float base[4];
    // One offset per channel is shared by the start, middle and end colours, so a particle keeps
    // its shade throughout its life.
    for (int c = 0; c < 4; ++c)
        base[c] = ParticleRandom() * static_cast<float>(d.m_BaseVarColor.*kChannels[c]);
    for (int c = 0; c < 4; ++c)
    {
        const float s = static_cast<float>(d.m_StartColor.*kChannels[c]);
        const float m = static_cast<float>(d.m_MidColor.*kChannels[c]);
        const float e = static_cast<float>(d.m_EndColor.*kChannels[c]);
        const float v = static_cast<float>(d.m_VarColor.*kChannels[c]);
        // The start colour may move towards the middle one by a share of v / 255: from 100 towards
        // 200, v = 255 gives anything from 100 to 200 and v = 0 leaves 100, before the offset.
        p.m_StartColor[kSlot[c]] = ChannelByte(s + ParticleRandom() * (m - s) * v / 255.0f + base[c]);
        p.m_MidColor[kSlot[c]] = ChannelByte(m + base[c]);
        p.m_EndColor[kSlot[c]] = ChannelByte(e + base[c]);
    }

    // Size and spin change in two legs of half a life, at speeds per millisecond. From size 1 to 2
    // with a life of 1000 ms and no variation, the first speed is 1 / 500 = 0.002. S is added to
    // both the start and the middle, so it carries through to the end size.
    const float h = static_cast<float>(p.m_Life) * 0.5f;
    const float S = ParticleRandom() * d.m_Size[4];
    p.m_Size = d.m_Size[0] + ParticleRandom() * (d.m_Size[1] - d.m_Size[0]) * d.m_Size[3] + S;
    p.m_SizeSpeed1 = (d.m_Size[1] + S - p.m_Size) / h;
    p.m_SizeSpeed2 = (d.m_Size[2] - d.m_Size[1]) / h;

    // Movement direction and rotation are part of the starting spin and of the first leg's target,
    // so they turn the sprite without altering its spin speed.
    const float k = m_MovementDirection + m_Rotation;
    const float P = ParticleRandom() * d.m_Spin[4];
    p.m_Spin = d.m_Spin[0] + k + ParticleRandom() * (d.m_Spin[1] - d.m_Spin[0]) * d.m_Spin[3] + P;
    p.m_SpinSpeed1 = (d.m_Spin[1] + P + k - p.m_Spin) / h;
    p.m_SpinSpeed2 = (d.m_Spin[2] - d.m_Spin[1]) / h;
    if ((d.m_Flags & kParticleRandomSpinSign) != 0 && ParticleRandom() > 0.5f)
    {
        p.m_SpinSpeed1 = -p.m_SpinSpeed1;
        p.m_SpinSpeed2 = -p.m_SpinSpeed2;
    }
}

void CParticleSystem::UpdateParticles(int32_t ms)
{
    const float dt = static_cast<float>(ms);
    // Velocities and accelerations are per second and use s; size and spin speeds are per
    // millisecond and use dt.
    const float s = dt * 0.001f;
    const int32_t flags = m_Desc.m_Flags;
    const uint32_t step = ms > 0 ? static_cast<uint32_t>(ms) : 0;
    uint16_t i = 0;
    while (i < m_LiveCount)
    {
        Particle& p = m_Particles[i];
        // The sum is held at the largest value if it wraps, so an old particle cannot become young
        // again. Negative steps do not change ages.
        p.m_Age = p.m_Age + step >= p.m_Age ? p.m_Age + step : UINT32_MAX;
        if (p.m_Age > p.m_Life)
        {
            // The last live particle fills the gap, which keeps the live ones contiguous without
            // shifting the rest. i is not advanced, because the particle moved in has not had its
            // step yet; drawing order can change as a result.
            --m_LiveCount;
            if (i != m_LiveCount)
                p = m_Particles[m_LiveCount];
            continue;
        }
        float sizeSpeed;
        if (p.m_Age < static_cast<uint32_t>(p.m_Life >> 1))
        {
            p.m_Spin += p.m_SpinSpeed1 * dt;
            sizeSpeed = p.m_SizeSpeed1;
        }
        else
        {
            p.m_Spin += p.m_SpinSpeed2 * dt;
            sizeSpeed = p.m_SizeSpeed2;
        }
        p.m_Size += sizeSpeed * dt;

        float cx, cy;
        if ((flags & kParticleCentreOnEmitter) != 0)
            cx = m_Desc.m_Pos[0], cy = m_Desc.m_Pos[1];
        else
            cx = p.m_BirthPoint[0], cy = p.m_BirthPoint[1];
        float dx = p.m_Position.x - cx;
        float dy = p.m_Position.y - cy;
        // Close to the centre the offset is left unscaled to avoid dividing by zero, so radial and
        // tangential forces almost vanish there.
        if (std::fabs(dx) > 0.0001f || std::fabs(dy) > 0.0001f)
        {
            const float length = std::sqrt(dx * dx + dy * dy);
            dx /= length;
            dy /= length;
        }
        // (dx, dy) points away from the centre and (-dy, dx) is the same vector turned by a right
        // angle. For a particle straight to the right, radial acceleration acts along x and
        // tangential along y.
        float ax = p.m_RadialAcc * dx - p.m_TangentialAcc * dy;
        float ay = p.m_TangentialAcc * dx + p.m_RadialAcc * dy;
        if ((flags & kParticleWind) != 0)
        {
            float wx = p.m_Wind * m_Desc.m_WindCos;
            float wy = p.m_Wind * m_Desc.m_WindSin;
            bool keep = true;
            if ((flags & kParticleWindBySize) != 0)
            {
                // A size near zero would make the inverse factor infinite, so the wind is left out
                // for that particle; the gravity below is guarded in the same way.
                keep = p.m_Size > 0.00001f;
                const float m = (flags & kParticleWindInverse) != 0 ? 1.0f / p.m_Size : p.m_Size;
                wx *= m;
                wy *= m;
            }
            if (keep)
                ax += wx, ay += wy;
        }
        p.m_Velocity.x += ax * s;
        p.m_Velocity.y += ay * s;
        float g = p.m_Gravity * s;
        bool gravity = true;
        if ((flags & kParticleGravityBySize) != 0)
        {
            gravity = p.m_Size > 0.00001f;
            g *= (flags & kParticleGravityInverse) != 0 ? 1.0f / p.m_Size : p.m_Size;
        }
        if (gravity)
            p.m_Velocity.y += g;
        // The position uses the velocity just updated, so forces show in the same step.
        p.m_Position.x += p.m_Velocity.x * s;
        p.m_Position.y += p.m_Velocity.y * s;
        ++i;
    }
    // Emit compares this age with the system's life time to decide when births end.
    m_Age += ms;
    if (m_LiveCount == 0)
        m_Particles.clear(); // keeps its capacity: the next births allocate nothing
}

void CParticleSystem::Draw(CRenderer& renderer)
{
    if (!m_Texture || m_LiveCount == 0)
        return;
    CRenderStateStack& state = renderer.StateStack();
    const ob::misc::Color& current = state.GetColor();
    if (current.a == 0)
        return;
    const float factor[4] = {current.r / 255.0f, current.g / 255.0f, current.b / 255.0f, current.a / 255.0f};
    const CTexture& texture = *m_Texture;
    const bool animated = texture.IsAnimated();
    // Half extents of the texture; a particle's size multiplies them, so size 0.5 on a 64 pixel
    // wide texture at draw scale 1 gives a 32 pixel wide sprite.
    const float hw = static_cast<float>(texture.GetWidth()) * m_DrawScale.x / 2;
    const float hh = static_cast<float>(texture.GetHeight()) * m_DrawScale.y / 2;
    const res::TexRect& still = texture.GetFrameRect(0);

    // The render statistics, under the description id, only while debugging.
    const bool gatherAreas = ob::core::CGameConfig::Instance().m_Debug > 1;
    RenderAreas* areas = nullptr;
    const float textureArea =
        static_cast<float>(texture.GetWidth()) * static_cast<float>(texture.GetHeight());
    // Room for six vertices, two triangles, per particle is reserved ahead, so the pushes in the
    // loop do not reallocate.
    const size_t wanted = static_cast<size_t>(std::max<int32_t>(Cap(), m_LiveCount)) * 6;
    if (m_Vertices.capacity() < wanted)
        m_Vertices.reserve(wanted);
    m_Vertices.clear();
    for (uint16_t i = 0; i < m_LiveCount; ++i)
    {
        const Particle& p = m_Particles[i];
        // Written so that a NaN size is skipped along with the tiny ones.
        if (!(p.m_Size >= 0.1f))
            continue;
        const res::TexRect& uv = animated ? texture.GetFrameRect(texture.GetFrameIndex(p.m_Age)) : still;
        // The colour runs from start to middle in the first half of the life and from middle to
        // end in the second: with a life of 1000 and an age of 750, t = 0.5 between middle and
        // end. A life too short to halve keeps the start colour and avoids the division.
        const uint32_t half = p.m_Life >> 1;
        const uint8_t* from = p.m_StartColor;
        const uint8_t* to = p.m_MidColor;
        float t = 0.0f;
        if (half != 0)
        {
            if (p.m_Age < half)
                t = static_cast<float>(p.m_Age) / static_cast<float>(half);
            else
            {
                from = p.m_MidColor;
                to = p.m_EndColor;
                t = static_cast<float>(p.m_Age - half) / static_cast<float>(half);
            }
        }
        uint32_t channel[4];
        for (int c = 0; c < 4; ++c)
        {
            const float v = (from[c] + (static_cast<float>(to[c]) - from[c]) * t) * factor[c];
            channel[c] = static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFF;
        }
        // Packs the channels with alpha in the top byte, followed by red, green and blue.
        const uint32_t diffuse = (channel[3] << 24) | (channel[0] << 16) | (channel[1] << 8) | channel[2];

        const float ex = p.m_Size * hw;
        const float ey = p.m_Size * hh;
        // Corners relative to the particle: top-left, top-right, bottom-left, bottom-right.
        float cx[4] = {-ex, ex, -ex, ex};
        float cy[4] = {-ey, -ey, ey, ey};
        // Sprites that are almost upright skip the sine and cosine.
        if (std::fabs(p.m_Spin) > 0.01f)
        {
            // Rows (cos, sin), (-sin, cos) with row vectors: x' = x cos - y sin, y' = x sin + y cos.
            const float c = std::cos(p.m_Spin);
            const float s = std::sin(p.m_Spin);
            for (int k = 0; k < 4; ++k)
            {
                // The old x is kept because the new y needs it after cx[k] has been overwritten.
                const float x = cx[k];
                cx[k] = x * c - cy[k] * s;
                cy[k] = x * s + cy[k] * c;
            }
        }
        os::RenderVertex v[4];
        const float us[4] = {uv.m_Left, uv.m_Right, uv.m_Left, uv.m_Right};
        const float vs[4] = {uv.m_Top, uv.m_Top, uv.m_Bottom, uv.m_Bottom};
        for (int k = 0; k < 4; ++k)
        {
            v[k].x = p.m_Position.x + cx[k];
            v[k].y = p.m_Position.y + cy[k];
            v[k].diffuse = diffuse;
            v[k].u = us[k];
            v[k].v = vs[k];
        }
        // The triangles are 0, 1, 2 and 2, 1, 3, sharing the diagonal from top-right to
        // bottom-left.
        m_Vertices.push_back(v[0]);
        m_Vertices.push_back(v[1]);
        m_Vertices.push_back(v[2]);
        m_Vertices.push_back(v[2]);
        m_Vertices.push_back(v[1]);
        m_Vertices.push_back(v[3]);
        if (gatherAreas)
        {
            // The entry is looked up at the first particle drawn and reused, so an effect whose
            // particles are all skipped adds none.
            if (areas == nullptr)
                areas = &renderer.GetRenderTimers().Entry(m_Desc.m_Id);
            areas->m_Area += p.m_Size * p.m_Size * hw * 2 * hh * 2;
            areas->m_TextureArea += textureArea;
            ++areas->m_Count;
        }
    }
    if (m_Vertices.empty())
        return;
    // At least six vertices go in, so the test after the call concerns the count that
    // TransformVertices leaves behind.
    uint32_t count = static_cast<uint32_t>(m_Vertices.size());
    const os::RenderVertex* mapped = state.TransformVertices(m_Vertices.data(), count, renderer.m_NoClipping);
    if (count < 3)
        return;
    renderer.PrepareTexturedDraw(texture.m_Surface);
    // This is the flag CParticleObject::SetAdditive edits, so a change there takes effect at the
    // next draw.
    renderer.Device().SetPendingBlend((m_Desc.m_Flags & kParticleAdditive) != 0 ? BlendAdditive
                                                                                : BlendNormal);
    renderer.Device().PushVertices(os::kTriangleList, mapped, count);
}

} // namespace ob::graphics
