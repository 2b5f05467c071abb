/*
 * Shows a price as a strip of rows, one for each resource or artefact needed, and handles their
 * buttons. Build comes first: through AddRow it records the missing artefacts by row, the fire row
 * and the satisfied items, which OnEvent, Skip and FlySatisfiedItems then rely on. A skip asks
 * through AskToPay, then PayArtefact or PayFire charges gems, grants what is missing and reports
 * through SendSpent. Paying does not redraw the rows; that takes another Build.
 */
#include "Game/Windows/Collections/CRequirementsWidget.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/CollectionsStatistics.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/Statistics.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/CArtefactInfoWindow.h"
#include "Game/Windows/Collections/CollectionParts.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"
#include "os/text.h"

#include <algorithm>
#include <vector>
#include <cmath>

namespace game
{
namespace
{

constexpr char kRowTemplate[] = "requirement_widget";
// Resources are told apart by these names: "heart" gets no row, and "fire" has its own skip price
// and its own way of paying.
const ob::ShortString kFire("fire");
const ob::ShortString kHeart("heart");

// Zero also stands for no funds holder and for an artefact the holder has no entry for.
int32_t HeldArtefact(const ob::ShortString& name)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    const CGameArtefact* own = holder != nullptr ? holder->FindArtefact(name) : nullptr;
    return own != nullptr ? own->GetCount() : 0;
}

} // namespace

// Loads the row template ahead of time for AddRow to apply to each row. The strip itself has no
// content until Build.
CRequirementsWidget::CRequirementsWidget() : ob::gui::CWidget(ob::ShortString(), 0, 0)
{
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString(kRowTemplate));
}

// Only the base widget is copied. The row records are keyed by pointers to the source's own rows,
// which would mean nothing in the copy, so it needs a Build of its own.
CRequirementsWidget::CRequirementsWidget(const CRequirementsWidget& other) : ob::gui::CWidget(other) {}

ob::misc::CRefPtr<ob::gui::CBaseWidget> CRequirementsWidget::Clone()
{
    return ob::misc::MakeRef<CRequirementsWidget>(*this);
}

CRequirementsWidget::~CRequirementsWidget()
{
    // Expires the token first, so a payment still waiting for confirmation can tell that the strip
    // is gone.
    m_Alive.reset();
    m_MissingArtefacts.clear();
    m_Satisfied.clear();
}

void CRequirementsWidget::Build(const CFundRates& price, const CFundRates& shownPrice, CWindow* owningWindow,
                                bool plain)
{
    (void)shownPrice; // every owner passes the price itself
    // The records point at rows of the old list, so they are emptied before that list is
    // destroyed. This is what allows Build to be called again with another price.
    m_Satisfied.clear();
    m_MissingArtefacts.clear();
    m_FireRow = nullptr;
    if (m_List)
    {
        // The old list is purged at once, so old and new rows are never children of the strip
        // together.
        m_List->SetFlags(ob::gui::kWidgetPendingRemoval);
        PurgeRemovedChildrenNow();
    }
    m_List = ob::misc::MakeRef<CListBoxWidget>();
    m_Price = price;
    m_OwningWindow = owningWindow;

    const CFundsHolder* holder = CFundsHolder::Instance();
    for (const CGameResource& resource : m_Price.GetBaseResources())
    {
        if (resource.GetName() == kHeart)
            continue;
        const int32_t needed = resource.GetCount();
        const int32_t held = holder != nullptr ? holder->GetResource(resource.GetName()).GetCount() : 0;
        const bool fire = resource.GetName() == kFire;
        int32_t skip = 0;
        // Fire costs only what the player cannot cover: 10 needed, 4 payable and a cost of 3 give
        // (10 - 4) * 3 = 18. Any other resource is priced whole and rounded up, 3 at 0.5 giving 2,
        // but AddRow offers no skip button for it.
        if (fire)
            skip = (needed - m_Price.GetPayableFire()) * Service<ICollectionsScreen>()->GetFireCost();
        else
            skip = static_cast<int32_t>(std::ceil(static_cast<float>(needed) * resource.GetPrice()));
        AddRow(resource, ob::ShortString(), needed, held, skip, false, plain, fire);
    }
    for (const CGameArtefact& artefact : m_Price.GetBaseArtefacts())
    {
        const int32_t needed = artefact.GetCount();
        const int32_t held = HeldArtefact(artefact.GetName());
        // The clamp matters when the player holds more than needed: 5 needed and 7 held ask the
        // price of 0 pieces, not of -2.
        const int32_t skip =
            holder != nullptr ? holder->GetArtefactsPrice(artefact.GetName(), std::max(needed - held, 0)) : 0;
        AddRow(artefact, artefact.GetName(), needed, held, skip, true, plain, false);
    }
    // The rows are arranged before the list's size is read, since the strip takes that size as its
    // own.
    m_List->Arrange(0);
    AddChild(m_List);
    const ob::misc::FloatVector size = m_List->GetSize();
    SetSize(size.x, size.y);
}

void CRequirementsWidget::AddRow(const CFundElement& element, const ob::ShortString& artefactId,
                                 int32_t needed, int32_t held, int32_t skipPrice, bool showIconBack,
                                 bool plain, bool fire)
{
    // The row ends up in one of three forms: plain, with no buttons or tick; unsatisfied, with the
    // way to the source and perhaps a skip; or satisfied, with the tick alone.
    const auto row = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(), 0, 0);
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory == nullptr || !factory->ApplyTemplate(ob::ShortString(kRowTemplate), row.get()))
        ob::diag::ShowMessage(1, "game", "Widget template '%s' is missing or does not read", kRowTemplate);
    ob::gui::CBaseWidget* iconBack = FindChildWidget(*row, "icon_back");
    if (showIconBack && iconBack != nullptr)
        iconBack->ClearFlags(ob::gui::kWidgetHidden);
    // A row that can be skipped or followed starts with an empty frame; a kept snapshot stays.
    if (ob::gui::CBaseWidget* frame = plain ? nullptr : FindChildWidget(*row, "icon_frame"))
    {
        // Iterates over a copy, because RemoveChild changes the frame's own list of children.
        const std::vector<ob::gui::WidgetPtr> items = frame->GetChildren();
        for (const ob::gui::WidgetPtr& item : items)
            frame->RemoveChild(item);
        frame->PurgeRemovedChildrenNow();
        const ob::graphics::CRenderPipelineControl* effect = frame->GetRenderEffect();
        if (effect != nullptr && !effect->m_IsCaptured)
            frame->SetRenderEffect(nullptr);
    }
    SetPartImage(*row, "icon", element.GetImage());
    SetPartText(*row, "name", element.GetTitle());
    // The held amount is capped: 7 held of 5 needed reads "5/5", and 2 held reads "2/5".
    SetPartText(*row, "amount", ToWStringInt(std::min(held, needed)) + u"/" + ToWStringInt(needed));

    const bool satisfied = held >= needed;
    // Skipping pays only for fire and artefacts: any other resource gets no skip button.
    const bool skippable = fire || !artefactId.Empty();
    if (plain)
    {
        for (const char* name : {"skip_button", "check", "goto_button"})
            RemoveChildWidget(*row, name);
    }
    else if (!satisfied)
    {
        RemoveChildWidget(*row, "check");
        // A price of zero removes the button as well, so a free skip is never offered.
        if (skipPrice != 0 && skippable)
            SetPartText(*row, "skip_price", ToWStringInt(skipPrice));
        else
            RemoveChildWidget(*row, "skip_button");
    }
    else
    {
        RemoveChildWidget(*row, "goto_button");
        RemoveChildWidget(*row, "skip_button");
    }

    // The id is stored as text in the row itself, and OnEvent reads it back when "artefact_button"
    // is pressed. For resources it is empty.
    SetPartText(*row, "artefact_id", ob::Utf8ToWide(std::string(artefactId.View())));
    const CFundsHolder* holder = CFundsHolder::Instance();
    // The info button is switched on only for an artefact the funds holder knows.
    if (!artefactId.Empty() && holder != nullptr && holder->FindArtefact(artefactId) != nullptr)
        if (ob::gui::CBaseWidget* info = FindChildWidget(*row, "artefact_button"))
        {
            SetWidgetShownAndEnabled(info, true);
        }
    LayOut(*row);
    m_List->AddItem(row);

    // The bare pointer serves as the row's identity when a button is pressed. It stays valid
    // because the list holds the row until the next Build.
    if (fire)
        m_FireRow = row.get();
    // A non-empty id promises that the element is a CGameArtefact; for any other type the
    // reference cast throws. An unsatisfied resource goes into neither record, and fire is then
    // recognised by m_FireRow alone.
    if (!artefactId.Empty() && !satisfied)
        m_MissingArtefacts.emplace(row.get(), dynamic_cast<const CGameArtefact&>(element));
    else if (satisfied)
        m_Satisfied.push_back({iconBack, CDropEntry(element)});
}

void CRequirementsWidget::ShowUpgradeGlow()
{
    if (ob::gui::CBaseWidget* glow = FindChildWidget(*this, "clip_glow_button_for_upgrade"))
        glow->ClearFlags(ob::gui::kWidgetHidden);
}

void CRequirementsWidget::FlySatisfiedItems()
{
    if (m_OwningWindow == nullptr)
        return;
    // With nothing to fly the window simply starts closing.
    if (m_Satisfied.empty())
    {
        m_OwningWindow->PlayCloseEffect();
        return;
    }
    // A copy keeps the loop valid even if starting a flight leads to another Build.
    const std::vector<Satisfied> items = m_Satisfied;
    for (const Satisfied& item : items)
    {
        ob::misc::FloatVector from{0.0f, 0.0f};
        ob::misc::FloatVector size{0.0f, 0.0f};
        if (item.iconBack != nullptr && !item.iconBack->HasFlags(ob::gui::kWidgetPendingRemoval))
        {
            // The start point is relative to the window: an icon at (300, 200) in a window at
            // (100, 50) starts from (200, 150). If the icon's back is absent or about to be
            // removed, position and size stay zero.
            const ob::misc::FloatVector at = item.iconBack->GetAbsolutePosition(false);
            const ob::misc::FloatVector window = m_OwningWindow->GetAbsolutePosition(false);
            from = {at.x - window.x, at.y - window.y};
            size = item.iconBack->GetSize();
        }
        if (CDropManager* manager = item.entry.GetManager())
            manager->FlyFromWindow(item.entry.GetCount(), from, size, item.entry, *m_OwningWindow);
    }
}

void CRequirementsWidget::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (sender == nullptr || std::string_view(name) != "pressed")
    {
        // Only presses with a sender are handled here; other events take the base class's route. A
        // handled press is not passed on.
        CWidget::OnEvent(name, sender);
        return;
    }
    const std::string_view pressed = sender->GetName().View();
    // The row is taken to be the button's direct parent, so in the template these buttons must sit
    // immediately under the row's root. With a deeper nesting neither the missing artefact nor the
    // fire row would be recognised.
    ob::gui::CBaseWidget* row = sender->GetParent();
    const auto missing = m_MissingArtefacts.find(row);
    const std::shared_ptr<ICollectionsScreen> screen = Service<ICollectionsScreen>();
    if (pressed == "goto_button")
    {
        if (missing != m_MissingArtefacts.end())
        {
            // Copied out because the entry belongs to this strip, which does not survive the
            // closing below.
            const std::string artefact(missing->second.GetName().View());
            // Closing the owning window releases this strip: nothing of it is used after.
            if (m_OwningWindow != nullptr && m_OwningWindow->GetOwner() != nullptr)
            {
                // The reference keeps the owner alive while it closes its child.
                const ob::misc::CRefPtr<ob::gui::CWindow> owner(m_OwningWindow->GetOwner());
                owner->CloseModalChild();
            }
            screen->GoToArtefactSource(artefact);
        }
        else if (row != nullptr && row == m_FireRow && m_OwningWindow != nullptr)
        {
            // The jump waits until the window has closed. The handler captures nothing, as the
            // strip may no longer exist by then.
            m_OwningWindow->closed.Connect(nullptr, [](int)
                                           { Service<ICollectionsScreen>()->GoToSuggestedHogEntry(); });
            m_OwningWindow->PlayCloseEffect();
        }
    }
    else if (pressed == "artefact_button" && row != nullptr && m_OwningWindow != nullptr)
    {
        ob::gui::CBaseWidget* id = FindChildWidget(*row, "artefact_id");
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(id);
        if (label == nullptr)
            return;
        const std::string artefact = os::Utf16ToUtf8(label->GetText());
        // The flag is true when the artefact has no source to go to.
        OpenCenteredWindow<CArtefactInfoWindow>(*m_OwningWindow, artefact,
                                                !screen->HasArtefactSource(artefact), false);
    }
    else if (pressed == "skip_button")
        Skip(row);
}

void CRequirementsWidget::Skip(ob::gui::CBaseWidget* row)
{
    if (m_OwningWindow == nullptr || row == nullptr)
        return;
    const CFundsHolder* holder = CFundsHolder::Instance();
    const auto missing = m_MissingArtefacts.find(row);
    int32_t price = 0;
    std::function<void()> pay;
    if (missing != m_MissingArtefacts.end())
    {
        const CGameArtefact& required = missing->second;
        // Counted at the time of the press: 5 required and 2 held price 3 pieces.
        const int32_t count = std::max(required.GetCount() - HeldArtefact(required.GetName()), 0);
        price = holder != nullptr ? holder->GetArtefactsPrice(required.GetName(), count) : 0;
        // The name is captured by value, since another Build during the confirmation would destroy
        // the map entry it comes from.
        pay = [this, name = required.GetName()] { PayArtefact(name); };
    }
    else if (row == m_FireRow)
    {
        price = m_Price.GetMissingFire() * Service<ICollectionsScreen>()->GetFireCost();
        pay = [this] { PayFire(); };
    }
    else
        return;
    // Rows that are neither a missing artefact nor fire have returned above, so a way of paying is
    // always set here.
    collections::AskToPay(*m_OwningWindow, price, m_Alive, std::move(pay));
}

void CRequirementsWidget::PayArtefact(const ob::ShortString& name)
{
    CFundsHolder* holder = CFundsHolder::Instance();
    // Searched by name and not by row, because the rows may have been rebuilt since the question
    // was asked. If the artefact is no longer listed as missing, nothing is charged.
    const auto required = std::find_if(m_MissingArtefacts.begin(), m_MissingArtefacts.end(),
                                       [&name](const auto& entry) { return entry.second.GetName() == name; });
    if (holder == nullptr || required == m_MissingArtefacts.end())
        return;
    // Taken again now: the funds may have changed while the confirmation was open.
    const int32_t missing = std::max(required->second.GetCount() - HeldArtefact(name), 0);
    const int32_t price = holder->GetArtefactsPrice(name, missing);
    const CGemPayment payment =
        holder->PayGems(price,
                        [holder, &name, missing]
                        {
                            // Regular collections are searched before hints. If the artefact is a
                            // head item, its collection is assembled once for each missing piece,
                            // three times for three; a member, or an artefact of no collection, is
                            // simply added.
                            CArtefactCollections& collections = holder->GetCollections();
                            CArtefactsCollection* collection =
                                CArtefactCollections::FindByArtefact(collections.GetRegular(), name);
                            if (collection == nullptr)
                                collection =
                                    CArtefactCollections::FindByArtefact(collections.GetHints(), name);
                            // Assembling yields the head item: a member is given as it is.
                            if (collection != nullptr && collection->GetHeadItem().GetName() == name)
                            {
                                for (int32_t i = 0; i < missing; ++i)
                                    collection->Assemble();
                            }
                            else
                                holder->AddArtefact(CGameArtefact(name, missing));
                        });
    if (!payment.paid)
    {
        // Too few gems lead to the bank window, and nothing is reported.
        if (m_OwningWindow != nullptr)
            OpenCenteredWindow<CCrystalsBankWindow>(*m_OwningWindow);
        return;
    }
    SendSpent(name.View(), payment.earned, payment.bought);
}

void CRequirementsWidget::PayFire()
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return;
    // Counted once, so the charge, the fire granted and the amount reported all agree.
    const int32_t missing = m_Price.GetMissingFire();
    const int32_t price = missing * Service<ICollectionsScreen>()->GetFireCost();
    const CGemPayment payment = holder->PayGems(price, [holder, missing] { holder->AddFire(missing); });
    if (!payment.paid)
    {
        if (m_OwningWindow != nullptr)
            OpenCenteredWindow<CCrystalsBankWindow>(*m_OwningWindow);
        return;
    }
    std::string place;
    bool known = true;
    // A chest has a fixed place; other owners are looked up by object name. If no cluster is found
    // only the lights event is left out, and the gems spent are still reported.
    if (m_OwnerKind == kChestWindow)
        place = "cluster_01";
    else
        known = Service<ICollectionsScreen>()->GetBuildingCluster(m_OwnerObjectName, place);
    if (known)
        Service<ICollectionsStatistics>()->SendLightsBuyEvent(missing, place, kFire.View());
    SendSpent(kFire.View(), payment.earned, payment.bought);
}

void CRequirementsWidget::SendSpent(std::string_view item, int32_t earned, int32_t bought)
{
    const std::shared_ptr<ICollectionsStatistics> statistics = Service<ICollectionsStatistics>();
    // The range test relies on the order of the owner kinds: those from kBlockerDialog to
    // kHouseWindow have to stay next to each other. The chest reports do not use the quest, so it
    // stays empty for them.
    const std::string quest = m_OwnerKind >= kBlockerDialog && m_OwnerKind <= kHouseWindow
                                  ? Service<IQuestManager>()->GetCurrentStoryQuestId()
                                  : std::string();
    switch (m_OwnerKind)
    {
    case kBlockerDialog:
        statistics->SendBlockerGemsSpent(quest, m_OwnerObjectName, item, earned, bought);
        break;
    case kGoalHouseWindow:
        statistics->SendGoalGemsSpent(quest, m_OwnerObjectName, item, earned, bought);
        break;
    case kHouseWindow:
        statistics->SendHouseGemsSpent(quest, m_OwnerObjectName, item, earned, bought);
        break;
    case kChestWindow:
        // A chest is counted twice, as an item purchase and under the "chests" category. Owner
        // kinds not listed report nothing.
        Service<IStatistics>()->SendItemGemsSpent(item, earned, bought);
        Service<IStatistics>()->SendGemsSpent("all", "chests", item, earned, bought);
        break;
    default:
        break;
    }
}

CRequirementsWidget* FindRequirementsWidget(const ob::gui::CBaseWidget& owner)
{
    // Gives null both when there is no such child and when the child is of another type, so
    // callers have to test the result.
    return dynamic_cast<CRequirementsWidget*>(FindChildWidget(owner, "requirements"));
}

} // namespace game
