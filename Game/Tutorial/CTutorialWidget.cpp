/*
 * Draws a tutorial scene centred over a window and filters the window's input while a step runs.
 * The scene is looked up once, in the constructor, and SetParent works out the offset that
 * drawing, input and the Align methods share. A gated mouse click takes three stages: OnMouseDown
 * asks the scene, OnMouseUp needs that accepted press, and OnButtonPressed then reports the click
 * to the scene. Taps are settled in OnTap alone. The Align methods differ only in how they find
 * the target and end in MoveWithFollowers.
 */
#include "Game/Tutorial/CTutorialWidget.h"

#include "Game/Tutorial/CTutorial.h"

#include "engine/graphics/CRenderer.h"
#include "engine/graphics/FloatMatrix.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "engine/gui/CWindow.h"
#include "engine/gui/WidgetEventMask.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"

#include <cstdio>
#include <string_view>

namespace game
{

CTutorialWidget::CTutorialWidget(const ob::ShortString& windowName, ob::gui::CWindow& window,
                                 CTutorial& tutorial)
    : ITutorialWidget(ob::ShortString("tutorial_widget")), m_Tutorial(tutorial), m_WindowName(windowName),
      m_Window(&window)
{
    SetLayer(-1);
    SetEventMask(ob::gui::kEventMouseDown | ob::gui::kEventMouseUp);
    SetAnchors(ob::gui::kAnchorLeft | ob::gui::kAnchorTop);
    // Opened here and closed in the destructor, so each widget with a scene makes one such pair.
    // Without a scene the gate never closes, and input goes to the base class.
    m_Scene = FindSceneFor(windowName, tutorial);
    if (m_Scene != nullptr)
        m_Scene->Open();
}

// The names are matched as parts of the window name, so a longer name that contains "info_window"
// is covered too. Other windows keep their scene after the intro quest.
qe::CScene* CTutorialWidget::FindSceneFor(const ob::ShortString& windowName, const CTutorial& tutorial)
{
    qe::CScene* scene = tutorial.FindScene(windowName);
    const std::string_view name = windowName.View();
    if (scene != nullptr && tutorial.IsIntroQuestComplete() &&
        (name.find("artefact_collections_window") != std::string_view::npos ||
         name.find("info_window") != std::string_view::npos))
        return nullptr;
    return scene;
}

CTutorialWidget::~CTutorialWidget()
{
    // The scene belongs to the tutorial level, so it is closed here but not deleted.
    if (m_Scene != nullptr)
        m_Scene->Close(false);
    std::printf("~CTutorialWidget() %s\n", m_WindowName.c_str());
}

bool CTutorialWidget::StepRuns() const
{
    return m_Tutorial.IsActive();
}

// With another window on top the gate is open, and presses, releases and taps go to the base class
// as if no step ran.
bool CTutorialWidget::IsGated() const
{
    return m_Scene != nullptr && StepRuns() && ob::core::GetTopWindow() == m_Window;
}

// Undoes the shift that Draw applies, so a point hits what is shown under it. With offsets (128,
// -24), the point (200, 100) becomes (72, 124). The casts drop any fraction.
ob::misc::IntVector CTutorialWidget::ToScene(const ob::misc::IntVector& point) const
{
    return {static_cast<int32_t>(static_cast<float>(point.x) - m_OffsetX),
            static_cast<int32_t>(static_cast<float>(point.y) - m_OffsetY)};
}

bool CTutorialWidget::OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                                  bool flag)
{
    // Cleared on each press, before the gate is checked, so an earlier release cannot let
    // OnButtonPressed through for this one.
    m_ButtonPressed = false;
    if (!IsGated())
        return ITutorialWidget::OnMouseDown(point, button, modifiers, flag);
    // A press goes on only when the hit test and the flag differ, for example a point inside with
    // the flag false. The base class is then called with the flag false in either case.
    if (!m_Tutorial.IsClickEnabled() || HitTest(point) == flag)
        return true;
    if (!m_Scene->OnPress(ToScene(point), ob::ShortString()))
        return true;
    // Set only after the scene accepted the press; OnMouseUp turns away a gated release without
    // it.
    m_Pressed = true;
    return ITutorialWidget::OnMouseDown(point, button, modifiers, false);
}

bool CTutorialWidget::OnMouseUp(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                                bool flag)
{
    if (!IsGated())
        return ITutorialWidget::OnMouseUp(point, button, modifiers, flag);
    if (!m_Tutorial.IsClickEnabled() || HitTest(point) == flag || !m_Pressed)
        return true;
    // Only a release that came in with the flag false arms OnButtonPressed.
    if (!flag)
        m_ButtonPressed = true;
    m_Pressed = false;
    return ITutorialWidget::OnMouseUp(point, button, modifiers, false);
}

// Does nothing unless a release passed the gate since the last press. The scene therefore hears of
// the click only once the button has reacted, not at the release itself.
void CTutorialWidget::OnButtonPressed(const ob::misc::IntVector& pointInWindow)
{
    if (!m_ButtonPressed || m_Scene == nullptr)
        return;
    std::printf("\nOnButtonPressed %s\n", m_WindowName.c_str());
    m_Scene->OnClick(ToScene(pointInWindow), ob::ShortString());
}

bool CTutorialWidget::OnDoubleClick(const ob::misc::IntVector& point, uint32_t modifiers, bool flag)
{
    // Held back whole while gated, since a double click would otherwise skip the checks made on
    // press and release.
    if (IsGated())
        return true;
    return ITutorialWidget::OnDoubleClick(point, modifiers, flag);
}

// Needs the debug setting, a running step and the map window. OnTap tries it before the gate, so
// it works whatever input the scripts have enabled.
bool CTutorialWidget::CancelGesture(const ob::misc::IntVector& point)
{
    if (!m_Tutorial.IsDebug() || !StepRuns() || m_WindowName != ob::ShortString("map_window"))
        return false;
    // The corner is 100 by 100 with the far edges left out: (99, 99) counts, (100, 50) does not.
    if (point.x < 0 || point.x >= 100 || point.y < 0 || point.y >= 100)
        return false;
    m_Tutorial.Cancel();
    if (m_OnCancel)
    {
        // Taken out first: the handler drops this widget.
        std::function<void()> handler = std::move(m_OnCancel);
        handler();
    }
    else if (ob::gui::CBaseWidget* parent = GetParent())
        parent->RemoveChild(ob::misc::CRefPtr<ob::gui::CWidget>(this));
    // The handler or the removal may have destroyed this widget, so no member may be used from
    // here on. OnTap returns straight away for the same reason.
    return true;
}

bool CTutorialWidget::OnTap(const ob::misc::IntVector& point, bool flag)
{
    if (CancelGesture(point))
        return true;
    if (!IsGated())
        return ITutorialWidget::OnTap(point, flag);
    // The order of these checks matters: proxy mode lets the tap pass without asking the scene,
    // and it wins over click mode, which holds the tap back.
    if (m_Tutorial.IsProxyTap())
        return false;
    if (m_Tutorial.IsClickEnabled())
        return true; // clicks go the press and release way
    // False, which lets the tap through, needs both taps enabled and a click the scene accepts.
    // With taps disabled the scene is not asked at all.
    return !(m_Tutorial.IsTapEnabled() && m_Scene->OnClick(ToScene(point), ob::ShortString()));
}

bool CTutorialWidget::OnDoubleTap(const ob::misc::IntVector& point, bool flag)
{
    // Stricter than the gate: until the intro quest is complete, a double tap is held back even
    // when no step runs or another window is on top.
    if (m_Scene != nullptr && !m_Tutorial.IsIntroQuestComplete())
        return true;
    if (m_Scene != nullptr && IsGated())
        return true;
    return ITutorialWidget::OnDoubleTap(point, flag);
}

// Gestures and drags depend on the running step alone, not on which window is on top, so another
// window above does not release them.
bool CTutorialWidget::OnGesture28(const ob::misc::IntVector& point, float a, float b, int32_t value,
                                  bool flag)
{
    if (m_Scene != nullptr && StepRuns())
        return true;
    return ITutorialWidget::OnGesture28(point, a, b, value, flag);
}

bool CTutorialWidget::OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool flag)
{
    if (m_Scene != nullptr && StepRuns())
        return true;
    return ITutorialWidget::OnDrag(point, velocity, phase, flag);
}

void CTutorialWidget::SetParent(ob::gui::CBaseWidget* parent)
{
    ITutorialWidget::SetParent(parent);
    if (m_Scene == nullptr)
        return;
    // Centres the scene, and a scene larger than the widget gets a negative offset. A 1280 by 720
    // widget with a 1024 by 768 scene gives (128, -24). The offsets are worked out only here, so
    // the Align methods need this call first.
    const ob::misc::FloatVector size = GetSize();
    m_OffsetX = (size.x - static_cast<float>(m_Scene->m_Width)) / 2.0f;
    m_OffsetY = (size.y - static_cast<float>(m_Scene->m_Height)) / 2.0f;
}

void CTutorialWidget::Draw(ob::graphics::CRenderer& renderer)
{
    ITutorialWidget::Draw(renderer);
    if (m_Scene == nullptr)
        return;
    ob::misc::FloatMatrix shift;
    shift.SetTranslation(m_OffsetX, m_OffsetY);
    // The push and pop must stay paired, or the shift would leak into whatever is drawn next.
    renderer.PushTransform();
    renderer.StateStack().MultiplyTransform(shift);
    m_Scene->Draw(renderer);
    renderer.PopTransform();
}

void CTutorialWidget::Update()
{
    ITutorialWidget::Update();
    // The scene has no clock of its own here: it advances when the widget is updated.
    if (m_Scene != nullptr)
        m_Scene->Update();
}

// Followers keep their distance from the object. Moving it from (100, 100) to (150, 80) shifts
// each by (50, -20), so one at (120, 130) lands on (170, 110). Repeating the call with the same
// target moves nothing. An unknown object stops the whole move, an unknown follower is skipped,
// and a follower listed twice is shifted twice.
void CTutorialWidget::MoveWithFollowers(const ob::ShortString& objectName,
                                        const std::vector<ob::ShortString>& followers,
                                        const ob::misc::FloatVector& target)
{
    if (m_Scene == nullptr)
        return;
    qe::CSceneObject* object = m_Scene->FindObject(objectName);
    if (object == nullptr)
        return;
    // Read before the object moves, since the shift for the followers is measured from the old
    // place.
    const ob::misc::FloatVector was = object->GetPosition();
    const float dx = target.x - was.x;
    const float dy = target.y - was.y;
    object->SetPosition(target.x, target.y);
    for (const ob::ShortString& name : followers)
        if (qe::CSceneObject* follower = m_Scene->FindObject(name))
        {
            const ob::misc::FloatVector at = follower->GetPosition();
            follower->SetPosition(at.x + dx, at.y + dy);
        }
}

void CTutorialWidget::AlignToMapObject(const ob::ShortString& objectName, const ob::ShortString& followerName,
                                       const qe::CSceneObject& center, float zoom,
                                       const ob::misc::IntVector& cameraOffset)
{
    AlignToMapObjectMany(objectName, {followerName}, center, zoom, cameraOffset);
}

void CTutorialWidget::AlignToMapObjectMany(const ob::ShortString& objectName,
                                           const std::vector<ob::ShortString>& followers,
                                           const qe::CSceneObject& center, float zoom,
                                           const ob::misc::IntVector& cameraOffset)
{
    const ob::misc::FloatVector at = center.GetPosition();
    // The casts put the point on a whole pixel before the offset is taken off. A centre at (500,
    // 300) with zoom 0.5 and camera offset (-100, 20) gives (150, 170), which is (22, 194) in a
    // scene offset by (128, -24).
    const auto x = static_cast<int32_t>(at.x * zoom + static_cast<float>(cameraOffset.x));
    const auto y = static_cast<int32_t>(at.y * zoom + static_cast<float>(cameraOffset.y));
    MoveWithFollowers(objectName, followers,
                      {static_cast<float>(x) - m_OffsetX, static_cast<float>(y) - m_OffsetY});
}

// Aims at the widget's middle: a widget at (200, 100) sized 80 by 40, with scene offset (128,
// -24), gives (112, 144).
void CTutorialWidget::AlignToWidget(const ob::ShortString& objectName, const ob::ShortString& followerName,
                                    const ob::gui::CBaseWidget& widget)
{
    const ob::misc::FloatVector at = widget.GetAbsolutePosition(true);
    const ob::misc::FloatVector size = widget.GetSize();
    MoveWithFollowers(objectName, {followerName},
                      {at.x + size.x / 2.0f - m_OffsetX, at.y + size.y / 2.0f - m_OffsetY});
}

// The given offset is subtracted, so a positive one moves the target left and up. An object at
// (300, 200), scene offset (128, -24) and offset (10, 5) give (162, 219).
void CTutorialWidget::AlignToObjectPosition(const ob::ShortString& objectName,
                                            const ob::ShortString& followerName,
                                            const qe::CSceneObject& object,
                                            const ob::misc::FloatVector& offset)
{
    const ob::misc::FloatVector at = object.GetPosition();
    MoveWithFollowers(objectName, {followerName}, {at.x - m_OffsetX - offset.x, at.y - m_OffsetY - offset.y});
}

void CTutorialWidget::AlignToObjectInScene(const ob::ShortString& objectName,
                                           const ob::ShortString& followerName, const qe::CScene& scene,
                                           const ob::ShortString& sceneObjectName,
                                           const ob::misc::FloatVector& offset)
{
    // When the other scene has no such object, nothing moves and the earlier placement stays.
    if (const qe::CSceneObject* object = scene.FindObject(sceneObjectName))
        AlignToObjectPosition(objectName, followerName, *object, offset);
}

} // namespace game
