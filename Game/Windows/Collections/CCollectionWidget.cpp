/*
 * Shows one collection with its members and head item, and turns presses on it into purchases,
 * assembly, info windows or jumps to a member's source. OnEvent hands each press to one step; a
 * purchase first asks through AskToPay, and its callback looks the collection up again before
 * paying. Ownership is not cached: Refresh redraws counts, prices and buttons from the funds
 * holder whenever its signal fires. A finished collection goes through PlayAssembly to
 * FinishAssembly and the notice. The shared m_Alive token lets callbacks, and code following a
 * call that may release the panel, find out that it is gone.
 */
#include "Game/Windows/Collections/CCollectionWidget.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/CHogHint.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/CollectionsStatistics.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Services/HogHintReports.h"
#include "Game/Services/HogWindowsStartup.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/RewardsMap.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/Statistics.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/CArtefactCollectionsWindow.h"
#include "Game/Windows/Collections/CArtefactInfoWindow.h"
#include "Game/Windows/Collections/CollectionParts.h"
#include "Game/Windows/Common/TimedActions.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "engine/WideFormat.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/misc/anim/CImageObject.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"

#include <algorithm>
#include <string_view>

namespace game
{
namespace
{

constexpr int32_t kNoticeTitle = 3569;
constexpr int32_t kHintAssembled = 2757;
constexpr int32_t kCollectionAssembled = 3570;
constexpr size_t kNoticeLimit = 256;

// The map's names whose collection purchase counts as an item purchase: the current chest's
// collections, as a single piece bought from them counts.
bool IsChestCollection(const CArtefactsCollection& collection)
{
    // With no current chest the optional is empty and the answer is false, so
    // PayMissingAndAssemble goes on to its plain collection report.
    const std::optional<EconomyChestView> chest = Service<IEconomyMap>()->GetCurrentChest();
    return chest && chest->collections.count(std::string(collection.GetName().View())) != 0;
}

// Template parts are numbered from one while slots count from zero: "artefact_icon_" with i = 0
// gives "artefact_icon_1". MemberIndex turns such a name back into the index.
std::string Numbered(const char* name, size_t i)
{
    return name + std::to_string(i + 1);
}

// Replaces only the alpha, so the widget keeps its tint. Null is accepted because parts a template
// may lack are passed here unchecked.
void SetAlpha(ob::gui::CBaseWidget* widget, uint8_t alpha)
{
    if (widget == nullptr)
        return;
    ob::misc::Color color = widget->GetColor();
    color.a = alpha;
    widget->SetColor(color);
}

// The object is looked up by name and left alone unless it is an image object, so a clip without a
// picture for some member still plays with the others filled in.
void SetClipImage(ob::misc::anim::CClip& clip, const std::string& object, const ob::ShortString& image)
{
    auto* picture = dynamic_cast<ob::misc::anim::CImageObject*>(clip.FindObject(object.c_str()));
    ob::res::CGraphicsFactory* factory = ob::res::CGraphicsFactory::Instance();
    if (picture != nullptr && factory != nullptr)
        picture->SetImage(factory->GetImage(image));
}

} // namespace

// The collection passed in supplies only the fixed content: titles, pictures and the number of
// slots. The reference is not kept; owned counts already come through m_Name in the Refresh below.
// m_Phone is settled once here and later decides how the magnifier is shown and what a press on a
// member does.
CCollectionWidget::CCollectionWidget(const std::string& templateName, const CArtefactsCollection& collection,
                                     CWindow* ownerWindow, bool inRound, bool purchaseFlag)
    : ob::gui::CWidget(ob::ShortString(), 0, 0), m_Name(collection.GetName().View()),
      m_Hint(collection.GetHeadItem().IsHintCollectionItem()), m_InRound(inRound),
      m_PurchaseFlag(purchaseFlag), m_Phone(!IsNotPhoneProfile()), m_OwnerWindow(ownerWindow)
{
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString(templateName.c_str()));
    // A template that cannot be applied is reported and construction goes on, which is why the
    // code below keeps testing parts for null.
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory == nullptr || !factory->ApplyTemplate(ob::ShortString(templateName.c_str()), this))
        ob::diag::ShowMessage(1, "game", "Widget template '%s' is missing or does not read",
                              templateName.c_str());

    SetPartText(*this, "collection_name", collection.GetTitle());
    const std::vector<CGameArtefact>& members = collection.GetMembers();
    if (members.size() > kMaxMembers)
        ob::diag::ShowMessage(1, "game", "Collection '%s' has %zu members: the panel shows the first %zu",
                              m_Name.c_str(), members.size(), kMaxMembers);
    // The clamp keeps every later loop over m_Slots in range. With six members, four get a slot;
    // the fifth and sixth are still counted by MissingSum and HasMissingMember.
    m_MemberCount = std::min(members.size(), kMaxMembers);
    for (size_t i = 0; i < m_MemberCount; ++i)
    {
        // The parts are looked up once and kept as raw pointers to the panel's own children, so
        // Refresh need not search by name. An entry stays null when the template has no such part.
        // The two kinds of magnifier share one field, as a panel uses only one of them.
        Slot& slot = m_Slots[i];
        slot.icon = Part(Numbered("artefact_icon_", i).c_str());
        slot.countLabel = Part(Numbered("count_text_", i).c_str());
        slot.check = Part(Numbered("check_image_", i).c_str());
        slot.magnifier = Part(Numbered(m_Phone ? "icon_magnifer_" : "button_magnifer_", i).c_str());
        slot.buy = Part(Numbered("button_artefact_buy_", i).c_str());
        SetPartImage(*this, Numbered("artefact_icon_", i).c_str(), members[i].GetImage());
        SetPartText(*this, Numbered("artefact_name_", i).c_str(), members[i].GetTitle());
    }
    // A slot without a member shows nothing: no empty picture, no price to pay.
    for (size_t i = m_MemberCount; i < kMaxMembers; ++i)
        SetWidgetShownAndEnabled(Part(Numbered("artefact_", i).c_str()), false);
    const CGameArtefact& head = collection.GetHeadItem();
    if (Part("super_descr") != nullptr)
        SetPartText(*this, "super_descr", head.GetDescription());
    if (Part("subtitle") != nullptr)
        FitLabelBoxToText(*this, "subtitle");
    SetPartImage(*this, "super_icon", head.GetImage());
    // Filled once by hand, since the signal connected next reports only later changes. That
    // connection is made under this as its key, and the destructor takes it away by the same key.
    Refresh();
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Connect(this, [this] { Refresh(); });
}

CCollectionWidget::~CCollectionWidget()
{
    // The token goes first, so weak copies held by waiting callbacks expire before the rest is
    // torn down. The funds signal captures this and can outlive the panel, so without the
    // disconnection the next change of funds would call Refresh on a destroyed object.
    m_Alive.reset();
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Disconnect(this);
}

ob::gui::CBaseWidget* CCollectionWidget::Part(const char* name) const
{
    return FindChildWidget(*this, name);
}

CArtefactsCollection* CCollectionWidget::GetCollection() const
{
    // The result belongs to the funds holder, so each step asks for it again instead of storing
    // it. Callers take null as nothing to do.
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return nullptr;
    return holder->GetCollections().FindByName(ob::ShortString(m_Name.c_str()));
}

bool CCollectionWidget::HasMissingMember(const CArtefactsCollection& collection)
{
    // A collection without members has nothing missing, since any_of over an empty range is false,
    // and therefore counts as complete.
    const std::vector<CGameArtefact>& members = collection.GetMembers();
    return std::any_of(members.begin(), members.end(), [](const CGameArtefact& m) { return m.GetCount() < 1; });
}

int32_t CCollectionWidget::MissingSum() const
{
    // Prices 10, 20 and 30 with counts 1, 0 and 0 give 50. The sum is zero when the collection is
    // gone.
    const CArtefactsCollection* collection = GetCollection();
    int32_t sum = 0;
    // Every member, shown or not: assembling supplies each missing one, so each is paid for.
    if (collection != nullptr)
        for (const CGameArtefact& member : collection->GetMembers())
            if (member.GetCount() == 0)
                sum += member.GetPrice();
    return sum;
}

size_t CCollectionWidget::MemberIndex(const ob::gui::CBaseWidget& sender) const
{
    // "button_artefact_buy_3" ends in '3' and gives index 2, or 0 if only two members are shown. A
    // name with no digit, such as "buy_button_red", lands far past the count and also gives 0.
    // Only one character is read, so the numbering has to stay within single digits.
    const std::string_view name = sender.GetName().View();
    if (name.empty() || name.back() <= '0')
        return 0;
    const size_t index = static_cast<size_t>(name.back() - '1');
    return index < m_MemberCount ? index : 0;
}

void CCollectionWidget::Refresh()
{
    // Everything is worked out again from the current counts, so this may be called at any moment
    // and repeatedly. When the collection is gone the panel keeps what it last showed.
    const CArtefactsCollection* collection = GetCollection();
    if (collection == nullptr)
        return;
    const std::shared_ptr<ICollectionsScreen> screen = Service<ICollectionsScreen>();
    bool missing = false;
    for (size_t i = 0; i < m_MemberCount; ++i)
    {
        // The index relies on the collection having at least as many members as when the panel was
        // built.
        const CGameArtefact& member = collection->GetMembers()[i];
        const Slot& slot = m_Slots[i];
        const int32_t count = member.GetCount();
        collections::SetLabel(slot.countLabel, ToWStringInt(count) + u"/1");
        // A member not yet owned is dimmed to 100 of 255, not hidden, so the player still sees
        // what to look for.
        SetAlpha(slot.icon, count != 0 ? 255 : 100);
        if (count >= 1)
        {
            // The phone's magnifier is a picture, so hiding it is enough; on PC it is a button and
            // must stop taking presses as well.
            if (m_Phone)
                SetWidgetHidden(slot.magnifier, true);
            else
                SetWidgetShownAndEnabled(slot.magnifier, false);
            SetWidgetShownAndEnabled(slot.buy, false);
            SetWidgetHidden(slot.check, false);
            continue;
        }
        missing = true;
        SetWidgetHidden(slot.check, true);
        SetWidgetShownAndEnabled(slot.buy, true);
        if (slot.buy != nullptr)
        {
            // Searched from the slot's button because the name "price_label" recurs across the
            // panel. The button is laid out again as the new price may be wider or narrower than
            // the old one.
            SetPartText(*slot.buy, "price_label", ToWStringInt(member.GetPrice()));
            LayOut(*slot.buy);
        }
        // Without a source the phone's icon disappears, while the PC button stays visible but
        // disabled. OnEvent later reads the phone icon's hidden flag to choose between going to
        // the source and showing info.
        const bool source = screen->HasArtefactSource(std::string(member.GetName().View()));
        if (m_Phone)
            SetWidgetHidden(slot.magnifier, !source);
        else
        {
            SetWidgetHidden(slot.magnifier, false);
            SetWidgetDisabled(slot.magnifier, !source);
        }
    }

    // A member beyond the slots still has to be there before the free assembly is offered.
    if (HasMissingMember(*collection))
        missing = true;

    const int32_t headCount = collection->GetHeadItem().GetCount();
    // The head's picture is dimmed only on panels that have "superartefact_button"; on others its
    // alpha is left as it is.
    if (Part("superartefact_button") != nullptr)
        SetAlpha(Part("super_icon"), headCount != 0 ? 255 : 100);
    // The counter appears from the first assembled head on, so a zero is not shown and its label
    // need not be updated.
    SetWidgetHidden(Part("super_count"), headCount < 1);
    SetWidgetHidden(Part("super_count_text"), headCount < 1);
    if (headCount >= 1)
        collections::SetLabel(Part("super_count_text"), ToWStringInt(headCount));

    // Exactly one of the two buttons is usable: red while something is missing, green once all
    // members are held. Assemble tests the same condition again.
    SetWidgetShownAndEnabled(Part("buy_button_red"), missing);
    SetWidgetShownAndEnabled(Part("buy_button_green"), !missing);
    if (missing)
    {
        // The red button's own label, else the first "price_label" of the panel.
        ob::gui::CBaseWidget* red = Part("buy_button_red");
        ob::gui::CBaseWidget* label = red != nullptr ? FindChildWidget(*red, "price_label") : nullptr;
        collections::SetLabel(label != nullptr ? label : Part("price_label"), ToWStringInt(MissingSum()));
    }
}

void CCollectionWidget::SetStripe(bool odd)
{
    // Only direct children are examined, so a widget of the same name deeper in the panel is not
    // affected.
    for (const ob::gui::WidgetPtr& child : GetChildren())
    {
        if (child->GetName().View() == "panel1")
            SetWidgetHidden(child.get(), !odd);
        else if (child->GetName().View() == "panel2")
            SetWidgetHidden(child.get(), odd);
    }
}

void CCollectionWidget::Highlight()
{
    // The clip widget is made on the first call and reused afterwards. If the template has no
    // "glow_clip" there is nowhere to put it and the call does nothing.
    if (!m_HighlightClip)
    {
        ob::gui::CBaseWidget* holder = Part("glow_clip");
        if (holder == nullptr)
            return;
        m_HighlightClip = ob::misc::MakeRef<ob::gui::CClipWidget>(ob::ShortString("highlight"));
        holder->AddChild(m_HighlightClip);
        m_HighlightClip->SetClip(ob::ShortString("glow_artefct_2"));
    }
    m_HighlightClip->ClearFlags(ob::gui::kWidgetHidden);
    // Whatever is still running is stopped first, so a second call during the glow starts it
    // afresh.
    m_HighlightClip->GetClip().StopAll();
    m_HighlightClip->GetClip().Play(0);
}

void CCollectionWidget::SetParent(ob::gui::CBaseWidget* parent)
{
    // The base class records the new parent first, so the layout that follows already sees it.
    CWidget::SetParent(parent);
    LayOut(*this);
}

void CCollectionWidget::Update()
{
    // The clip queued by PlayAssembly advances here. A panel that is not updated would stay in its
    // assembling state with the owner window disabled.
    m_Actions.Update();
    CWidget::Update();
}

void CCollectionWidget::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    // The parent's handling may close the window and release this panel.
    const ob::misc::CRefPtr<CCollectionWidget> keep(this);
    const std::weak_ptr<int> alive = m_Alive;
    if (GetParent() != nullptr)
        GetParent()->OnEvent(name, sender);
    // The panel itself sends names such as "buy_button_green" upwards with a null sender. Asking
    // for both "pressed" and a sender keeps such notifications from being acted on as presses.
    if (alive.expired() || sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view pressed = sender->GetName().View();
    const CArtefactsCollection* collection = GetCollection();
    if (collection == nullptr)
        return;
    // Worked out before the kind of button is known; for buttons that belong to no member it gives
    // 0 and goes unused.
    const size_t member = MemberIndex(*sender);
    // Whole names are tested first, then the numbered ones by substring, and whatever remains
    // counts as a press on a member. "upgrade_hint" has an empty branch so that it does not end up
    // in that last case; the parent has already been told of it.
    if (pressed == "buy_button_green")
        Assemble();
    else if (pressed == "buy_button_red")
        BuyMissing();
    else if (pressed == "superartefact_button")
    {
        if (m_OwnerWindow != nullptr)
        {
            const CGameArtefact& head = collection->GetHeadItem();
            ShowInfoWindow(*m_OwnerWindow, head.GetTitle(), head.GetImage(), head.GetDescription());
        }
    }
    else if (pressed == "upgrade_hint")
    {
    }
    else if (pressed.find("button_magnifer_") != std::string_view::npos)
    {
        CloseForGoTo();
        GoToMemberSource(member);
    }
    else if (pressed.find("button_artefact_buy_") != std::string_view::npos)
        BuyMember(member);
    else if (!m_Phone)
        ShowMemberInfo(member);
    else
    {
        // On the phone profile the member itself serves as the magnifier button. A visible icon
        // means Refresh found a source, so the press goes there; with no visible icon, or while a
        // round is open, the info window is shown instead.
        const ob::gui::CBaseWidget* icon = m_Slots[member].magnifier;
        if (icon == nullptr || icon->HasFlags(ob::gui::kWidgetHidden) ||
            Service<ICollectionsScreen>()->IsHogRoundOpen())
            ShowMemberInfo(member);
        else
        {
            CloseForGoTo();
            GoToMemberSource(member);
        }
    }
}

void CCollectionWidget::Assemble()
{
    CArtefactsCollection* collection = GetCollection();
    CFundsHolder* holder = CFundsHolder::Instance();
    if (collection == nullptr || holder == nullptr)
        return;
    // The green button is for a complete collection only; a missing member is bought through red.
    if (HasMissingMember(*collection))
    {
        // The counts may have changed since the button was drawn, so it is redrawn and red takes
        // its place.
        Refresh();
        return;
    }
    collection->Assemble();
    // The panel listens to this signal too, so its own Refresh is triggered from here, after the
    // counts have changed and before the layout.
    holder->GetFundsChanged().Emit();
    LayOut(*this);
    // The parent may release the panel while handling the event, so the token is copied beforehand
    // and no member is touched once it has expired.
    const std::weak_ptr<int> alive = m_Alive;
    if (GetParent() != nullptr)
        GetParent()->OnEvent("buy_button_green", nullptr);
    if (alive.expired())
        return;
    PlayAssembly();
    DropHeadForQuest();
}

void CCollectionWidget::BuyMissing()
{
    const std::weak_ptr<int> alive = m_Alive;
    // The payment runs in the callback, which holds a bare this; the token goes along to tell
    // whether the panel still exists. With no owner window there is nowhere to ask, so nothing is
    // bought.
    if (m_OwnerWindow != nullptr)
        collections::AskToPay(*m_OwnerWindow, MissingSum(), m_Alive, [this] { PayMissingAndAssemble(); });
    // Tells the parent of the press, not of a completed purchase: it is sent whatever the player
    // answers.
    if (!alive.expired() && GetParent() != nullptr)
        GetParent()->OnEvent("buy_button_red", nullptr);
}

void CCollectionWidget::PayMissingAndAssemble()
{
    CArtefactsCollection* collection = GetCollection();
    CFundsHolder* holder = CFundsHolder::Instance();
    if (collection == nullptr || holder == nullptr)
        return;
    // Taken again now: the funds may have changed while the confirmation was open.
    const CGemPayment payment = holder->PayGems(MissingSum(), [collection] { collection->Assemble(); });
    if (!payment.paid)
    {
        // An unpaid purchase leads to the bank window and ends here, with no report, drop or clip.
        if (m_OwnerWindow != nullptr)
            OpenCenteredWindow<CCrystalsBankWindow>(*m_OwnerWindow);
        return;
    }
    const std::string_view head = collection->GetHeadItem().GetName().View();
    const std::string quest = Service<IQuestManager>()->GetCurrentStoryQuestId();
    const std::shared_ptr<IStatistics> statistics = Service<IStatistics>();
    const std::shared_ptr<CHintSuperArtefact> hint =
        m_Hint ? holder->GetCollections().GetHintItem(m_Name) : nullptr;
    // A hint item that is not found counts as not upgraded.
    const bool upgraded = hint != nullptr && hint->GetUpgradeLevel() > 0;
    // The first matching case decides the report, so a hint bought on the event screen is not also
    // counted as an upgrade. One case sends two: a hint bought elsewhere with m_PurchaseFlag set
    // goes out as decor and as a hint upgrade.
    if (m_Hint && Service<ICollectionsScreen>()->IsEventScreenOpen())
        Service<ICollectionsStatistics>()->SendEventHintGemsSpent(upgraded, head, payment.earned,
                                                                  payment.bought);
    else if (m_Hint)
    {
        // The panel's own categories, not the economy's "hint_artifacts" of an artefact bought alone.
        if (m_PurchaseFlag)
            statistics->SendDecorGemsSpent(head, "artefacts", payment.earned, payment.bought);
        Service<ICollectionsStatistics>()->SendHintUpgradeGemsSpent(upgraded, head, payment.earned,
                                                                    payment.bought);
    }
    else if (collection->IsUpgrade())
        statistics->SendArtefactUpgradeGemsSpent(quest, head, payment.earned, payment.bought);
    else if (IsChestCollection(*collection))
        statistics->SendItemGemsSpent(head, payment.earned, payment.bought);
    else
        Service<ICollectionsStatistics>()->SendCollectionGemsSpent(head, payment.earned, payment.bought);
    if (m_InRound && m_Hint)
    {
        // Counted under the round's difficulty; the head stays with the round's hints, nothing drops.
        if (const std::optional<HogRoundFacts> round = Service<IHogWindowsStartup>()->GetOpenRound();
            round && hint != nullptr)
            Service<IHogHintReports>()->SendLightsHintBought(round->difficulty, round->searchMode,
                                                             round->hogId, hint->GetHintKind());
    }
    else
        DropHeadForQuest();
    PlayAssembly();
}

void CCollectionWidget::BuyMember(size_t member)
{
    const CArtefactsCollection* collection = GetCollection();
    if (collection == nullptr || member >= m_MemberCount || m_OwnerWindow == nullptr)
        return;
    // The price is the one in force when the question is asked. The callback keeps the index, not
    // a reference, so PayMember reads the member afresh.
    collections::AskToPay(*m_OwnerWindow, collection->GetMembers()[member].GetPrice(), m_Alive,
                          [this, member] { PayMember(member); });
}

void CCollectionWidget::PayMember(size_t member)
{
    const CArtefactsCollection* collection = GetCollection();
    if (collection == nullptr || member >= m_MemberCount)
        return;
    // Taken as a copy, so the piece handed on does not change when the purchase alters the
    // collection.
    const CGameArtefact piece = collection->GetMembers()[member];
    // An empty opener means the piece was not bought. Otherwise it is called last, so the panel
    // already shows the new count when the notice opens.
    const InfoWindowOpener notice = BuyArtefact(piece, m_OwnerWindow, m_PurchaseFlag);
    if (!notice)
    {
        if (m_OwnerWindow != nullptr)
            OpenCenteredWindow<CCrystalsBankWindow>(*m_OwnerWindow);
        return;
    }
    Refresh();
    notice();
}

void CCollectionWidget::ShowMemberInfo(size_t member)
{
    const CArtefactsCollection* collection = GetCollection();
    if (collection == nullptr || member >= m_MemberCount || m_OwnerWindow == nullptr)
        return;
    CArtefactInfoWindow* info = OpenCenteredWindow<CArtefactInfoWindow>(
        *m_OwnerWindow, std::string(collection->GetMembers()[member].GetName().View()), m_InRound,
        m_PurchaseFlag);
    // Connected with no key, so nothing disconnects it when the panel goes; the weak token makes
    // the handler harmless then. Counts are redrawn on any result, as the member may have been
    // bought in that window, while 1 also clears the way for a jump.
    info->closed.Connect(nullptr,
                         [this, alive = std::weak_ptr<int>(m_Alive)](int result)
                         {
                             if (alive.expired())
                                 return;
                             Refresh();
                             if (result == 1)
                                 CloseForGoTo();
                         });
}

void CCollectionWidget::CloseForGoTo()
{
    const std::shared_ptr<ICollectionsScreen> screen = Service<ICollectionsScreen>();
    // An open event screen is closed and nothing more is done. Otherwise only a collections window
    // is prepared: its next window is cleared and its owner's dark layer fades. Other owner
    // windows are left alone.
    if (screen->IsEventScreenOpen())
    {
        screen->CloseEventScreen();
        return;
    }
    if (auto* window = dynamic_cast<CArtefactCollectionsWindow*>(m_OwnerWindow))
    {
        window->SetNextWindow(nullptr);
        if (CWindow* owner = AsGameWindow(window->GetOwner()))
            owner->FadeDarkLayerOut(10);
    }
}

void CCollectionWidget::GoToMemberSource(size_t member)
{
    const CArtefactsCollection* collection = GetCollection();
    if (collection == nullptr || member >= m_MemberCount)
        return;
    const std::shared_ptr<ICollectionsScreen> screen = Service<ICollectionsScreen>();
    // With the event screen open the jump starts from the map window; otherwise from the owner
    // window, which may be null.
    ob::gui::CWindow* from = screen->IsEventScreenOpen() ? screen->GetMapWindow() : m_OwnerWindow;
    screen->GoToArtefactSourceAfterClose(std::string(collection->GetMembers()[member].GetName().View()),
                                         from);
}

void CCollectionWidget::PlayAssembly()
{
    const CArtefactsCollection* collection = GetCollection();
    if (collection == nullptr)
        return;
    // The owner is locked so that no press arrives during the clip. From here each path has to end
    // in FinishAssembly, which unlocks it; a new early return below would leave the window
    // disabled.
    if (m_OwnerWindow != nullptr)
        m_OwnerWindow->SetFlags(ob::gui::kWidgetDisabled);
    m_Assembling = true;
    const ob::ShortString clip =
        AddPhoneSuffix(ob::ShortString(m_Hint ? "artefact_collect_hint" : "artefact_collect_final"), m_Phone);
    if (!m_AssemblyClip)
    {
        // Made on the first assembly and kept for later ones. The holder takes on the clip's size,
        // as its own need not match.
        if (ob::gui::CBaseWidget* holder = Part("assemble_clip"))
        {
            m_AssemblyClip = ob::misc::MakeRef<ob::gui::CClipWidget>(ob::ShortString("assembly"));
            holder->AddChild(m_AssemblyClip);
            m_AssemblyClip->SetClip(clip);
            const ob::misc::FloatVector size = m_AssemblyClip->GetSize();
            holder->SetSize(size.x, size.y);
        }
    }
    if (!m_AssemblyClip)
    {
        // A template without "assemble_clip" skips the animation, yet the window is unlocked and
        // the notice shown.
        FinishAssembly();
        return;
    }
    // The pictures are set on each run, matching member 0 with "collect_consist_1", and only for
    // members that have a slot.
    for (size_t i = 0; i < m_MemberCount; ++i)
        SetClipImage(m_AssemblyClip->GetClip(), Numbered("collect_consist_", i),
                     collection->GetMembers()[i].GetImage());
    SetClipImage(m_AssemblyClip->GetClip(), "collect_final_object", collection->GetHeadItem().GetImage());
    SetWidgetHidden(Part("super_icon"), true);
    // The queue is a member of the panel, which passes itself as the untyped pointer that
    // OnAssemblyDone casts back.
    m_Actions.Enqueue(new CPlayClipWidgetAction(m_AssemblyClip), &CCollectionWidget::OnAssemblyDone, this,
                      true);
}

void CCollectionWidget::OnAssemblyDone(void* panel, qe::actions::CAction&)
{
    static_cast<CCollectionWidget*>(panel)->FinishAssembly();
}

void CCollectionWidget::FinishAssembly()
{
    // The lock and the hidden head picture are undone before the collection is looked up, so a
    // collection that has vanished cannot leave the window disabled.
    m_Assembling = false;
    if (m_OwnerWindow != nullptr)
        m_OwnerWindow->ClearFlags(ob::gui::kWidgetDisabled);
    SetWidgetHidden(Part("super_icon"), false);
    const CArtefactsCollection* collection = GetCollection();
    if (collection == nullptr)
        return;
    const CGameArtefact& head = collection->GetHeadItem();
    ob::WString text;
    if (m_Hint)
    {
        // The holder needs no test here: GetCollection has just returned a collection, which it
        // can only do with a holder. A missing hint item gives level -1.
        const auto hint = CFundsHolder::Instance()->GetCollections().GetHintItem(m_Name);
        const int level = hint != nullptr ? hint->GetUpgradeLevel() : -1;
        // A hint's levels are named by the search modes' titles.
        const ob::WString levelName = GetSearchModeTitle(level);
        const ob::WString format = LocalizedText(kHintAssembled);
        text = ob::FormatPlaceholders(kNoticeLimit, format.c_str(), head.GetTitle(), levelName);
    }
    else
    {
        const ob::WString format = LocalizedText(kCollectionAssembled);
        text = ob::FormatPlaceholders(kNoticeLimit, format.c_str(), head.GetTitle());
    }
    // Hidden, not removed, so the next assembly can reuse the widget.
    if (m_AssemblyClip)
        m_AssemblyClip->SetFlags(ob::gui::kWidgetHidden);
    if (m_OwnerWindow != nullptr)
        ShowInfoWindow(*m_OwnerWindow, kNoticeTitle, head.GetImage(), text);
}

void CCollectionWidget::DropHeadForQuest()
{
    const CArtefactsCollection* collection = GetCollection();
    if (collection == nullptr)
        return;
    const CGameArtefact& head = collection->GetHeadItem();
    // The head drops only when a quest widget spends it; otherwise the assembly brings no drop.
    if (!Service<IRewardsMap>()->FindQuestWidgetSpendingArtefact(head.GetName().View()))
        return;
    // The drop carries a single piece, however many heads the player holds.
    CGameArtefact piece(head.GetName(), 1);
    CFund fund;
    fund.m_Artefacts.push_back(piece);
    if (CDropManager* manager = CDropEntry(piece).GetManager())
        manager->DropFundAtScreenCentre(fund);
}

} // namespace game
