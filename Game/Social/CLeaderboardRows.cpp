/*
 * Reads leaderboard rows from JSON and builds a list item for each in a container the caller
 * passes in. SetRows and ShowRows replace the stored rows, while AddPlayerRow appends one; both
 * ways go through AddRowWidget, which fills the item from a cached template and remembers the
 * player's, and end in AddGlow. Items already in the container are not removed here, so a caller
 * that wants a fresh list clears it first.
 */
#include "Game/Social/CLeaderboardRows.h"

#include "BoundedJson/BoundedJson.h"
#include "Game/Misc/Misc.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Widgets/CustomWidgets.h"

#include "engine/TextConv.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/TemplateValues.h"
#include "engine/res/CGuiFactory.h"

namespace game
{

namespace
{

// Members of another type read as empty and 0.
std::string ReadText(const Json::Value& object, const char* key)
{
    return bounded_json::Text(object, key).value_or(std::string());
}

int32_t ReadInt(const Json::Value& object, const char* key)
{
    return bounded_json::Int(object, key).value_or(0);
}

ob::WString DecimalText(int32_t value)
{
    return ob::Utf8ToWide(std::to_string(value));
}

} // namespace

// Rows keep the array's order, or for an object the order of its keys as text, where "10" comes
// before "2". The shown position is the row's own "position" and does not depend on that order.
std::vector<CLeaderboardRow> ReadLeaderboardRows(const Json::Value& users)
{
    std::vector<CLeaderboardRow> rows;
    std::vector<const Json::Value*> elements;
    if (users.isArray())
        for (Json::ArrayIndex i = 0; i < users.size(); ++i)
            elements.push_back(&users[i]);
    else if (users.isObject())
        for (const std::string& key : users.getMemberNames())
            elements.push_back(users.find(key.data(), key.data() + key.size()));
    for (const Json::Value* element : elements)
    {
        CLeaderboardRow row;
        row.guid = ReadText(*element, "guid");
        row.gcid = ReadText(*element, "gcid");
        row.fbid = ReadText(*element, "fbid");
        row.name = ob::Utf8ToWide(ReadText(*element, "name"));
        row.avatar = ReadText(*element, "avatar");
        row.score = ReadInt(*element, "score");
        row.position = ReadInt(*element, "position");
        if (!row.name.empty())
            rows.push_back(std::move(row));
    }
    return rows;
}

CLeaderboardRowList::CLeaderboardRowList(std::string templateDocument, std::string rowWidgetId,
                                         std::string glowClip)
    : m_TemplateDocument(std::move(templateDocument)), m_RowWidgetId(std::move(rowWidgetId)),
      m_GlowClip(std::move(glowClip))
{
}

CLeaderboardRowList::~CLeaderboardRowList() = default;

bool CLeaderboardRowList::FindTemplate()
{
    if (!m_TemplateSought)
    {
        // Set before the lookup, so a failure is also final: it is logged once, and later rows do
        // without the template instead of searching again.
        m_TemplateSought = true;
        ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
        const ob::core::CSettingsGroup* element = nullptr;
        const ob::core::CSettingsGroup* templates = nullptr;
        if (factory != nullptr &&
            factory->FindWidgetElement(ob::ShortString(m_TemplateDocument.c_str()),
                                       ob::ShortString(m_RowWidgetId.c_str()), element, templates) &&
            element != nullptr && element != &ob::core::CSettingsGroup::s_Empty)
        {
            // Cloned because the found element belongs to the GUI document, which may unload while
            // this list still makes rows.
            m_RowTemplate = ob::core::CSettingsGroup::MakeEmpty();
            element->Clone(*m_RowTemplate);
            // Made even when the document gives no templates, as AddRowWidget dereferences it
            // whenever m_RowTemplate is set.
            m_Templates = ob::core::CSettingsGroup::MakeEmpty();
            if (templates != nullptr)
                templates->Clone(*m_Templates);
        }
        else
            ob::diag::CLog::Instance().Write("CLeaderboardRows", 1, "No row widget '%s' in '%s'",
                                             m_RowWidgetId.c_str(), m_TemplateDocument.c_str());
    }
    return m_RowTemplate != nullptr;
}

void CLeaderboardRowList::SetRows(ob::gui::CBaseWidget& container, const Json::Value& users, uint8_t flag)
{
    m_Flag = flag;
    ShowRows(container, ReadLeaderboardRows(users));
}

void CLeaderboardRowList::ShowRows(ob::gui::CBaseWidget& container, std::vector<CLeaderboardRow> rows)
{
    // Has to be cleared before the rows are added: AddRowWidget marks a player's row only while
    // none is held, so an item of the previous list would keep the new one from being marked.
    m_PlayerRow.reset();
    m_Rows = std::move(rows);
    // Rows A, B, C become children in the order C, B, A. If the player's guid occurs twice, the
    // row nearer the end of the list is therefore the one marked.
    for (auto it = m_Rows.rbegin(); it != m_Rows.rend(); ++it)
        AddRowWidget(container, *it);
    // Comes after the loop because only then is it known which item, if any, is the player's.
    AddGlow();
}

void CLeaderboardRowList::AddPlayerRow(ob::gui::CBaseWidget& container, int32_t score)
{
    CLeaderboardRow row;
    // Without a guid the row is still shown, but AddRowWidget does not mark it as the player's.
    row.guid = m_Identity.guid ? m_Identity.guid() : std::string();
    row.name = m_Identity.name ? m_Identity.name() : ob::WString();
    if (row.name.empty())
        row.name = u"$2703";
    row.score = score;
    row.position = 1;
    m_Rows.push_back(row);
    // Passes the stored row and not the local copy, since AddRowWidget writes isPlayer into it and
    // GetRows() should show that.
    AddRowWidget(container, m_Rows.back());
    AddGlow();
}

// Builds one item, adds it to the container and, on the first guid match, records it as the
// player's. The row must be an element of m_Rows for the isPlayer mark to last. A missing or
// faulty template does not stop this: the item is added all the same.
void CLeaderboardRowList::AddRowWidget(ob::gui::CBaseWidget& container, CLeaderboardRow& row)
{
    const auto item = ob::misc::MakeRef<CAvatarScrollWidgetItem>();
    if (FindTemplate())
    {
        try
        {
            item->ReadTemplate(*m_RowTemplate, *m_Templates);
        }
        catch (const ob::gui::CTemplateValueError& error)
        {
            // The error ends here, so one bad value in the template costs a log line per row and
            // not the whole list.
            ob::diag::CLog::Instance().Write("CLeaderboardRows", 1, "Row widget '%s': %s",
                                             m_RowWidgetId.c_str(), error.what());
        }
    }
    // Only the shown text is shortened, "Alexandrina" to "Alexandri..."; the stored row keeps the
    // full name.
    SetPartText(*item, "name", TruncateWithEllipsis(row.name, kLeaderboardNameLength));
    item->SetAvatarSource(row.avatar, row.fbid);
    // The picture is loaded only when the row has both an avatar and an fbid and the template
    // offers a place for it. LoadAvatar takes no arguments, so the source is set before it.
    if (!row.avatar.empty() && !row.fbid.empty() &&
        item->FindChild(ob::ShortString("person_icon_container"), true))
        item->LoadAvatar();
    SetPartText(*item, "score", DecimalText(row.score));
    SetPartText(*item, "position", DecimalText(row.position));
    container.AddChild(item);
    const std::string player = m_Identity.guid ? m_Identity.guid() : std::string();
    // The empty check matters when the player has no guid: "" would otherwise equal the guid of a
    // row without one, and a stranger's row would be marked.
    if (!m_PlayerRow && !row.guid.empty() && row.guid == player)
    {
        m_PlayerRow = item;
        row.isPlayer = 1;
    }
}

// Does nothing without a marked row, without a clip name, or when the row's template has no glow
// container, so a row layout can leave the glow out.
void CLeaderboardRowList::AddGlow()
{
    if (!m_PlayerRow || m_GlowClip.empty())
        return;
    const ob::gui::WidgetPtr holder =
        m_PlayerRow->FindChild(ob::ShortString("current_player_glow_container"), true);
    if (!holder)
        return;
    const auto glow = ob::misc::MakeRef<ob::gui::CClipWidget>(ob::ShortString("glow"));
    glow->SetClip(ob::ShortString(m_GlowClip.c_str()));
    // The clip takes the container's size, so the glow fits whatever area the template sets aside
    // for it.
    const ob::misc::FloatVector size = holder->GetSize();
    glow->SetSize(size.x, size.y);
    holder->AddChild(glow);
    // The clip must have been set above before it can be played.
    glow->GetClip().Play(0);
}

} // namespace game
