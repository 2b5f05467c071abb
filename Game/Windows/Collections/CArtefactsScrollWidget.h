#pragma once
// game::CArtefactsScrollWidget ("artefacts_scroll_widget"): the vertically dragged list of
// collection panels, with inertia. One panel per available collection; ready-to-assemble first;
// only the visible window of the content is drawn and takes input. game::CArtefactWidget is the
// picture-and-name tile of one artefact ("artefact_widget").

#include "Game/Economy/CArtefactsCollection.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Collections/CCollectionWidget.h"
#include "Game/Windows/Common/CDragHandler.h"
#include "engine/gui/CWidget.h"

#include <string>
#include <vector>

namespace game
{

class CArtefactsScrollWidget : public ob::gui::CWidget, public CDragHandler::CDraggable
{
public:
    static constexpr float kDeceleration = 0.004f;

    CArtefactsScrollWidget();
    CArtefactsScrollWidget(const CArtefactsScrollWidget& other);
    ~CArtefactsScrollWidget() override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    // One panel per collection available now, in the given order, stacked from the top; the widget's
    // height from its template becomes the visible height and its own height the content's.
    void Fill(CWindow* window, const CollectionRefs& collections, bool inRound);
    // Ready first, then the larger sum of member counts, then titles; stacked and striped.
    void SortAndArrange();
    // Scrolls to the panel of the collection holding the name and highlights it; false for an empty
    // name or when no panel holds it.
    bool Focus(const std::string& name);
    CCollectionWidget* FindPanelByHeadName(const std::string& name) const;
    std::vector<CArtefactsCollection*> GetCollections() const;
    const std::vector<CCollectionWidget*>& GetPanels() const { return m_Panels; }
    // Starts a drag when the point (in the parent's coordinates) hits the visible window.
    void OnTouchDown(const ob::misc::IntVector& point);
    CDragHandler& GetDragHandler() { return m_Drag; }

    // The point in the widget's coordinates lies within the visible window.
    bool HitsVisibleWindow(const ob::misc::IntVector& local) const;
    float GetOriginY() const { return m_OriginY; }
    float GetVisibleHeight() const { return m_VisibleHeight; }

    void MoveTo(const ob::misc::IntVector& position) override;
    ob::misc::IntVector GetPosition() const override;

    bool OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnDoubleClick(const ob::misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnMouseWheel(const ob::misc::IntVector& point, int32_t notches, uint32_t modifiers,
                      bool broadcast) override;
    bool OnTap(const ob::misc::IntVector& point, bool broadcast) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void Update() override;

private:
    ob::misc::IntVector ToLocal(const ob::misc::IntVector& point) const;

    CDragHandler m_Drag;
    float m_OriginX = 0.0f;
    float m_OriginY = 0.0f;
    float m_VisibleHeight = 0.0f;
    std::vector<CCollectionWidget*> m_Panels; // children of this widget
};

class CArtefactWidget : public ob::gui::CWidget
{
public:
    explicit CArtefactWidget(const CFundElement& element);
    const CGameArtefact& GetArtefact() const { return m_Artefact; }

private:
    CGameArtefact m_Artefact;
};

// "artefacts_scroll_widget" and "requirements_widget" for the templates.
void ProvideCollectionsWidgetCreators();

} // namespace game
