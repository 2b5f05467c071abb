#pragma once
// The leaderboard rows of a "users" reply: one avatar list item per named row, added from the last
// row to the first, the first with the player's guid marked as the player's and given a glow clip.
// The row template is copied out of its GUI document on first use, so rows can still be made after
// that document unloads. Main thread only.

#include "Game/Social/CAllianceClient.h"

#include "engine/WChar.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CBaseWidget.h"

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

namespace game
{

class CAvatarScrollWidgetItem;

struct CLeaderboardRow
{
    std::string guid;
    std::string gcid;
    std::string fbid;
    int32_t position = 0;
    ob::WString name;
    std::string avatar;
    int32_t score = 0;
    int32_t isPlayer = 0;
};

// The rows of "users" (an array, or an object whose values are rows; anything else gives none).
// Texts that are not JSON texts read as empty, numbers that are not 32-bit integers as 0; rows
// without a name are dropped.
std::vector<CLeaderboardRow> ReadLeaderboardRows(const Json::Value& users);

// Row names show this many characters, a longer name followed by "...".
inline constexpr size_t kLeaderboardNameLength = 9;

class CLeaderboardRowList
{
public:
    // The GUI document whose "widget" of id rowWidgetId is the row, and the clip behind the player's.
    CLeaderboardRowList(std::string templateDocument, std::string rowWidgetId, std::string glowClip);
    ~CLeaderboardRowList();

    void SetIdentity(PlayerIdentity identity) { m_Identity = std::move(identity); }

    void SetRows(ob::gui::CBaseWidget& container, const Json::Value& users, uint8_t flag);
    // The same with rows already read.
    void ShowRows(ob::gui::CBaseWidget& container, std::vector<CLeaderboardRow> rows);
    // Offline: the player's own row with the score at position 1 (the name "$2703" when the player
    // has none).
    void AddPlayerRow(ob::gui::CBaseWidget& container, int32_t score);

    const std::vector<CLeaderboardRow>& GetRows() const { return m_Rows; }
    CAvatarScrollWidgetItem* GetPlayerRowWidget() const { return m_PlayerRow.get(); }

private:
    bool FindTemplate();
    void AddRowWidget(ob::gui::CBaseWidget& container, CLeaderboardRow& row);
    void AddGlow();

    std::string m_TemplateDocument;
    std::string m_RowWidgetId;
    std::string m_GlowClip;
    std::vector<CLeaderboardRow> m_Rows;
    uint8_t m_Flag = 0; // given by the caller, kept for it
    ob::misc::CRefPtr<CAvatarScrollWidgetItem> m_PlayerRow;
    // The row template and its document's templates, copied once.
    ob::core::SettingsGroupPtr m_RowTemplate;
    ob::core::SettingsGroupPtr m_Templates;
    bool m_TemplateSought = false;
    PlayerIdentity m_Identity = PlayerIdentity::FromUserManager();
};

} // namespace game
