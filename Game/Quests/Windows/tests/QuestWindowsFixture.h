/*
 * Turns short XML texts into loaded quests and opens windows on them. QuestXml and Cluster build
 * the text, Document parses it and Load hands it to the quest manager, from which Quest finds a
 * quest again by id. The managers, skip costs and quest givers are shared by the whole process, so
 * SetUp fills them afresh and TearDown empties them. Rows and Removed read an open window without
 * changing it.
 */
#pragma once
// The quest windows' world: the collection windows' fixture (frames by hand, a funds holder over
// this folder's descriptions, the economy's recorders, the bank and store stand-ins) on the sample
// content's templates, a fresh trigger and quest manager with quests built from XML texts, and the
// sample's quest givers.

#include "Game/Windows/Collections/tests/CollectionsFixture.h"

#include "Game/Quests/CCompositeQuest.h"
#include "Game/Quests/CQuest.h"
#include "Game/Quests/CQuestManager.h"
#include "Game/Quests/Windows/CQuestCompleteWindow.h"
#include "Game/Quests/Windows/CQuestWindow.h"
#include "Game/Quests/Windows/CQuestsListWidget.h"
#include "Game/Services/MapQuestsList.h"
#include "Game/State/Classes/CQuestsListState.h"
#include "Game/Triggers/CTriggerManager.h"
#include "Game/Triggers/SkipCosts.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "Game/Windows/Widgets/CWidgetSlider.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "testing/PressWidget.h"
#include "testing/QuestWindowsGuidance.h"

#include <string>
#include <vector>

namespace questwin_test
{

using collections_test::CollectionsTest;

// Returns a group with the root element of the text as its child. A text that does not parse fails
// the expectation, but the group is still returned.
inline boost::shared_ptr<ob::core::CSettingsGroup> Document(const std::string& xml)
{
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + xml;
    EXPECT_TRUE(document->ReadXml(text.data(), text.size())) << xml;
    return document;
}

// A quest element with its complete conditions; more goes inside (rewards, children).
inline std::string QuestXml(const std::string& id, const std::string& complete, const std::string& more = {},
                            const char* tag = "quest", const std::string& unlock = {})
{
    // The id also makes the texts: "q_a" gets the name "q_a name" and the description "q_a text".
    // Two different givers let a test see which one a window uses. The parts are joined without
    // escaping, so they have to be valid XML already.
    return std::string("<") + tag + " id=\"" + id + "\" name=\"" + id + " name\" descr=\"" + id +
           " text\"><giver id=\"old_tom_sad\" end_giver=\"old_tom_happy\"/><unlock_conditions>" + unlock +
           "</unlock_conditions><complete_conditions>" + complete + "</complete_conditions>" + more + "</" +
           tag + ">";
}

inline std::string Cluster(const std::string& id, const std::string& extra = {})
{
    return "<c type=\"open_cluster\" id=\"" + id + "\" " + extra + "/>";
}

class QuestWindowsTest : public CollectionsTest
{
protected:
    // The sample's own templates are used, from the packages that SetUp registers.
    bool PacksTemplates() const override { return false; }

    // A player's press: the sample's buttons take their size from their pictures, which m_Images
    // gives them.
    static void Press(ob::gui::CBaseWidget& root, const char* name)
    {
        ob::gui::CBaseWidget* widget = Part(root, name);
        // ASSERT leaves just this function; the calling test goes on after the failure.
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
    }

    void SetUp() override
    {
        // The base comes first, since the packages and widget types are added to what it sets up.
        // The types have to be registered before a template that names them is read.
        CollectionsTest::SetUp();
        RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
        ob::gui::CWidgetTypeFactory& registry = ob::gui::WidgetTypeRegistry::Instance();
        registry.Register(
            ob::ShortString("widget"),
            ob::gui::WidgetCreator([] { return new ob::gui::CWidget(ob::ShortString(), 0, 0); }));
        registry.Register(ob::ShortString("list_box_widget"),
                          ob::gui::WidgetCreator([] { return new game::CListBoxWidget(); }));
        registry.Register(ob::ShortString("scrolled_list"),
                          ob::gui::WidgetCreator([] { return new game::CScrolledList(); }));
        // Both managers are single instances that outlive a test, so leftovers of an earlier one
        // are dropped here.
        game::CTriggerManager::Instance().Clear();
        game::CQuestManager::Instance().Clear();
        // Prices the tests count on: 3 gems for a cluster, 1 for a piece of wood. Conditions not
        // listed here, such as use_hint, get no price from this table.
        game::CSkipCosts::Set(game::CSkipCosts::Read(
            *Document("<skip_costs><skip type=\"open_cluster\" price=\"3\"/><skip id=\"wood\" price=\"1\"/>"
                      "</skip_costs>")));
        game::CQuest::SetQuestGivers(game::CQuest::ReadQuestGivers(
            *Document("<quest_givers><giver id=\"old_tom_happy\" name=\"Tom\"/><giver id=\"old_tom_sad\" "
                      "name=\"Sad Tom\"/></quest_givers>")));
    }
    void TearDown() override
    {
        // Windows and widgets go before the quests they refer to, and the base's own set-up goes
        // last.
        m_Parent->CloseModalChild();
        m_Parent->DetachAllChildren();
        game::CQuestManager::Instance().Clear();
        game::CTriggerManager::Instance().Clear();
        game::CSkipCosts::Reset();
        game::CQuest::SetQuestGivers({});
        CollectionsTest::TearDown();
    }

    void Load(const std::string& body)
    {
        // Several quest elements can be joined in one body, as the root element is added here.
        game::CQuestManager::Instance().LoadQuests(*Document("<quests>" + body + "</quests>"), m_Quests);
    }
    static game::CQuestManager& Manager() { return game::CQuestManager::Instance(); }
    static game::CQuest& Quest(const char* id)
    {
        // The id has to be that of a loaded quest, because the result is dereferenced after the
        // check.
        game::CQuest* quest = Manager().FindQuest(id);
        EXPECT_NE(quest, nullptr) << id;
        return *quest;
    }

    // The quest window over the parent, shown.
    game::CQuestWindow& OpenQuestWindow(const char* id)
    {
        // The local reference ends with this function; afterwards the parent holds the window, so
        // the returned reference is good until the window is closed.
        const auto window = ob::misc::MakeRef<game::CQuestWindow>(Quest(id));
        m_Parent->ShowModal(window);
        return *window;
    }
    static std::vector<game::CQuestConditionWidget*> Rows(const ob::gui::CBaseWidget& window)
    {
        // Stays empty when the window has no conditions_list. The pointers do not own the rows and
        // have to be fetched again after a rebuild or a close.
        std::vector<game::CQuestConditionWidget*> rows;
        if (auto* list =
                dynamic_cast<game::CListBoxWidget*>(game::FindChildWidget(window, "conditions_list")))
            for (const ob::gui::WidgetPtr& item : list->GetItems())
                if (auto* row = dynamic_cast<game::CQuestConditionWidget*>(item.get()))
                    rows.push_back(row);
        return rows;
    }
    static bool Removed(const ob::gui::CBaseWidget& root, const char* name)
    {
        // A removed widget may stay in the tree until a later frame, so one marked for removal
        // counts as gone. A name that was never there gives true as well.
        const ob::gui::CBaseWidget* widget = game::FindChildWidget(root, name);
        return widget == nullptr || widget->HasFlags(ob::gui::kWidgetPendingRemoval);
    }

    // The pictures of the packages load, so that buttons and picture boxes take the sizes a player
    // sees.
    ob::res::CGraphicsFactory m_Images;
    // Handed to the manager by Load; as a member it outlives the clearing in TearDown.
    game::CQuestsListState m_Quests{nullptr, ob::ShortString("quests_state")};
};

} // namespace questwin_test
