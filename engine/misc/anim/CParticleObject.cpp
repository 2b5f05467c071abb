/*
 * Drives a particle system from the placement and play flags of a clip object. With
 * m_EmitterFollows set, position and rotation go into the system, so particles already born stay
 * on their own paths; without it the system runs around its own emitter and Draw places the whole
 * effect with a matrix. SetParticle records the base emission and natural size, from which
 * SetCorners derives the scaled values, so it has to run before the corners are applied. Running
 * and waiting are governed by the pause count of the system's timer.
 */
#include "engine/misc/anim/CParticleObject.h"

#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"

#include <algorithm>
#include <cmath>

namespace ob::misc::anim
{

using ob::graphics::CParticleSystem;

CParticleObject::CParticleObject()
    : m_Particles(std::make_unique<CParticleSystem>(CClipObject::TimeSystem().CreateTimer(nullptr)))
{
    // SetPositionRaw marks the emitter position as known; clearing the mark afterwards makes the
    // next position count as a first placement instead of a movement that births would be spread
    // along.
    SetPositionRaw(GetPosition());
    m_Particles->m_PositionKnown = false;
    SetRotation(GetRotation());
    SetCorners(GetCorners());
    SetParticle(ob::ShortString());
}

// The system sits in a unique_ptr, so the copy is written out: the clone gets its own system, live
// particles included. A new member has to be added to this list as well.
CParticleObject::CParticleObject(const CParticleObject& other)
    : CClipObject(other), m_Particles(std::make_unique<CParticleSystem>(*other.m_Particles)),
      m_Rotation(other.m_Rotation), m_Color(other.m_Color), m_WarmUp(other.m_WarmUp), m_Scale(other.m_Scale),
      m_NaturalSize(other.m_NaturalSize), m_BaseEmission(other.m_BaseEmission),
      m_FlipFlags(other.m_FlipFlags), m_PlayFlags(other.m_PlayFlags), m_Position(other.m_Position),
      m_ScaleParticles(other.m_ScaleParticles), m_EmitterFollows(other.m_EmitterFollows)
{
}

CParticleObject::~CParticleObject() = default;

uint32_t CParticleObject::CollectDependencies(std::vector<ob::ShortString>& names,
                                              const ob::ShortString& name)
{
    const ob::ShortString& id = m_Particles->m_Desc.m_Id;
    if (!id.Empty())
        names.push_back(id);
    if (m_Particles->CollectDependencies(names, name) != 0)
        return 0x80000000u;
    return CClipObject::CollectDependencies(names, name);
}

void CParticleObject::PauseSystem()
{
    // m_Paused is a count, not a switch: after two pauses one release still leaves the timer
    // paused. The bound of 0xFF here and the zero test in ReleaseSystem keep it from wrapping.
    ob::core::CTimer* timer = m_Particles->GetTimer();
    if (timer != nullptr && timer->m_Paused < 0xFF)
        ++timer->m_Paused;
}

void CParticleObject::ReleaseSystem()
{
    ob::core::CTimer* timer = m_Particles->GetTimer();
    if (timer != nullptr && timer->m_Paused != 0)
        --timer->m_Paused;
}

void CParticleObject::SetParticle(const ob::ShortString& name)
{
    m_Particles->Reset();
    if (!name.Empty())
        m_Particles->Load(name);
    m_Particles->Advance(m_WarmUp);
    // Both values must be read before SetCorners runs, since that writes scaled values into the
    // same description fields.
    m_BaseEmission = m_Particles->m_Desc.m_Emission;
    m_NaturalSize = {m_Particles->m_Desc.m_EmiterSize[0], m_Particles->m_Desc.m_EmiterSize[1]};
}

void CParticleObject::Load(const ClipRecordView& record, LoadPathHelper* paths)
{
    ClipNode node;
    const bool read = record.Read(node);
    SetParticle(read ? node.m_ResourceId : ob::ShortString());
    if (read)
    {
        m_WarmUp = node.m_AdvanceTime;
        m_EmitterFollows = node.m_FixEmit;
    }
    // The follow switch has to be in place by now, because SetPositionRaw and SetRotation both
    // choose by it what the system receives.
    SetPositionRaw(GetPosition());
    m_Particles->m_PositionKnown = false;
    SetRotation(GetRotation());
    SetCorners(GetCorners());
    if (read)
        m_ScaleParticles = node.m_Scale;
    // m_ScaleParticles selects the branch in SetCorners, so the corners are applied again now that
    // it is known.
    SetCorners(GetCorners());
    CClipObject::Load(record, paths);
}

Corners CParticleObject::GetCorners() const
{
    // Uses the same lower bound as SetCorners, so the two undo each other. A point emitter with
    // natural width 0 and scale 1 still spans -25 to 25, which gives it a box that can be scaled.
    const float w = std::max(m_NaturalSize.x, kMinExtent);
    const float h = std::max(m_NaturalSize.y, kMinExtent);
    const float ex = m_Scale.x * w / 2;
    const float ey = m_Scale.y * h / 2;
    const float x0 = std::min(-ex, ex), x1 = std::max(-ex, ex);
    const float y0 = std::min(-ey, ey), y1 = std::max(-ey, ey);
    return Corners{FloatVector{x0, y0}, FloatVector{x1, y0}, FloatVector{x1, y1}, FloatVector{x0, y1}};
}

void CParticleObject::SetCorners(const Corners& c)
{
    const float w = std::max(m_NaturalSize.x, kMinExtent);
    const float h = std::max(m_NaturalSize.y, kMinExtent);
    // The bounded extents also keep the division away from zero. A natural size of 100 by 20
    // counts as 100 by 50, so corners spanning 200 by 100 give a scale of (2, 2).
    m_Scale = {std::fabs(c[2].x - c[0].x) / w, std::fabs(c[2].y - c[0].y) / h};
    CParticleSystem& system = *m_Particles;
    if (!m_ScaleParticles)
    {
        // Emission grows with the area, so the density holds while the sprites keep their size: at
        // scale (2, 2) a base emission of 10 becomes 40.
        system.SetEmission(m_BaseEmission * m_Scale.x * m_Scale.y);
        system.m_DrawScale = {1.0f, 1.0f};
    }
    else if (m_EmitterFollows)
    {
        system.m_DrawScale = m_Scale;
    }
    else
    {
        // Here Draw's matrix does the scaling, so the system goes back to its natural values;
        // returning early keeps the emitter size from being scaled a second time.
        system.SetEmission(m_BaseEmission);
        system.m_DrawScale = {1.0f, 1.0f};
        system.m_Desc.m_EmiterSize[0] = m_NaturalSize.x;
        system.m_Desc.m_EmiterSize[1] = m_NaturalSize.y;
        return;
    }
    // The true natural size is used, not the bounded one, so a point emitter stays a point at any
    // finite scale.
    system.m_Desc.m_EmiterSize[0] = m_Scale.x * m_NaturalSize.x;
    system.m_Desc.m_EmiterSize[1] = m_Scale.y * m_NaturalSize.y;
}

void CParticleObject::ResetSize()
{
    m_Scale = {1.0f, 1.0f};
    SetCorners(GetCorners());
}

void CParticleObject::SetRotation(float angle)
{
    m_Rotation = angle;
    // Without following, Draw turns the whole effect by m_Rotation; passing the angle on as well
    // would turn it twice.
    m_Particles->m_Rotation = m_EmitterFollows ? angle : 0.0f;
}

void CParticleObject::SetAdditive(bool additive)
{
    // The flag lives in the loaded description, so a later successful load replaces whatever was
    // set here.
    int32_t& flags = m_Particles->m_Desc.m_Flags;
    flags = additive ? (flags | ob::graphics::kParticleAdditive) : (flags & ~ob::graphics::kParticleAdditive);
}

bool CParticleObject::IsAdditive() const
{
    return (m_Particles->m_Desc.m_Flags & ob::graphics::kParticleAdditive) != 0;
}

void CParticleObject::SetPlayFlags(int32_t f)
{
    ob::core::CTimer* timer = m_Particles->GetTimer();
    if (GetState() != kRunning)
    {
        ReleaseSystem();
        m_PlayFlags = f;
        return;
    }
    // The pause state is read anew before each bit, since an earlier bit may have changed it. With
    // a pause count of 1, flags 3 start the effect and then restart it, while flags 5 start it and
    // end with it cleared and paused.
    const auto paused = [timer] { return timer != nullptr && timer->m_Paused != 0; };
    if (paused() && (f & 1) != 0)
    {
        ReleaseSystem();
        m_Particles->Advance(m_WarmUp);
    }
    if (!paused() && (f & 2) != 0)
    {
        m_Particles->Reset();
        m_Particles->Advance(m_WarmUp);
    }
    if (!paused() && (f & 4) != 0)
    {
        m_Particles->Reset();
        PauseSystem();
    }
    m_PlayFlags = f;
}

void CParticleObject::Resume()
{
    if (GetState() == kStopped)
    {
        m_Particles->Reset();
        const auto& keys = GetKeys();
        // A key with play flag 1 will start the effect itself, so the system waits paused for it;
        // otherwise it starts at once, already warmed up. Resuming from a state other than stopped
        // leaves the particles as they were.
        const bool waits =
            std::any_of(keys.begin(), keys.end(), [](const KeyPoint& k) { return (k.m_PlayFlags & 1) != 0; });
        if (waits)
            PauseSystem();
        else
        {
            ReleaseSystem();
            m_Particles->Advance(m_WarmUp);
        }
    }
    CClipObject::Resume();
}

void CParticleObject::UpdateFrame()
{
    ob::core::CTimer* timer = m_Particles->GetTimer();
    const int32_t d = timer != nullptr ? timer->m_Delta : 0;
    // Existing particles move before new ones are born: Emit already gives newborns their age
    // within this step, and the other order would age them twice.
    m_Particles->UpdateParticles(d);
    m_Particles->Emit(d);
}

void CParticleObject::ReloadResources()
{
    const ob::ShortString name = m_Particles->m_Desc.m_TexId;
    if (!name.Empty())
        m_Particles->SetTexture(name);
}

bool CParticleObject::PrepareResources()
{
    const auto& texture = m_Particles->GetTexture();
    if (texture && texture->m_Surface != nullptr)
        texture->m_Surface->GetTexture();
    return true;
}

void CParticleObject::SetPositionRaw(const FloatVector& position)
{
    m_Position = position;
    if (m_EmitterFollows)
        m_Particles->SetEmitterPosition(position.x, position.y);
}

void CParticleObject::Draw(ob::graphics::CRenderer& renderer)
{
    if (!IsVisible() || m_Color.a == 0)
        return;
    ob::graphics::CRenderStateStack& state = renderer.StateStack();
    const bool tinted = m_Color.r < 255 || m_Color.g < 255 || m_Color.b < 255 || m_Color.a < 255;
    if (tinted)
    {
        state.PushColor();
        Color c = state.GetColor();
        c.Modulate(m_Color);
        state.SetColor(c);
    }
    const bool flipped = (m_FlipFlags & 3) != 0;
    const bool transformed = !m_EmitterFollows || flipped;
    if (transformed)
    {
        const float fx = (m_FlipFlags & 1) != 0 ? -1.0f : 1.0f;
        const float fy = (m_FlipFlags & 2) != 0 ? -1.0f : 1.0f;
        const auto& emitter = m_Particles->m_Desc.m_Pos;
        FloatMatrix m;
        // The matrix takes the emitter to the origin, applies turn or mirroring there, and then
        // moves it to m_Position. The steps must stay in this order for the effect to turn about
        // its emitter: mirrored in x with emitter and position at 300, a particle at 310 lands at
        // 290.
        m.SetTranslation(-emitter[0], -emitter[1]);
        if (!m_EmitterFollows)
        {
            FloatMatrix r;
            r.SetRotation(m_Rotation);
            m *= r;
            if (m_ScaleParticles)
            {
                FloatMatrix s;
                s.m00 = m_Scale.x * fx;
                s.m11 = m_Scale.y * fy;
                m *= s;
            }
        }
        else
        {
            FloatMatrix s;
            s.m00 = fx;
            s.m11 = fy;
            m *= s;
        }
        FloatMatrix t;
        t.SetTranslation(m_Position.x, m_Position.y);
        m *= t;
        state.PushTransform();
        state.MultiplyTransform(m);
    }
    m_Particles->Draw(renderer);
    if (transformed)
        state.PopTransform();
    if (tinted)
        state.PopColor();
}

} // namespace ob::misc::anim
