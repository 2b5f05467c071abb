#pragma once
// game::CCollectionWidget: the panel of one artefact collection: its title, up to four members with
// their pictures and whether the player owns them, the head item with the number assembled, and the
// buttons to buy a member, buy every missing member and assemble, assemble, see a member's info or go
// to where it is found. Assembling plays "artefact_collect_hint" or "artefact_collect_final" in
// "assemble_clip" (the owner window takes no input meanwhile) and ends with a notice.
//
// The panel keeps the collection's name and finds it in the player's collections each time, so it
// never holds on to what the funds holder owns.

#include "Game/Economy/CArtefactsCollection.h"
#include "Game/Windows/Base/CWindow.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/CWidget.h"
#include "qe/actions/CAction.h"

#include <array>
#include <memory>
#include <string>

namespace game
{

class CCollectionWidget : public ob::gui::CWidget
{
public:
    static constexpr size_t kMaxMembers = 4;

    CCollectionWidget(const std::string& templateName, const CArtefactsCollection& collection,
                      CWindow* ownerWindow, bool inRound, bool purchaseFlag);
    ~CCollectionWidget() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void SetParent(ob::gui::CBaseWidget* parent) override;
    void Update() override;

    void Refresh();
    // Odd shows "panel1", even "panel2".
    void SetStripe(bool odd);
    void Highlight();
    // The player's collection shown; null when it is gone.
    CArtefactsCollection* GetCollection() const;
    bool IsHintCollection() const { return m_Hint; }
    // The member a sender acts on: the last character of its name, "1" the first; "0", anything
    // below it or past the members gives the first.
    size_t MemberIndex(const ob::gui::CBaseWidget& sender) const;

    void Assemble();
    void BuyMissing();
    void PayMissingAndAssemble();
    void BuyMember(size_t member);
    void PayMember(size_t member);
    void ShowMemberInfo(size_t member);
    void CloseForGoTo();
    void GoToMemberSource(size_t member);
    void PlayAssembly();
    void FinishAssembly();
    void DropHeadForQuest();

    bool IsAssembling() const { return m_Assembling; }
    ob::gui::CClipWidget* GetAssemblyClip() const { return m_AssemblyClip.get(); }

private:
    struct Slot
    {
        ob::gui::CBaseWidget* icon = nullptr;
        ob::gui::CBaseWidget* countLabel = nullptr;
        ob::gui::CBaseWidget* check = nullptr;
        ob::gui::CBaseWidget* magnifier = nullptr; // the button on PC, the icon on the phone profile
        ob::gui::CBaseWidget* buy = nullptr;
    };

    // The unit prices of every member the player holds none of, shown in a slot or not.
    int32_t MissingSum() const;
    static bool HasMissingMember(const CArtefactsCollection& collection);
    ob::gui::CBaseWidget* Part(const char* name) const;
    static void OnAssemblyDone(void* panel, qe::actions::CAction& action);

    std::string m_Name;
    bool m_Hint = false;
    bool m_InRound = false;
    bool m_PurchaseFlag = false;
    bool m_Phone = false;
    bool m_Assembling = false;
    CWindow* m_OwnerWindow = nullptr;
    std::array<Slot, kMaxMembers> m_Slots{};
    size_t m_MemberCount = 0;
    qe::actions::CActionRunner m_Actions;
    ob::misc::CRefPtr<ob::gui::CClipWidget> m_AssemblyClip;
    ob::misc::CRefPtr<ob::gui::CClipWidget> m_HighlightClip;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

} // namespace game
