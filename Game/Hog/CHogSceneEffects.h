#pragma once
// game::CHogSceneEffects: the short clips a round shows over its scene: the found effect over a
// found object, the select marker over a selected one, the magnet glow that follows an object the
// magnet pulls, and the score pop-ups. Effects are keyed by the object's name, one per name.
// game::MakeSilhouetteImage: an image turned white, its alpha kept, for the shapes HUD.
// Main thread only.

#include "Game/Windows/Common/TimedActions.h"
#include "engine/ObString.h"
#include "engine/res/CResourceManager.h"
#include "qe/actions/CAction.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>

namespace ob::graphics
{
class CRenderer;
class CTexture;
class CViewCamera;
} // namespace ob::graphics
namespace ob::misc::anim
{
class CClip;
}
namespace qe
{
class CSceneObject;
}

namespace game
{

class CHogView;

class CHogSceneEffects
{
public:
    static constexpr int32_t kFoundEffect = 1;
    static constexpr int32_t kSelectMarker = 0;
    // The lifetime of an effect that stays until it is removed.
    static constexpr int32_t kUntilRemoved = -1;

    // The marker sizes from the application's render height.
    explicit CHogSceneEffects(CHogView* view);
    CHogSceneEffects(CHogView* view, float renderHeight);
    ~CHogSceneEffects();
    CHogSceneEffects(const CHogSceneEffects&) = delete;
    CHogSceneEffects& operator=(const CHogSceneEffects&) = delete;

    // Kind 1 the found effect (gold or not), kind 0 the select marker; nothing when the object's
    // name shows an effect already.
    void ShowObjectEffect(qe::CSceneObject* object, int32_t kind, bool gold);
    // Replaces the name's effect by the glow, which follows the object for the time.
    void ShowMagnetGlow(qe::CSceneObject* object, int32_t timeMs);
    void RemoveObjectEffect(qe::CSceneObject* object);
    // "+score" and, above combo 1, "xcombo" over the object, played once.
    void ShowScorePopup(qe::CSceneObject* object, int32_t score, int32_t combo, bool gold);
    void Update(int32_t deltaMs);
    // Scene coordinates mapped to the screen by the camera.
    void Draw(ob::graphics::CRenderer& renderer, const ob::graphics::CViewCamera& camera);

    // The length of "hint_pair_object_fade" as measured by the newest effects object (0 without it).
    static int32_t FoundEffectTime();

    // What tests and the round's window read.
    std::shared_ptr<ob::misc::anim::CClip> FindClip(const ob::ShortString& name) const;
    int32_t Lifetime(const ob::ShortString& name) const;
    bool IsFollowing(const ob::ShortString& name) const { return m_Followed.count(name) != 0; }
    size_t EffectCount() const { return m_Clips.size(); }
    const std::list<ob::misc::CRefPtr<CPlayClipAction>>& Popups() const { return m_Popups; }
    float MinMarkerSize() const { return m_MinMarkerSize; }
    float MaxMarkerSize() const { return m_MaxMarkerSize; }
    // The view whose scene the effects' objects belong to (not owned).
    CHogView* GetView() const { return m_View; }

private:
    static void OnPopupDone(void* self, qe::actions::CAction& action);
    void Erase(const ob::ShortString& name);

    std::map<ob::ShortString, std::shared_ptr<ob::misc::anim::CClip>, ob::res::ShortStringLess> m_Clips;
    std::map<ob::ShortString, int32_t, ob::res::ShortStringLess> m_Lifetimes;
    std::map<ob::ShortString, qe::CSceneObject*, ob::res::ShortStringLess> m_Followed;
    CHogView* m_View = nullptr;
    std::list<ob::misc::CRefPtr<CPlayClipAction>> m_Popups;
    qe::actions::CActionRunner m_Runner;
    float m_MinMarkerSize = 0.0f;
    float m_MaxMarkerSize = 0.0f;
};

// A new image of the same size and description whose pixels are white with the source's alpha;
// null for a null image, an image whose pixels cannot be read, or when no texture can be made.
std::shared_ptr<ob::graphics::CTexture> MakeSilhouetteImage(ob::graphics::CTexture* image);

} // namespace game
