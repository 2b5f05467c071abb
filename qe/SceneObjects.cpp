/*
 * Implements the leaf objects of a scene: each copies its placement from a record, binds an image,
 * clip or video, then updates, draws and hit-tests it about a centre position. Images and videos
 * share the local helpers that map a scene point into pixels and build the transform for flipped
 * or rotated drawing; clips use the point mapping and leave drawing to the engine clip. ReadRecord
 * has to come before LoadResources or Start, which look assets up by the ids it stored. Clips load
 * over several calls, while images load in one. Mask markers draw nothing themselves: they push
 * and pop an effect on the scene around the objects between them.
 */
#include "qe/SceneObjects.h"

#include "engine/core/CGameConfig.h"
#include "engine/core/CTimeSystem.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CAlphamasksFactory.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/CVideo.h"

#include "engine/graphics/RenderEffects.h"
#include "engine/res/CAnimImageAssetDescV3.h"
#include "engine/res/CVideosFactory.h"
#include "qe/CScene.h"
#include "qe/CSceneObjectState.h"
#include <algorithm>

#include <cmath>

namespace qe
{

namespace
{

// Null until SetClipLengthHook is called; GetClipLength then answers -1, which PrepareIfNeeded
// takes as "do not seek".
ClipLengthHook g_ClipLength = nullptr;
// -1 means not read yet; DebugRender turns it into 0 or 1 at first use and keeps that answer.
int g_DebugRender = -1;

// Extra bit in the saved object flags: "playing" for a clip, "play on open" for a video. It lies
// above the 16 bits that the object flags are masked to, so it cannot collide with them.
constexpr uint32_t kStateBit30 = 1u << 30;

bool Rotated(float angle)
{
    return std::fabs(angle) > kHalfDegree;
}

// A scene point in the object's own frame: relative to the centre, unrotated, from the top-left
// corner of the displayed size.
ob::misc::FloatVector ToLocal(const ob::misc::IntVector& point, const ob::misc::FloatVector& position,
                              const ob::misc::FloatVector& size, float angle)
{
    // Example: an object of size 100 x 50 centred at (200, 100) maps the scene point (200, 100) to
    // (0, 0) here and to (50, 25) on return. Points outside the object give values below 0 or
    // beyond the size; the callers do the range check.
    float x = static_cast<float>(point.x) - position.x;
    float y = static_cast<float>(point.y) - position.y;
    if (Rotated(angle))
    {
        // Turning by the negative angle undoes the object's rotation, so the callers can test
        // against an upright rectangle.
        const float c = std::cos(-angle);
        const float s = std::sin(-angle);
        const float rx = c * x - s * y;
        const float ry = s * x + c * y;
        x = rx;
        y = ry;
    }
    return {x + size.x / 2.0f, y + size.y / 2.0f};
}

// Scales a local point from the displayed size to a pixel size when they differ as whole numbers.
ob::misc::FloatVector ToPixels(ob::misc::FloatVector p, const ob::misc::FloatVector& size, float pw, float ph)
{
    // Whole numbers are compared so that a displayed width of 100.4 over 100 pixels is left
    // unscaled. The zero test keeps the division defined; such a coordinate passes through
    // unchanged.
    if (static_cast<int32_t>(pw) != static_cast<int32_t>(size.x) && size.x != 0.0f)
        p.x *= pw / size.x;
    if (static_cast<int32_t>(ph) != static_cast<int32_t>(size.y) && size.y != 0.0f)
        p.y *= ph / size.y;
    return p;
}

// Scale by the flips, rotate, then move to the position.
ob::misc::FloatMatrix PlacementMatrix(const ob::misc::FloatVector& position, float angle, bool flipH,
                                      bool flipV)
{
    ob::misc::FloatMatrix scale;
    scale.m00 = flipH ? -1.0f : 1.0f;
    scale.m11 = flipV ? -1.0f : 1.0f;
    ob::misc::FloatMatrix rotation;
    rotation.SetRotation(angle);
    ob::misc::FloatMatrix translation;
    translation.SetTranslation(position.x, position.y);
    // The translation has to come last: applied earlier, the flips and the rotation would swing
    // the object around the scene's origin instead of its own centre.
    scale *= rotation;
    scale *= translation;
    return scale;
}

ob::core::CTimeGroup* LevelTimeGroup(const CScene* scene)
{
    return scene != nullptr && scene->GetLevel() != nullptr ? scene->GetLevel()->TimeGroup() : nullptr;
}

} // namespace

void SetClipLengthHook(ClipLengthHook hook)
{
    g_ClipLength = hook;
}

int32_t GetClipLength(const ob::misc::anim::CClip& clip)
{
    return g_ClipLength != nullptr ? g_ClipLength(clip) : -1;
}

// Clamps the "unknown" answer of -1 to 0, so callers can add lengths up or wait on them without a
// special case.
int32_t ClipObjectLength(const CClipObject* clip)
{
    return clip != nullptr ? std::max<int32_t>(GetClipLength(clip->m_Clip), 0) : 0;
}

void ShowAndPlay(CClipObject* clip)
{
    if (clip == nullptr)
        return;
    // The flag and the alpha are set before playing, so an object hidden by HideAndStop is visible
    // again from its first frame.
    clip->m_Flags &= static_cast<uint16_t>(~kFlagHidden);
    clip->m_Alpha = -1.0f;
    clip->Play();
}

void HideAndStop(CClipObject* clip)
{
    if (clip == nullptr)
        return;
    clip->m_Flags |= kFlagHidden;
    clip->Stop();
}

// A missing root, group or attribute reads as off, and so does any other spelling, such as "True"
// or "1".
bool ReadDebugRender(const ob::core::CSettingsGroup* configurationRoot)
{
    const ob::core::CSettingsGroup* settings =
        configurationRoot != nullptr ? configurationRoot->FindGroup(ob::ShortString("settings")) : nullptr;
    return settings != nullptr && settings->GetAttributeValue(ob::ShortString("debug_render")) == "true";
}

bool DebugRender()
{
    // The setting is looked up once; later changes to the configuration go unnoticed until the
    // remembered value is set back to -1.
    if (g_DebugRender < 0)
        g_DebugRender = ReadDebugRender(ob::core::CGameConfig::Instance().m_Settings.get()) ? 1 : 0;
    return g_DebugRender == 1;
}

void SetDebugRenderForTest(int value)
{
    g_DebugRender = value;
}

// ---- images ----

CImageObject::CImageObject(CScene* scene) : CSceneObject(scene) {}

// Stores the id and placement only; the texture is bound later by LoadResources. An image flipped
// both ways gets flip flags 1 | 2 = 3.
void CImageObject::ReadRecord(const ObjectRecord& record)
{
    SetRecord(record);
    const ImageSection section = record.Image();
    m_ImageId = section.ImageId();
    m_Color = section.GetColor();
    m_Position = section.Position();
    m_Size = section.Size();
    m_Angle = section.Angle();
    m_FlipFlags = static_cast<uint8_t>((section.FlipH() ? 1 : 0) | (section.FlipV() ? 2 : 0));
}

// Reports the image actually bound, not the id from the record, so nothing is added before
// LoadResources has found one.
uint32_t CImageObject::CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString&)
{
    if (m_Image && m_Image->m_Desc != nullptr && !m_Image->m_Desc->m_Id.Empty())
        names.push_back(m_Image->m_Desc->m_Id);
    return 0;
}

// Needs a bound image, so callers check m_Image first. -1 stands for a still image.
int32_t CImageObject::CurrentFrame() const
{
    return m_Image->IsAnimated() ? m_Image->GetFrameIndex(static_cast<uint32_t>(m_AnimationTime)) : -1;
}

void CImageObject::Update()
{
    if (!m_Image || !m_Image->IsAnimated() || m_AnimationPaused)
        return;
    // Follows the level's time group, so the animation stands still when the scene has no level. A
    // delta of 16 at speed 0.5 adds 8; the fraction is dropped at each update.
    if (ob::core::CTimeGroup* group = LevelTimeGroup(m_Scene))
        m_AnimationTime += static_cast<int32_t>(static_cast<float>(group->m_Delta) * m_AnimationSpeed);
}

int32_t CImageObject::GetAnimationLength() const
{
    // A speed of 0 would divide by zero and counts as no length. A total of 1000 at speed 2 gives
    // 500.
    if (!m_Image || m_Image->m_AnimDesc == nullptr || m_AnimationSpeed == 0.0f)
        return 0;
    return static_cast<int32_t>(static_cast<float>(m_Image->m_AnimDesc->m_Sequence.m_TotalTime) /
                                m_AnimationSpeed);
}

bool CImageObject::HitTest(const ob::misc::IntVector& point)
{
    if (!m_Image)
        return false;
    const auto pw = static_cast<float>(m_Image->GetWidth());
    const auto ph = static_cast<float>(m_Image->GetHeight());
    const ob::misc::FloatVector p = ToPixels(ToLocal(point, m_Position, m_Size, m_Angle), m_Size, pw, ph);
    // Written as a negated "inside" test so that a NaN coordinate is rejected as well, before the
    // casts to int. The upper bounds are exclusive, which keeps x and y valid pixel indices.
    if (!(p.x >= 0.0f && p.y >= 0.0f && p.x < pw && p.y < ph))
        return false;
    auto x = static_cast<int32_t>(p.x);
    auto y = static_cast<int32_t>(p.y);
    // The picture is mirrored on screen but not in its pixels, so the index is mirrored back: in a
    // 64 pixel wide image, column 10 reads column 53.
    if (m_FlipFlags & 1)
        x = static_cast<int32_t>(pw) - x - 1;
    if (m_FlipFlags & 2)
        y = static_cast<int32_t>(ph) - y - 1;
    return ob::graphics::ImagePixelHit(*m_Image, m_Image->IsAnimated() ? CurrentFrame() : 0, x, y);
}

bool CImageObject::LoadResources()
{
    ob::res::CGraphicsFactory* graphics = ob::res::CGraphicsFactory::Instance();
    if (graphics != nullptr && !m_ImageId.Empty())
        m_Image = graphics->GetImage(m_ImageId);
    // Only visible images ask their surface for its texture at load time; hidden ones are bound
    // without that step.
    if (m_Image && !IsHidden() && m_Image->m_Surface != nullptr)
        m_Image->m_Surface->GetTexture();
    // True means loading is finished, not that an image was found; the other methods cope with a
    // null m_Image.
    return true;
}

void CImageObject::DrawImpl(ob::graphics::CRenderer& renderer)
{
    if (!m_Image)
        return;
    const int32_t frame = CurrentFrame();
    const float w = m_Size.x;
    const float h = m_Size.y;
    // The plain case needs no transform: a 100 x 50 image at (200, 100) is drawn straight into the
    // rectangle from (150, 75).
    if (m_FlipFlags == 0 && !Rotated(m_Angle))
    {
        renderer.DrawImageFrame(m_Image.get(), {m_Position.x - w / 2, m_Position.y - h / 2, w, h}, frame,
                                m_Color);
        return;
    }
    renderer.PushTransform();
    renderer.StateStack().MultiplyTransform(
        PlacementMatrix(m_Position, m_Angle, (m_FlipFlags & 1) != 0, (m_FlipFlags & 2) != 0));
    // The rectangle is centred on the origin because the matrix flips and rotates about the origin
    // and then moves it to m_Position. The pop must match the push, or later objects would inherit
    // this transform.
    renderer.DrawImageFrame(m_Image.get(), {-w / 2, -h / 2, w, h}, frame, m_Color);
    renderer.PopTransform();
}

bool CImageObject::SetImageId(const ob::ShortString& id)
{
    m_ImageId = id;
    // While the scene is closed only the id is kept, and the image is looked up when resources are
    // loaded.
    if (m_Scene != nullptr && m_Scene->IsOpen())
        LoadResources();
    return true;
}

bool CImageObject::SetImage(std::shared_ptr<ob::graphics::CTexture> image)
{
    // Unlike SetImageId, this refuses a closed scene and leaves both the image and the id as they
    // were.
    if (m_Scene == nullptr || !m_Scene->IsOpen())
        return false;
    m_Image = std::move(image);
    // Keeps the id in step with the texture, so a later LoadResources looks up the same image. A
    // texture without a description leaves the old id.
    if (m_Image && m_Image->m_Desc != nullptr)
        m_ImageId = m_Image->m_Desc->m_Id;
    return true;
}

// ---- clips ----

CClipObject::CClipObject(CScene* scene) : CSceneObject(scene) {}

// The part loader is left out on purpose: its pointers lead to the source's clip objects, so the
// copy starts with no load in progress.
CClipObject::CClipObject(const CClipObject& other)
    : CSceneObject(other), m_Clip(other.m_Clip), m_ClipFlags(other.m_ClipFlags),
      m_ClipRecord(other.m_ClipRecord)
{
}

// Assigning the flags afresh also clears kPrepared, so the clip is prepared again for the new
// record.
void CClipObject::ReadRecord(const ObjectRecord& record)
{
    SetRecord(record);
    m_ClipRecord = record.Clip();
    m_ClipFlags = static_cast<uint8_t>((m_ClipRecord.UseAlpha() ? kUseAlpha : 0) |
                                       (m_ClipRecord.Play() ? kPlaying : 0));
}

uint32_t CClipObject::CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString&)
{
    if (!m_Clip.m_Id.Empty())
        names.push_back(m_Clip.m_Id);
    return m_Clip.CollectDependencies(names, ob::ShortString());
}

// Brings a loaded clip to its first drawable state, once per load. It does nothing until the
// loaded clip's id equals the record's, so the calls from Update, DrawImpl, HitTest and LoadState
// may come at any time.
void CClipObject::PrepareIfNeeded()
{
    if ((m_ClipFlags & kPrepared) || m_ClipRecord.IsNull() || m_Clip.m_Id.Empty() ||
        !m_Clip.m_Id.Equals(m_ClipRecord.ClipId()))
        return;
    m_ClipFlags |= kPrepared;
    const bool muted = m_Clip.m_Muted;
    // Playing and seeking here is only set-up, so the clip is muted meanwhile and its earlier
    // setting put back at the end.
    m_Clip.SetMuted(true);
    m_Clip.Play(0);
    // A clip marked as playing is moved to its end; if the length is unknown or 0 it stays at the
    // start.
    if (IsPlaying())
    {
        const int32_t length = GetClipLength(m_Clip);
        if (length > 0)
            m_Clip.Seek(length);
    }
    // The frames are updated by hand because a clip that is not playing gets no m_Clip.Update()
    // and would otherwise be drawn without this state.
    for (ob::misc::anim::CClipObject* object : m_Clip.Objects())
        object->UpdateFrame();
    m_Clip.SetMuted(muted);
}

// Restarts from time 0 even when already playing: the root objects are stopped, the clip is
// played, and then the roots are resumed.
void CClipObject::Play()
{
    m_ClipFlags |= kPlaying;
    const auto& roots = m_Clip.Objects();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        (*it)->Stop();
    m_Clip.Play(0);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        (*it)->Resume();
}

void CClipObject::Stop()
{
    m_ClipFlags &= static_cast<uint8_t>(~kPlaying);
    for (ob::misc::anim::CClipObject* object : m_Clip.Objects())
        object->Stop();
}

void CClipObject::Update()
{
    // Runs for stopped clips too, since they are still drawn; only the advance of time depends on
    // the playing flag.
    PrepareIfNeeded();
    if (IsPlaying())
        m_Clip.Update();
}

void CClipObject::DrawImpl(ob::graphics::CRenderer& renderer)
{
    PrepareIfNeeded();
    m_Clip.Draw(renderer);
}

bool CClipObject::HitTest(const ob::misc::IntVector& point)
{
    const ob::misc::FloatVector display = m_Clip.m_Size;
    const float ow = m_Clip.m_Rect.w;
    const float oh = m_Clip.m_Rect.h;
    if (display.x == 0.0f || display.y == 0.0f || ow == 0.0f || oh == 0.0f)
        return false;
    // The point is scaled from the displayed size to the clip's own rectangle. With 200 x 100
    // shown for a 100 x 50 rectangle at (-50, -25), the centre becomes (50, 25), then (0, 0) once
    // the rectangle's corner is added below.
    const ob::misc::FloatVector p =
        ToPixels(ToLocal(point, m_Clip.m_Position, display, m_Clip.m_Rotation), display, ow, oh);
    if (!(p.x >= 0.0f && p.y >= 0.0f && p.x < ow && p.y < oh))
        return false;
    // Without kUseAlpha the whole rectangle counts as a hit; with it, the clip decides at that
    // point, which needs it prepared.
    if (!(m_ClipFlags & kUseAlpha))
        return true;
    PrepareIfNeeded();
    return m_Clip.HitTest({p.x + m_Clip.m_Rect.x, p.y + m_Clip.m_Rect.y});
}

void CClipObject::SetPosition(float x, float y)
{
    m_Clip.SetPosition({x, y});
}

// Takes a displayed width and height, not factors; LoadResources passes the record's size to
// SetScale in the same way.
void CClipObject::SetSize(float width, float height)
{
    m_Clip.SetScale({width, height});
}

void CClipObject::SetAngle(float radians)
{
    m_Clip.SetRotation(radians);
}

void CClipObject::SaveState(CSceneObjectState& state) const
{
    CSceneObject::SaveState(state);
    // Replaces the flags the base class may have written, so the object's own flags must be
    // included again.
    state.m_Flags.Set(static_cast<int>(m_Flags | (IsPlaying() ? kStateBit30 : 0)));
}

bool CClipObject::LoadState(const CSceneObjectState& state)
{
    if (!CSceneObject::LoadState(state))
        return false;
    // Sets the flag directly instead of calling Play, which would restart the clip from 0.
    // PrepareIfNeeded comes after, because it reads this flag to choose between start and end.
    if (static_cast<uint32_t>(state.m_Flags.Get()) & kStateBit30)
        m_ClipFlags |= kPlaying;
    else
        m_ClipFlags &= static_cast<uint8_t>(~kPlaying);
    PrepareIfNeeded();
    return true;
}

// Returns false while work remains, and must then be called again. The first call loads and places
// the clip and lists its parts; each later call tries one part. With three parts that are ready at
// once, the fourth call returns true.
bool CClipObject::LoadResources()
{
    if (!m_PartLoader)
    {
        if (m_ClipRecord.IsNull())
            return true;
        m_Clip.Load(m_ClipRecord.ClipId());
        m_Clip.m_Color = m_ClipRecord.GetColor();
        m_Clip.SetPosition(m_ClipRecord.Position());
        m_Clip.SetScale(m_ClipRecord.Size());
        m_Clip.SetRotation(m_ClipRecord.Angle());
        m_Clip.m_FlipFlags = (m_ClipRecord.FlipH() ? 1 : 0) | (m_ClipRecord.FlipV() ? 2 : 0);
        PrepareIfNeeded();
        // A hidden clip is loaded and placed, but its parts are not prepared here.
        if (IsHidden())
            return true;
        m_PartLoader = std::make_unique<std::vector<ob::misc::anim::CClipObject*>>();
        ob::misc::anim::CollectClipObjects(*m_PartLoader, m_Clip);
        m_PartIndex = 0;
        // An empty list has to end the load now, since the next call would index into it.
        if (m_PartLoader->empty())
        {
            m_PartLoader.reset();
            return true;
        }
        return false;
    }
    // A part that is not ready keeps its index and is tried again on the next call.
    if ((*m_PartLoader)[m_PartIndex]->PrepareResources())
        ++m_PartIndex;
    if (m_PartIndex < m_PartLoader->size())
        return false;
    m_PartLoader.reset();
    return true;
}

void CClipObject::ReleaseResources()
{
    // The loader holds pointers to the clip's objects, so it is dropped before the clip is
    // unloaded.
    m_PartLoader.reset();
    m_Clip.Unload();
    // An unloaded clip holds no clip: nothing is prepared until the next load.
    m_Clip.m_Id.Clear();
    m_ClipFlags &= static_cast<uint8_t>(~kPrepared);
}

// ---- videos ----

CVideoObject::CVideoObject(CScene* scene) : CSceneObject(scene) {}

void CVideoObject::ReadRecord(const ObjectRecord& record)
{
    SetRecord(record);
    m_VideoRecord = record.Video();
    m_VideoId = m_VideoRecord.VideoId();
    m_Color = m_VideoRecord.GetColor();
    m_Position = m_VideoRecord.Position();
    m_Size = m_VideoRecord.Size();
    m_Angle = m_VideoRecord.Angle();
    m_VideoFlags =
        static_cast<uint16_t>((m_VideoRecord.PlayOnOpen() ? kPlayOnOpen : 0) |
                              (m_VideoRecord.FlipH() ? kFlipH : 0) | (m_VideoRecord.FlipV() ? kFlipV : 0));
}

uint32_t CVideoObject::CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString&)
{
    if (!m_VideoRecord.IsNull() && !m_VideoRecord.VideoId().Empty())
        names.push_back(m_VideoRecord.VideoId());
    return 0;
}

void CVideoObject::Start()
{
    // Looping videos keep play on open set, so SaveState records them as playing whichever way
    // they were started.
    if (IsLooping())
        m_VideoFlags |= kPlayOnOpen;
    ob::res::CVideosFactory* videos = ob::res::CVideosFactory::Instance();
    m_Player =
        videos != nullptr && !m_VideoRecord.IsNull() ? videos->GetVideo(m_VideoRecord.VideoId()) : nullptr;
    // A null record, a missing factory or an unknown video leaves m_Player null; the object then
    // draws nothing and is never hit.
    if (m_Player != nullptr)
        ob::diag::CLog::Instance().Write("qe", 1, "Video '%s' plays (%d ms)", m_VideoId.c_str(),
                                         static_cast<int>(m_Player->GetDuration()));
    if (m_Player != nullptr && IsLooping())
        m_Player->SetLoop(true);
}

ob::graphics::CVideo* CVideoObject::LivePlayer()
{
    if (m_Player == nullptr)
        return nullptr;
    ob::res::CVideosFactory* videos = ob::res::CVideosFactory::Instance();
    const ob::res::CVideosFactory::Entry* entry = videos != nullptr ? videos->FindEntry(m_VideoId) : nullptr;
    // Only the pointer's value is compared, so the check works even after the factory has
    // destroyed the video. Methods that use m_Player must call this first, each time.
    if (entry == nullptr || entry->m_Trimmed || entry->m_Video != m_Player)
        m_Player = nullptr;
    return m_Player;
}

void CVideoObject::StopForScene()
{
    m_Player = nullptr;
    // SaveState writes this flag, so a stopped video that does not loop is saved as one that does
    // not play on open.
    if (!IsLooping())
        m_VideoFlags &= static_cast<uint16_t>(~kPlayOnOpen);
}

void CVideoObject::Update()
{
    if (LivePlayer() == nullptr)
        return;
    // A video that does not loop is forgotten once its time reaches its duration: IsRunning turns
    // false and it is no longer drawn. A looping one has no such end.
    if (!IsLooping() && m_Player->GetTime() >= m_Player->GetDuration())
    {
        ob::diag::CLog::Instance().Write("qe", 1, "Video '%s' played to its end", m_VideoId.c_str());
        m_Player = nullptr;
    }
    else
        m_Player->Update();
}

void CVideoObject::DrawImpl(ob::graphics::CRenderer& renderer)
{
    if (LivePlayer() == nullptr)
        return;
    const float w = m_Size.x;
    const float h = m_Size.y;
    if ((m_VideoFlags & (kFlipH | kFlipV)) == 0 && !Rotated(m_Angle))
    {
        m_Player->Draw(renderer, m_Position.x - w / 2, m_Position.y - h / 2, w, h, m_Color);
        return;
    }
    renderer.PushTransform();
    renderer.StateStack().MultiplyTransform(
        PlacementMatrix(m_Position, m_Angle, (m_VideoFlags & kFlipH) != 0, (m_VideoFlags & kFlipV) != 0));
    m_Player->Draw(renderer, -w / 2, -h / 2, w, h, m_Color);
    renderer.PopTransform();
}

// Tests the upright frame rectangle only, with no look at the pixels; a video that is not running
// cannot be hit.
bool CVideoObject::HitTest(const ob::misc::IntVector& point)
{
    if (LivePlayer() == nullptr)
        return false;
    const auto fw = static_cast<float>(m_Player->GetWidth());
    const auto fh = static_cast<float>(m_Player->GetHeight());
    const ob::misc::FloatVector p = ToPixels(ToLocal(point, m_Position, m_Size, m_Angle), m_Size, fw, fh);
    return p.x >= 0.0f && p.y >= 0.0f && p.x < fw && p.y < fh;
}

void CVideoObject::SaveState(CSceneObjectState& state) const
{
    CSceneObject::SaveState(state);
    state.m_Flags.Set(static_cast<int>(m_Flags | ((m_VideoFlags & kPlayOnOpen) ? kStateBit30 : 0)));
}

bool CVideoObject::LoadState(const CSceneObjectState& state)
{
    if (!CSceneObject::LoadState(state))
        return false;
    // Restores only the flag; no player is created until Start is called.
    if (static_cast<uint32_t>(state.m_Flags.Get()) & kStateBit30)
        m_VideoFlags |= kPlayOnOpen;
    else
        m_VideoFlags &= static_cast<uint16_t>(~kPlayOnOpen);
    return true;
}

// ---- areas ----

CAreaObject::CAreaObject(CScene* scene) : CSceneObject(scene) {}

void CAreaObject::ReadRecord(const ObjectRecord& record)
{
    SetRecord(record);
    m_AreaRecord = record.Area();
    // Cleared first, so reading a record again replaces the outline instead of adding to it.
    m_Points.clear();
    for (uint32_t i = 0; i < m_AreaRecord.PointCount(); ++i)
        m_Points.push_back(m_AreaRecord.Point(i));
}

// Draws a horizontal line through the point, 10000 to each side, and counts where the outline
// crosses it. For the square (0, 0) to (10, 10), the point (5, 5) has one crossing on each side
// and is inside; (15, 5) has two on the left, none on the right, and is outside.
bool CAreaObject::HitTest(const ob::misc::IntVector& point)
{
    const size_t n = m_Points.size();
    if (n < 3)
        return false;
    const auto px = static_cast<float>(point.x);
    const auto py = static_cast<float>(point.y);
    const float ax = px - 10000.0f;
    const float bx = px + 10000.0f;
    int left = 0;
    int right = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const ob::misc::FloatVector& p0 = m_Points[i];
        const ob::misc::FloatVector& p1 = m_Points[(i + 1) % n];
        const float beforeY = m_Points[(i + n - 1) % n].y;
        if (p0.y == py && p1.y == py)
            continue; // along the line
        const float dy = p1.y - p0.y;
        // Also protects the division by dy just below.
        if (std::fabs(20000.0f * dy) < 0.001f)
            continue; // parallel
        const float t = (py - p0.y) / dy;
        const float x = p0.x + t * (p1.x - p0.x);
        // Inside the edge and the segment, by squared distances to their ends.
        const float ex = p1.x - p0.x;
        // t is not limited to 0..1, so the crossing may lie beyond the edge. It is on the edge
        // only if it is no farther from either end than the edge is long; the same test limits it
        // to the horizontal line.
        const float edge2 = ex * ex + dy * dy;
        const float d0 = (x - p0.x) * (x - p0.x) + (py - p0.y) * (py - p0.y);
        const float d1 = (x - p1.x) * (x - p1.x) + (py - p1.y) * (py - p1.y);
        const float seg2 = (bx - ax) * (bx - ax);
        const float s0 = (x - ax) * (x - ax);
        const float s1 = (x - bx) * (x - bx);
        if (d0 > edge2 || d1 > edge2 || s0 > seg2 || s1 > seg2)
            continue;
        // Neighbouring edges share a corner; skipping the end point keeps a corner on the line
        // from being counted twice.
        if (p1.y == py)
            continue; // the next edge counts its start
        // A corner counts only where the outline passes through the line: heights 0, 5, 10 around
        // a point at height 5 count, while 0, 5, 0 do not.
        if (p0.y == py && !((beforeY < py && p1.y > py) || (beforeY > py && p1.y < py)))
            continue; // the outline only touches the line here
        if (x == px)
            return true;
        if (x < px)
            ++left;
        else
            ++right;
    }
    return (left % 2 == 1) && (right % 2 == 1);
}

// The mean of the corners, not the middle of the bounding box: (0, 0), (6, 0), (0, 3) give (2, 1).
// No points give (0, 0).
ob::misc::FloatVector CAreaObject::GetPosition() const
{
    ob::misc::FloatVector sum;
    if (m_Points.empty())
        return sum;
    for (const auto& p : m_Points)
    {
        sum.x += p.x;
        sum.y += p.y;
    }
    const auto n = static_cast<float>(m_Points.size());
    return {sum.x / n, sum.y / n};
}

// The bounding box of the outline; the same triangle gives 6 x 3.
ob::misc::FloatVector CAreaObject::GetSize() const
{
    if (m_Points.empty())
        return {};
    float minX = m_Points[0].x, maxX = minX, minY = m_Points[0].y, maxY = minY;
    for (const auto& p : m_Points)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {maxX - minX, maxY - minY};
}

void CAreaObject::SetPosition(float x, float y)
{
    // Taken once before the loop, because moving the points changes the mean. Moving that triangle
    // to (10, 10) adds (8, 9) to every corner.
    const ob::misc::FloatVector centre = GetPosition();
    for (auto& p : m_Points)
    {
        p.x += x - centre.x;
        p.y += y - centre.y;
    }
}

// Areas are invisible in play; with debug rendering on, this draws the closed outline and a 6 x 6
// square at the position.
void CAreaObject::DrawImpl(ob::graphics::CRenderer& renderer)
{
    if (!DebugRender() || m_Points.empty())
        return;
    const ob::misc::Color white{255, 255, 255, 255};
    for (size_t i = 0; i < m_Points.size(); ++i)
        renderer.DrawLine(m_Points[i], m_Points[(i + 1) % m_Points.size()], white);
    const ob::misc::FloatVector c = GetPosition();
    const ob::misc::FloatVector quad[4] = {
        {c.x - 3, c.y - 3}, {c.x + 3, c.y - 3}, {c.x + 3, c.y + 3}, {c.x - 3, c.y + 3}};
    renderer.FillQuad(quad, white);
}

// ---- mask markers ----

CMaskBeginObject::CMaskBeginObject(CScene* scene) : CImageObject(scene) {}

// The effect is copied, not shared, so a new image on one marker leaves its clone's mask alone.
CMaskBeginObject::CMaskBeginObject(const CMaskBeginObject& other) : CImageObject(other)
{
    if (other.m_MaskEffect)
        m_MaskEffect = std::make_unique<ob::graphics::CRenderMaskEffect>(*other.m_MaskEffect);
}

// Defined here because the header only declares the effect type, and unique_ptr needs the full
// type to delete it.
CMaskBeginObject::~CMaskBeginObject() = default;

bool CMaskBeginObject::LoadResources()
{
    // The image is bound first because the effect is built from it.
    CImageObject::LoadResources();
    m_MaskEffect = std::make_unique<ob::graphics::CRenderMaskEffect>(GetMaskImage());
    return true;
}

void CMaskBeginObject::ReleaseResources()
{
    m_MaskEffect.reset();
}

void CMaskBeginObject::DrawImpl(ob::graphics::CRenderer&)
{
    // The scene receives a borrowed pointer; the effect stays owned here. It is pushed even when
    // null, so that the end marker's pop still has its match.
    if (m_Scene != nullptr)
        m_Scene->PushEffect(m_MaskEffect.get());
}

// Changes the existing effect in place, so pointers handed out by GetMaskEffect stay valid. Before
// LoadResources there is no effect and nothing to do.
void CMaskBeginObject::PointEffectAtImage()
{
    if (!m_MaskEffect)
        return;
    m_MaskEffect->m_Mask = GetMaskImage();
    m_MaskEffect->LoadShader();
}

bool CMaskBeginObject::SetImageId(const ob::ShortString& id)
{
    const bool ok = CImageObject::SetImageId(id);
    PointEffectAtImage();
    return ok;
}

bool CMaskBeginObject::SetImage(std::shared_ptr<ob::graphics::CTexture> image)
{
    const bool ok = CImageObject::SetImage(std::move(image));
    PointEffectAtImage();
    return ok;
}

// Ends the mask begun by the marker drawn before it, so the two must be drawn in that order and in
// pairs.
void CMaskEndObject::DrawImpl(ob::graphics::CRenderer&)
{
    if (m_Scene != nullptr)
        m_Scene->PopEffect();
}

namespace
{
CSceneObject* MakeMaskBegin(CScene* scene)
{
    return new CMaskBeginObject(scene);
}
CSceneObject* MakeMaskEnd(CScene* scene)
{
    return new CMaskEndObject(scene);
}
} // namespace

void RegisterMaskObjectTypes()
{
    // The static local runs the registration on the first call only; further calls do nothing.
    static const bool registered = []
    {
        CObjectTypeRegistry::GetFactorySlot("mask_begin") = &MakeMaskBegin;
        CObjectTypeRegistry::GetFactorySlot("mask_end") = &MakeMaskEnd;
        return true;
    }();
    (void)registered;
}

} // namespace qe
