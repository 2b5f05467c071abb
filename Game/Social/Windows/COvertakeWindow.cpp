/*
 * Turns a score reply into a window saying that a friend was overtaken. OpenOvertakeWindow has
 * ReadOvertakeNotice check the reply, and builds and queues a window only for a complete notice.
 * The constructor writes the values into the parts of the loaded layout and keeps just the
 * friend's fbid and the score for the getters. From then on the window only reacts to the presses
 * that close it.
 */
#include "Game/Social/Windows/COvertakeWindow.h"

#include "BoundedJson/BoundedJson.h"
#include "Game/Online/CUserManager.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Widgets/CustomWidgets.h"

#include "engine/TextConv.h"

namespace game
{

namespace
{

ob::WString Decimal(int32_t value)
{
    return ob::Utf8ToWide(std::to_string(value));
}

} // namespace

std::optional<OvertakeNotice> ReadOvertakeNotice(const Json::Value& reply)
{
    using bounded_json::Int;
    using bounded_json::Text;
    // A reply without this object is the plain case of nobody overtaken, and gives the same empty
    // result as a malformed one.
    const Json::Value* overtaken = bounded_json::Member(reply, "overtaken");
    if (overtaken == nullptr || !overtaken->isObject())
        return std::nullopt;
    const auto score = Int(reply, "score");
    const auto position = Int(reply, "position");
    const auto friendScore = Int(*overtaken, "score");
    const auto friendPosition = Int(*overtaken, "position");
    const auto fbid = Text(*overtaken, "fbid");
    const auto name = Text(*overtaken, "name");
    const auto avatar = Text(*overtaken, "avatar");
    // All or nothing: one missing value drops the whole notice, so the window never shows a
    // default 0 as a score. The test for a present fbid must stand before the look at its
    // contents, as an empty optional may not be dereferenced.
    if (!score || !position || !friendScore || !friendPosition || !fbid || fbid->empty() || !name || !avatar)
        return std::nullopt;
    OvertakeNotice notice;
    notice.score = *score;
    notice.position = *position;
    notice.friendScore = *friendScore;
    notice.friendPosition = *friendPosition;
    // The name as it is shown: the text conversion stops at a zero, so "\u0000Zoe" is an empty name.
    notice.friendName = ob::Utf8ToWide(*name);
    if (notice.friendName.empty())
        return std::nullopt;
    notice.friendAvatar = *avatar;
    notice.friendFbid = *fbid;
    return notice;
}

COvertakeWindow::COvertakeWindow(int32_t score, int32_t position, int32_t friendScore, int32_t friendPosition,
                                 const ob::WString& friendName, const std::string& friendAvatar,
                                 const std::string& friendFbid)
    : m_FriendFbid(friendFbid), m_Score(score)
{
    // The layout comes first because the calls below look up its parts by name.
    LoadWindowTemplate(kOvertakeWindowLayout, kOvertakeWindowLayout);
    SetPartText(*this, "my_pos", Decimal(position));
    // Without a user manager the player's name is left blank and the notice is still shown.
    SetPartText(*this, "my_name",
                CUserManager::Exists() ? CUserManager::Instance().GetUserNameWide() : ob::WString());
    SetPartText(*this, "my_score", Decimal(score));
    // A layout without this part, or with another type of widget there, leaves out the avatar
    // only.
    if (auto* avatar = FindWindowPart<CAvatarImageWidget>(*this, "friend_avatar"))
        avatar->SetAvatar(friendFbid, friendAvatar);
    SetPartText(*this, "friend_pos", Decimal(friendPosition));
    SetPartText(*this, "friend_name", friendName);
    SetPartText(*this, "friend_score", Decimal(friendScore));
}

COvertakeWindow::~COvertakeWindow() = default;

void COvertakeWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    // The null tests come first since strcmp may not be given a null pointer.
    if (name == nullptr || sender == nullptr || std::strcmp(name, "pressed") != 0)
        return;
    const std::string_view widget = sender->GetName().View();
    if (widget == "close_button" || widget == "face_button")
        PlayCloseEffect();
}

ob::misc::CRefPtr<COvertakeWindow> OpenOvertakeWindow(CWindow& parent, const Json::Value& reply)
{
    const std::optional<OvertakeNotice> notice = ReadOvertakeNotice(reply);
    // Nothing is built or queued in this case, so a caller can pass in each score reply without
    // checking it first.
    if (!notice)
        return {};
    // Made as the event class but returned as its base, which has all the behaviour.
    const auto window = ob::misc::MakeRef<CEventOvertakeWindow>(
        notice->score, notice->position, notice->friendScore, notice->friendPosition, notice->friendName,
        notice->friendAvatar, notice->friendFbid);
    window->CenterMainContainer();
    parent.QueueWindow(window);
    LayOut(*window);
    return window;
}

} // namespace game
