#pragma once
// The notice that the player has just overtaken a friend on an event's leaderboard: both players'
// positions, names and scores and the friend's avatar ("overtake_point_window_new"). Closed by its
// close button or by pressing the friend's face. Main thread only.

#include "Game/Windows/Base/CWindow.h"

#include "engine/WChar.h"

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

namespace game
{

inline constexpr char kOvertakeWindowLayout[] = "overtake_point_window_new";

// What a score reply's "data" says of the overtaking; none unless "score", "position" and
// "overtaken" are there with integer scores and positions, a non-empty "fbid" and "name" and a text
// "avatar" (which may be empty).
struct OvertakeNotice
{
    int32_t score = 0;
    int32_t position = 0;
    int32_t friendScore = 0;
    int32_t friendPosition = 0;
    ob::WString friendName;
    std::string friendAvatar;
    std::string friendFbid;
};
std::optional<OvertakeNotice> ReadOvertakeNotice(const Json::Value& reply);

class COvertakeWindow : public CWindow
{
public:
    COvertakeWindow(int32_t score, int32_t position, int32_t friendScore, int32_t friendPosition,
                    const ob::WString& friendName, const std::string& friendAvatar,
                    const std::string& friendFbid);
    ~COvertakeWindow() override;

    // "pressed" of "close_button" or "face_button" closes with the effect; nothing else is passed on.
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    const std::string& GetFriendFbid() const { return m_FriendFbid; }
    int32_t GetScore() const { return m_Score; }

private:
    std::string m_FriendFbid;
    int32_t m_Score = 0;
};

class CEventOvertakeWindow final : public COvertakeWindow
{
public:
    using COvertakeWindow::COvertakeWindow;
};

// Queues the notice on the parent window (the current hidden-object window); null when the reply
// tells of no overtaking.
ob::misc::CRefPtr<COvertakeWindow> OpenOvertakeWindow(CWindow& parent, const Json::Value& reply);

} // namespace game
