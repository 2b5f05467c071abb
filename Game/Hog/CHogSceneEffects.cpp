/*
 * Draws clips over the scene: found effects, markers, magnet glows and score pop-ups. Object clips
 * live in maps keyed by the object's name, one clip per name, with a lifetime that Update counts
 * down and, for glows, an object to follow. Pop-ups are actions stepped by the runner and listed
 * for drawing until OnPopupDone removes them. MakeSilhouetteImage stands apart and builds a white
 * copy of a texture.
 */
#include "Game/Hog/CHogSceneEffects.h"

#include "Game/Hog/CHogView.h"
#include "Game/Hog/HogObjects.h"
#include "Game/Misc/Misc.h"

#include "engine/core/app/CApplication.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/graphics/FloatMatrix.h"
#include "engine/misc/anim/CClip.h"
#include "engine/misc/anim/CTextObject.h"
#include "engine/res/CAnimImageAssetDescV3.h"
#include "qe/CSceneObject.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace game
{

using ob::misc::FloatVector;
using ob::misc::anim::CClip;

namespace
{

constexpr float kMinMarkerShare = 0.13f;
constexpr float kMaxMarkerShare = 0.40f;
constexpr float kMarkerSideFactor = 2.1f;
constexpr float kFoundEffectShare = 0.6666667f;

const ob::ShortString kFoundClip("hint_pair_object_fade");
const ob::ShortString kFoundGoldClip("hint_pair_object_fade_gold");
const ob::ShortString kMarkerClip("hint_pair_area_object");
const ob::ShortString kMagnetClip("clip_magnet_glow");

// Shared by every effects object and the view's delayed hides.
int32_t g_FoundEffectTime = 0;
int32_t g_MarkerTime = CHogSceneEffects::kUntilRemoved;

// Falls back to 768 when there is no application or its renderer has no height, so the marker
// limits don't collapse to zero.
float ApplicationRenderHeight()
{
    if (ob::core::g_Application != nullptr && ob::core::g_Application->Renderer().m_Height != 0)
        return static_cast<float>(ob::core::g_Application->Renderer().m_Height);
    return 768.0f;
}

// Objects without a record share the empty name.
ob::ShortString EffectName(const qe::CSceneObject* object)
{
    return object->GetRecord().IsNull() ? ob::ShortString() : object->GetName();
}

qe::CSceneObject* Part(qe::CSceneObject* object)
{
    qe::CSceneObject* part = GetHogObjectPart(object);
    return part != nullptr ? part : object;
}

void SetClipText(CClip& clip, const char* objectName, const std::string& text)
{
    auto* textObject = dynamic_cast<ob::misc::anim::CTextObject*>(clip.FindObject(objectName));
    if (textObject == nullptr)
    {
        ob::diag::ShowMessage(1, "HogSceneEffects", "Clip '%s' has no text object '%s'", clip.m_Id.c_str(),
                              objectName);
        return;
    }
    textObject->SetTextAnsi(text);
}

} // namespace

CHogSceneEffects::CHogSceneEffects(CHogView* view) : CHogSceneEffects(view, ApplicationRenderHeight()) {}

CHogSceneEffects::CHogSceneEffects(CHogView* view, float renderHeight)
    : m_View(view), m_MinMarkerSize(renderHeight * kMinMarkerShare),
      m_MaxMarkerSize(renderHeight * kMaxMarkerShare)
{
    // The clip is loaded only to measure it. Its length serves the gold variant too, and a
    // negative length becomes 0, which makes Update drop the effect on its next call.
    CClip measure;
    measure.Load(kFoundClip);
    g_FoundEffectTime = std::max(GetClipLength(measure), 0);
    g_MarkerTime = kUntilRemoved;
}

CHogSceneEffects::~CHogSceneEffects()
{
    // The runner holds this object as the callback's argument, so pop-ups are aborted while
    // m_Popups still exists.
    m_Runner.AbortAll();
}

int32_t CHogSceneEffects::FoundEffectTime()
{
    return g_FoundEffectTime;
}

void CHogSceneEffects::ShowObjectEffect(qe::CSceneObject* object, int32_t kind, bool gold)
{
    if (object == nullptr)
        return;
    const ob::ShortString name = EffectName(object);
    // A clip already shown under the name wins: a marker has to be taken off with
    // RemoveObjectEffect before the found effect can appear. Objects without a record share one
    // key, so only one of them can have an effect at a time.
    if (m_Clips.count(name) != 0)
        return;
    qe::CSceneObject* part = Part(object);
    auto clip = std::make_shared<CClip>();
    clip->Load(kind == kFoundEffect ? (gold ? kFoundGoldClip : kFoundClip) : kMarkerClip);
    clip->SetPosition(part->GetPosition());
    const FloatVector size = part->GetSize();
    const float side = std::max(size.x, size.y);
    if (kind == kFoundEffect)
    {
        const FloatVector scale = clip->m_Size;
        const FloatVector s{scale.x * kFoundEffectShare, scale.y * kFoundEffectShare};
        // Two thirds of the clip has to span the object's longer side in both directions. A 90 x
        // 90 clip gives about 60, so an object of 120 x 40 gets k = 2 and a scale of 180; the
        // checks for 0 avoid dividing by an empty size.
        const float k = std::max(s.y > 0.0f ? side / s.y : 0.0f, s.x > 0.0f ? side / s.x : 0.0f);
        if (k > 1.0f) // never scaled down
            clip->SetScale({scale.x * k, scale.y * k});
    }
    else
    {
        // At a render height of 768 the limits are about 100 and 307: a side of 40 gives 84 and is
        // raised to 100, 100 gives 210, and 200 gives 420 and is cut to 307.
        const float s = std::clamp(side * kMarkerSideFactor, m_MinMarkerSize, m_MaxMarkerSize);
        clip->SetScale({s, s});
    }
    m_Clips[name] = std::move(clip);
    m_Lifetimes[name] = kind == kFoundEffect ? g_FoundEffectTime : g_MarkerTime;
}

void CHogSceneEffects::ShowMagnetGlow(qe::CSceneObject* object, int32_t timeMs)
{
    if (object == nullptr)
        return;
    const ob::ShortString name = EffectName(object);
    qe::CSceneObject* part = Part(object);
    auto clip = std::make_shared<CClip>();
    clip->Load(kMagnetClip);
    clip->SetPosition(part->GetPosition());
    // Unlike ShowObjectEffect, this replaces a clip already shown under the name.
    m_Clips[name] = std::move(clip);
    m_Lifetimes[name] = timeMs;
    // Held by address and read on later updates, so the part must outlive the glow.
    m_Followed[name] = part;
}

void CHogSceneEffects::RemoveObjectEffect(qe::CSceneObject* object)
{
    if (object != nullptr)
        Erase(EffectName(object));
}

void CHogSceneEffects::Erase(const ob::ShortString& name)
{
    // All three maps are cleared together; a leftover in m_Followed would tie the next clip of
    // this name to the old object.
    m_Clips.erase(name);
    m_Lifetimes.erase(name);
    m_Followed.erase(name);
}

void CHogSceneEffects::ShowScorePopup(qe::CSceneObject* object, int32_t score, int32_t combo, bool gold)
{
    if (object == nullptr)
        return;
    // Gold comes before combo. 50 points at a combo of 3 set "+50" and "x3"; a combo of 1 sets no
    // multiplier text, in the gold clip too.
    const char* id = gold        ? "found_object_combo_gold"
                     : combo < 2 ? "found_object_score"
                                 : "found_object_combo";
    ob::misc::CRefPtr<CPlayClipAction> action(
        new CPlayClipAction(ob::ShortString(id), Part(object)->GetPosition()));
    SetClipText(action->Clip(), "text_score", "+" + std::to_string(score));
    if (combo > 1)
        SetClipText(action->Clip(), "text_combo", "x" + std::to_string(combo));
    m_Popups.push_back(action);
    m_Runner.Add(*action, &CHogSceneEffects::OnPopupDone, this, true);
}

void CHogSceneEffects::OnPopupDone(void* self, qe::actions::CAction& action)
{
    auto& popups = static_cast<CHogSceneEffects*>(self)->m_Popups;
    popups.remove_if([&](const ob::misc::CRefPtr<CPlayClipAction>& p) { return p.get() == &action; });
}

void CHogSceneEffects::Update(int32_t deltaMs)
{
    const int32_t delta = std::max(deltaMs, 0);
    // Names are gathered here and erased after the loop, as erasing from the map inside it would
    // invalidate the running iterator.
    std::vector<ob::ShortString> ended;
    for (auto& [name, clip] : m_Clips)
    {
        auto life = m_Lifetimes.find(name);
        if (life == m_Lifetimes.end())
            continue;
        // Taking off at most what is left makes the time land on exactly 0, which the test below
        // needs: 300 left and a step of 500 give 0, not -200.
        if (life->second != kUntilRemoved)
            life->second -= std::min(life->second, delta);
        if (life->second == 0)
        {
            ended.push_back(name);
            continue;
        }
        if (auto followed = m_Followed.find(name); followed != m_Followed.end())
            clip->SetPosition(followed->second->GetPosition());
        clip->Update();
    }
    for (const ob::ShortString& name : ended)
        Erase(name);
    m_Runner.Update();
}

void CHogSceneEffects::Draw(ob::graphics::CRenderer& renderer, const ob::graphics::CViewCamera& camera)
{
    const ob::misc::FloatMatrix matrix = camera.GetViewMatrix();
    renderer.PushTransform();
    // With the camera's matrix applied, clips can be placed in scene coordinates; pop-ups are
    // drawn last and lie on top.
    renderer.StateStack().MultiplyTransform(matrix);
    for (auto& [name, clip] : m_Clips)
        clip->Draw(renderer);
    for (const auto& popup : m_Popups)
        popup->Clip().Draw(renderer);
    renderer.PopTransform();
}

std::shared_ptr<CClip> CHogSceneEffects::FindClip(const ob::ShortString& name) const
{
    auto it = m_Clips.find(name);
    return it != m_Clips.end() ? it->second : nullptr;
}

int32_t CHogSceneEffects::Lifetime(const ob::ShortString& name) const
{
    auto it = m_Lifetimes.find(name);
    return it != m_Lifetimes.end() ? it->second : 0;
}

std::shared_ptr<ob::graphics::CTexture> MakeSilhouetteImage(ob::graphics::CTexture* image)
{
    if (image == nullptr || image->m_Surface == nullptr)
        return nullptr;
    ob::graphics::CSurface* source = image->m_Surface;
    if (!source->m_Pixels)
    {
        source->AllocatePixelCopy();
        source->ReadPixels();
    }
    if (!source->m_Pixels)
        return nullptr;
    const size_t count = static_cast<size_t>(source->m_Width) * source->m_Height;
    // Works on its own copy, so the source keeps its colours; 0x80123456 becomes 0x80FFFFFF.
    std::vector<uint32_t> pixels(source->m_Pixels.get(), source->m_Pixels.get() + count);
    for (uint32_t& pixel : pixels)
        pixel |= 0x00FFFFFFu; // ARGB: white, the alpha kept

    ob::res::CGraphicsFactory* factory = ob::res::CGraphicsFactory::Instance();
    ob::graphics::CSurface* surface = nullptr;
    if (factory != nullptr)
        surface = factory->CreateSurface(source->m_Width, source->m_Height, false);
    else
    {
        surface = new ob::graphics::CSurface(source->m_Width, source->m_Height, 0);
        if (surface->CreateTexture() != 0)
        {
            surface->Destroy();
            surface = nullptr;
        }
    }
    if (surface == nullptr)
        return nullptr;
    surface->UploadPixels(pixels.data());
    // A source flagged as master copy keeps its pixels in memory; any other gives them up, even if
    // they were there before this call.
    if ((source->m_Flags & ob::graphics::CSurface::kFlagMasterCopy) == 0)
        source->FreePixelCopy();

    ob::res::CImageAssetDesc* desc = nullptr;
    ob::res::CAnimImageAssetDescV3* anim = nullptr;
    // The description is copied and marked as owned, so the silhouette doesn't share the source's;
    // an animated one serves as both arguments.
    if (image->m_AnimDesc != nullptr)
    {
        anim = new ob::res::CAnimImageAssetDescV3(*image->m_AnimDesc);
        anim->m_Owned = 1;
        desc = anim;
    }
    else if (image->m_Desc != nullptr)
    {
        desc = new ob::res::CImageAssetDesc(*image->m_Desc);
        desc->m_Owned = 1;
    }
    return std::make_shared<ob::graphics::CTexture>(surface, desc, anim);
}

} // namespace game
