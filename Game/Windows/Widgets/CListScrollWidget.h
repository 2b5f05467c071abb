#pragma once
// A widget scrolled vertically inside a band by a drag handler, drawn clipped to the band.
// game::CBandScrollWidget is the shared part (the move, position and clipped drawing of both
// game::CListScrollWidget, "list_scroll_widget", and the alliance list of the online services): a
// move down stops with the top at the band's top, a move up with the bottom at the band's bottom,
// and a widget shorter than its band does not move at all. Main thread only.

#include "Game/Windows/Common/CDragHandler.h"

#include "engine/gui/CWidget.h"

namespace game
{

class CBandScrollWidget : public ob::gui::CWidget, public CDragHandler::CDraggable
{
public:
    CBandScrollWidget();
    CBandScrollWidget(const CBandScrollWidget& other);

    // Clipped to the band (in the widget's own coordinates), then drawn as any widget.
    void Draw(ob::graphics::CRenderer& renderer) override;

    // The point's y within the band's limits; x stays.
    void MoveTo(const ob::misc::IntVector& position) override;
    // The position, truncated.
    ob::misc::IntVector GetPosition() const override;

    void SetBand(float homeX, float top, float height);
    void SetLocked(bool locked) { m_Locked = locked; }
    float GetHomeX() const { return m_HomeX; }
    float GetBandTop() const { return m_BandTop; }
    float GetBandHeight() const { return m_BandHeight; }
    bool IsLocked() const { return m_Locked; }

private:
    float m_HomeX = 0.0f;
    float m_BandTop = 0.0f;
    float m_BandHeight = 0.0f;
    bool m_Locked = false;
};

class CListScrollWidget : public CBandScrollWidget
{
public:
    static constexpr float kDeceleration = 0.005f;

    CListScrollWidget();
    CListScrollWidget(const CListScrollWidget& other);

    // The drag handler's step.
    void Update() override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    // Whoever feeds the pointer to the list does it through here.
    CDragHandler& DragHandler() { return m_DragHandler; }

private:
    CDragHandler m_DragHandler{this, kDeceleration};
};

} // namespace game
