#pragma once
// game::CDecorPlace: the scene object (type "Decoration") that shows one decor at one place of the
// map. Its clips are named children: "start", "idle", "end", "effect", the three previews
// ("preview_enable", "preview_disable", "preview_used"), the bubble ("bubble_start", "bubble_loop",
// "bubble_end") and the optional backs "back_1" and "back_2". The decor store binds it to a record
// and a place id; the placement itself is saved in the record's state.
//
// States: 0 empty, 2 decor shown, 3 preview, 4 effect playing. Each step writes a line on the log
// channel "CDecorPlace" at level 1. Main thread only.

#include "Game/Windows/Rewards/CAttentionEffect.h"
#include "engine/ObString.h"
#include "engine/gui/CWidget.h"
#include "qe/CSceneObject.h"
#include "qe/actions/CAction.h"

#include <functional>
#include <memory>

namespace qe
{
class CClipObject;
}

namespace game
{

class CDecorItem;

inline constexpr char kDecorPlaceType[] = "Decoration";

class CDecorPlace : public qe::CGroupObject
{
public:
    enum State : int
    {
        kEmpty = 0,
        kShown = 2,
        kPreview = 3,
        kEffect = 4,
    };
    enum PreviewKind : int
    {
        kPreviewEnable = 0,
        kPreviewDisable = 1,
        kPreviewUsed = 2,
    };
    static constexpr uint32_t kFadeMs = 100;
    static constexpr uint32_t kFlightMs = 500;
    static constexpr int kScrollMs = 500;

    // Makes the accept/cancel widget shown over a previewing place; without one no buttons show.
    using ButtonsFactory = ob::gui::WidgetPtr (*)(CDecorPlace& place);
    static void SetButtonsFactory(ButtonsFactory factory);

    explicit CDecorPlace(qe::CScene* scene);
    // A copy of the group, bound to nothing.
    CDecorPlace(const CDecorPlace& other);
    ~CDecorPlace() override;

    qe::CSceneObject* Clone() const override { return new CDecorPlace(*this); }
    void Update() override;
    bool OnClick(const ob::misc::IntVector& point) override;

    void Bind(CDecorItem* decor, const ob::ShortString& placeId);
    void Show(bool instant);
    void Hide(bool instant);
    void ShowPreview(int kind);
    void HidePreview();
    void PlayEffect();
    void ShowBubble();
    void HideBubble();
    // Flies a copy of the icon onto the place (scale to half, 500 ms) with the map's input off, then
    // runs `done`. While one icon flies, another runs its completion at once.
    void FlyIcon(const ob::gui::WidgetPtr& icon, std::function<void()> done);
    void ScrollToArea();
    // The place's "area" as a screen point under the current camera, less the offset.
    ob::misc::FloatVector AreaOnScreen() const;

    const ob::ShortString& GetPlaceId() const { return m_PlaceId; }
    CDecorItem* GetDecor() const { return m_Decor; }
    int GetState() const { return m_State; }
    bool IsBubbleShown() const { return m_BubbleShown; }
    bool IsFlying() const { return static_cast<bool>(m_FlyingIcon); }
    qe::CClipObject* GetPreviewClip() const { return m_PreviewClip; }
    const ob::gui::WidgetPtr& GetButtons() const { return m_Buttons; }
    const ob::misc::IntVector& GetArea() const { return m_Area; }

private:
    qe::CClipObject* FindClipChild(const char* name) const;
    void Fade(qe::CClipObject* clip, float from, float to, uint32_t ms);
    void EndBubbleAtOnce();
    void ShowButtons();
    void PlaceButtons();
    void OnFlightDone();
    void ClearPreviewClip();

    static void OnClipStartShown(void* self, qe::actions::CAction& action);
    static void OnClipEndShown(void* self, qe::actions::CAction& action);
    static void OnClipPreviewHidden(void* self, qe::actions::CAction& action);
    static void OnEffectDone(void* self, qe::actions::CAction& action);
    static void OnBubbleStarted(void* self, qe::actions::CAction& action);
    static void OnFlight(void* self, qe::actions::CAction& action);

    CDecorItem* m_Decor = nullptr;
    ob::ShortString m_PlaceId;
    qe::CClipObject* m_Start = nullptr;
    qe::CClipObject* m_Idle = nullptr;
    qe::CClipObject* m_End = nullptr;
    qe::CClipObject* m_Effect = nullptr;
    qe::CClipObject* m_PreviewEnable = nullptr;
    qe::CClipObject* m_PreviewDisable = nullptr;
    qe::CClipObject* m_PreviewUsed = nullptr;
    qe::CClipObject* m_BubbleStart = nullptr;
    qe::CClipObject* m_BubbleLoop = nullptr;
    qe::CClipObject* m_BubbleEnd = nullptr;
    qe::CClipObject* m_Back1 = nullptr;
    qe::CClipObject* m_Back2 = nullptr;
    ob::misc::IntVector m_Area;
    int m_State = kEmpty;
    qe::CClipObject* m_PreviewClip = nullptr;
    // The clip whose fade-out is running; it hides once the fade ends.
    qe::CClipObject* m_FadingPreview = nullptr;
    ob::gui::WidgetPtr m_Buttons;
    bool m_BubbleShown = false;
    qe::actions::CActionRunner m_Actions;
    CAttentionEffect m_Attention;
    ob::gui::WidgetPtr m_FlyingIcon;
    std::function<void()> m_FlyDone;
};

qe::CSceneObject* CreateDecorPlaceObject(qe::CScene* scene);
void RegisterDecorPlaceType();
// Registers "Decoration" and "DecorQuest" with the game's map object creators.
void ProvideDecorCreators();

} // namespace game
