/*
 * Scrolls a stack of collection panels by moving the whole widget behind a fixed visible window.
 * Fill records the template's position and height as that window and then grows the widget to the
 * height of its content. From then on the scroll offset is m_OriginY minus the current y, and
 * input, culling and clipping all derive from it. The drag handler moves the list through MoveTo,
 * which keeps it within its ends, and Update advances the handler before it hides the panels out
 * of view. The tile for a single artefact is built here too.
 */
#include "Game/Windows/Collections/CArtefactsScrollWidget.h"

#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/CRequirementsWidget.h"
#include "Game/Windows/Common/GameCreators.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CRenderer.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{

constexpr uint32_t kPointerEvents = 0x20 | 0x80 | 0x200;

// One piece of each member is enough. A collection without members also counts as ready.
bool IsReady(const CArtefactsCollection& collection)
{
    const std::vector<CGameArtefact>& members = collection.GetMembers();
    return std::all_of(members.begin(), members.end(),
                       [](const CGameArtefact& m) { return m.GetCount() > 0; });
}

int64_t CountSum(const CArtefactsCollection& collection)
{
    int64_t sum = 0;
    for (const CGameArtefact& member : collection.GetMembers())
        sum += member.GetCount();
    return sum;
}

} // namespace

CArtefactsScrollWidget::CArtefactsScrollWidget()
    : ob::gui::CWidget(ob::ShortString(), 0, kPointerEvents | 0x100), m_Drag(this, kDeceleration)
{
}

// The drag handler is bound to the new widget, not copied, since a copied one would move the
// original. Panels, origin and visible height are not taken over either, so a clone needs its own
// Fill.
CArtefactsScrollWidget::CArtefactsScrollWidget(const CArtefactsScrollWidget& other)
    : ob::gui::CWidget(other), m_Drag(this, kDeceleration)
{
}

CArtefactsScrollWidget::~CArtefactsScrollWidget() = default;

ob::misc::CRefPtr<ob::gui::CBaseWidget> CArtefactsScrollWidget::Clone()
{
    return ob::misc::MakeRef<CArtefactsScrollWidget>(*this);
}

// Expects a widget that has not been filled: the height read here as the visible one is replaced
// by the content's at the end.
void CArtefactsScrollWidget::Fill(CWindow* window, const CollectionRefs& collections, bool inRound)
{
    float y = 0.0f;
    for (const std::reference_wrapper<CArtefactsCollection>& ref : collections)
    {
        const CArtefactsCollection& collection = ref.get();
        if (!collection.IsAvailable())
            continue;
        const char* name = collection.GetHeadItem().IsHintCollectionItem() ? "hint_collection_widget"
                                                                           : "artefact_collection_widget";
        const auto panel = ob::misc::MakeRef<CCollectionWidget>(name, collection, window, inRound, false);
        // The list keeps plain pointers; AddChild below makes the panels children, and they stay
        // valid as long as they remain so.
        m_Panels.push_back(panel.get());
        panel->SetPosition(0.0f, y);
        y += panel->GetSize().y;
        AddChild(panel);
    }
    const ob::misc::FloatVector position = CWidget::GetPosition();
    m_OriginX = position.x;
    m_OriginY = position.y;
    // Must be read before SetSize. With a template height of 300 and three panels of 200, the
    // visible height becomes 300 and the widget's own height 600.
    m_VisibleHeight = GetSize().y;
    SetSize(GetSize().x, y);
}

void CArtefactsScrollWidget::SortAndArrange()
{
    std::sort(m_Panels.begin(), m_Panels.end(),
              [](const CCollectionWidget* a, const CCollectionWidget* b)
              {
                  const CArtefactsCollection* ca = a->GetCollection();
                  const CArtefactsCollection* cb = b->GetCollection();
                  // Panels without a collection go last. Two of them compare as equal, which the
                  // strict ordering of std::sort requires.
                  if (ca == nullptr || cb == nullptr)
                      return ca != nullptr && cb == nullptr;
                  const bool readyA = IsReady(*ca);
                  const bool readyB = IsReady(*cb);
                  // Readiness outweighs the sum: a ready collection with 3 pieces stands before an
                  // unfinished one with 40.
                  if (readyA != readyB)
                      return readyA;
                  const int64_t sumA = CountSum(*ca);
                  const int64_t sumB = CountSum(*cb);
                  if (sumA != sumB)
                      return sumA > sumB;
                  // UTF-16 strings compare by code unit.
                  return std::u16string_view(ca->GetTitle()) < std::u16string_view(cb->GetTitle());
              });
    // Only m_Panels was reordered, so positions and stripes are assigned anew. The total height is
    // the same, and the widget's size needs no change.
    float y = 0.0f;
    bool odd = false;
    for (CCollectionWidget* panel : m_Panels)
    {
        panel->SetPosition(0.0f, y);
        y += panel->GetSize().y;
        panel->SetStripe(odd);
        odd = !odd;
    }
}

bool CArtefactsScrollWidget::Focus(const std::string& name)
{
    if (name.empty())
        return false;
    const ob::ShortString key(name.c_str());
    const auto found = std::find_if(m_Panels.begin(), m_Panels.end(),
                                    [&key](const CCollectionWidget* panel)
                                    {
                                        const CArtefactsCollection* collection = panel->GetCollection();
                                        return collection != nullptr && collection->Holds(key);
                                    });
    if (found == m_Panels.end())
        return false;
    CCollectionWidget* panel = *found;
    // A single panel is highlighted without scrolling.
    if (m_Panels.size() >= 2)
    {
        const ob::misc::FloatVector current = CWidget::GetPosition();
        const float ownHeight = GetSize().y;
        const float top = panel->GetPosition().y + current.y;
        float y = 0.0f;
        // Take origin 50, visible height 300, content 1000 and a list at its start. A panel at 400
        // has top 450, not above 750, so y becomes 50 - 450 + 50 = -350 and the panel lands on the
        // origin. A panel at 900 has top 950, so the list stops at its end, 50 + 300 - 1000 =
        // -650.
        if (top > ownHeight - m_VisibleHeight + m_OriginY)
            y = m_OriginY + m_VisibleHeight - ownHeight;
        else
            y = current.y - top + m_OriginY;
        SetPosition(current.x, y);
    }
    panel->Highlight();
    return true;
}

CCollectionWidget* CArtefactsScrollWidget::FindPanelByHeadName(const std::string& name) const
{
    for (CCollectionWidget* panel : m_Panels)
    {
        const CArtefactsCollection* collection = panel->GetCollection();
        if (collection != nullptr && collection->GetHeadItem().GetName().View() == name)
            return panel;
    }
    return nullptr;
}

// Follows the current panel order, so after SortAndArrange the result is sorted as well.
std::vector<CArtefactsCollection*> CArtefactsScrollWidget::GetCollections() const
{
    std::vector<CArtefactsCollection*> collections;
    for (const CCollectionWidget* panel : m_Panels)
        if (CArtefactsCollection* collection = panel->GetCollection())
            collections.push_back(collection);
    return collections;
}

void CArtefactsScrollWidget::MoveTo(const ob::misc::IntVector& position)
{
    const float ownHeight = GetSize().y;
    // Content shorter than the visible window does not scroll.
    if (m_VisibleHeight > ownHeight)
        return;
    const ob::misc::FloatVector current = CWidget::GetPosition();
    float target = static_cast<float>(position.y);
    // Only y is used, and each direction is limited at its own end. With origin 50, visible height
    // 300 and content 1000, a target of 80 from 20 stops at 50, and one of -700 stops at -650.
    if (target > current.y)
        target = std::min(target, m_OriginY);
    else if (target < current.y)
        target = std::max(target, m_OriginY + m_VisibleHeight - ownHeight);
    SetPosition(current.x, target);
}

ob::misc::IntVector CArtefactsScrollWidget::GetPosition() const
{
    // The fraction is dropped towards zero, so -40.7 becomes -40. Layout code in this class reads
    // the float position of CWidget instead.
    const ob::misc::FloatVector position = CWidget::GetPosition();
    return {static_cast<int32_t>(position.x), static_cast<int32_t>(position.y)};
}

bool CArtefactsScrollWidget::HitsVisibleWindow(const ob::misc::IntVector& local) const
{
    // Turns a content coordinate into a distance from the top of the visible window. With the list
    // at -350 and origin 50, local y 500 gives 100 and can hit, while local y 100 gives -300 and
    // misses.
    const float y = static_cast<float>(local.y) + CWidget::GetPosition().y - m_OriginY;
    return static_cast<float>(local.x) <= GetSize().x && y >= 0.0f && y <= m_VisibleHeight;
}

bool CArtefactsScrollWidget::OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                                         bool broadcast)
{
    // The widget is as tall as all its content, so a point on a scrolled-out part is turned away
    // before the panels see it. Double clicks and taps do the same.
    return HitsVisibleWindow(point) && DispatchMouseDown(point, button, modifiers, broadcast);
}

bool CArtefactsScrollWidget::OnDoubleClick(const ob::misc::IntVector& point, uint32_t modifiers,
                                           bool broadcast)
{
    return HitsVisibleWindow(point) && DispatchDoubleClick(point, modifiers, broadcast);
}

bool CArtefactsScrollWidget::OnTap(const ob::misc::IntVector& point, bool broadcast)
{
    return HitsVisibleWindow(point) && DispatchTap(point, broadcast);
}

bool CArtefactsScrollWidget::OnMouseWheel(const ob::misc::IntVector& point, int32_t notches,
                                          uint32_t modifiers, bool broadcast)
{
    if (broadcast)
        return DispatchMouseWheel(point, notches, modifiers, true);
    // A child that takes the wheel keeps the list from scrolling.
    if (DispatchMouseWheel(point, notches, modifiers, false))
        return true;
    // A short drag whose release speed lets the list coast.
    const ob::misc::IntVector start = GetPosition();
    // From y -200, a notch of -1 plays the points -200, -240 and -280. The handler is called
    // directly, without the visible window test of OnTouchDown.
    m_Drag.OnTouchDown(start);
    m_Drag.OnTouchMove({start.x, start.y + 40 * notches});
    m_Drag.OnTouchUp({start.x, start.y + 80 * notches});
    return true;
}

ob::misc::IntVector CArtefactsScrollWidget::ToLocal(const ob::misc::IntVector& point) const
{
    return ParentToLocal(point);
}

void CArtefactsScrollWidget::OnTouchDown(const ob::misc::IntVector& point)
{
    // The test needs local coordinates, but the handler gets the parent's: local ones would shift
    // under the finger as the list moves.
    if (HitsVisibleWindow(ToLocal(point)))
        m_Drag.OnTouchDown(point);
}

void CArtefactsScrollWidget::Update()
{
    // Comes first, so the panels are shown or hidden for the position of this frame.
    m_Drag.Update();
    const float width = GetSize().x;
    const float offset = m_OriginY - CWidget::GetPosition().y;
    for (CCollectionWidget* panel : m_Panels)
    {
        const ob::misc::FloatVector at = panel->CWidget::GetPosition();
        const ob::misc::FloatVector size = panel->GetSize();
        // At an offset of 400 and a visible height of 300, content from 400 to 700 is in view. A
        // panel that ends exactly at 400 or starts at 700 counts as outside.
        const bool outside = at.x >= width || at.y >= m_VisibleHeight + offset || at.x + size.x <= 0.0f ||
                             offset >= at.y + size.y;
        if (outside)
            panel->SetFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
        else
            panel->ClearFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
    }
    CWidget::Update();
}

void CArtefactsScrollWidget::Draw(ob::graphics::CRenderer& renderer)
{
    const float offset = m_OriginY - CWidget::GetPosition().y;
    const float width = GetSize().x;
    // The quad is in the widget's own coordinates, so it shifts by the offset against the scroll
    // and stays in place on the screen.
    const ob::misc::FloatVector quad[4] = {
        {0.0f, offset}, {width, offset}, {width, offset + m_VisibleHeight}, {0.0f, offset + m_VisibleHeight}};
    renderer.PushState();
    renderer.StateStack().PushClipQuad(quad);
    CWidget::Draw(renderer);
    renderer.PopState();
}

CArtefactWidget::CArtefactWidget(const CFundElement& element) : ob::gui::CWidget(ob::ShortString(), 0, 0)
{
    // The tile keeps its own copy. An element that is not an artefact is turned into one from its
    // name and count, while title and picture below still come from the element itself.
    if (const auto* artefact = dynamic_cast<const CGameArtefact*>(&element))
        m_Artefact = *artefact;
    else
        m_Artefact = CGameArtefact(element.GetName(), element.GetCount());
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString("artefact_widget"));
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    // A missing factory and a failed template give the same message, and the tile is still
    // completed.
    if (factory == nullptr || !factory->ApplyTemplate(ob::ShortString("artefact_widget"), this))
        ob::diag::ShowMessage(1, "game", "Widget template 'artefact_widget' is missing or does not read");
    SetPartText(*this, "artefact_name", element.GetTitle());
    SetPartImage(*this, "artefact_icon", element.GetImage());
}

void ProvideCollectionsWidgetCreators()
{
    // The creator returns an empty list; its panels appear only after Fill.
    CGameCreators::Instance().ProvideWidget("artefacts_scroll_widget",
                                            [] { return new CArtefactsScrollWidget(); });
}

} // namespace game
