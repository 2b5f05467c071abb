/*
 * Connects the game's service interfaces to the persons registry, the alliance client, the friends
 * holder and the avatar pictures. InstallSocialServices registers small adapters which look up the
 * registry or holder on each call and so keep no pointer to either. CSocialOnlineStartup wraps the
 * rest of the start-up chain: it builds the registry, fills the user manager's hooks, polls for
 * deliveries and takes the social objects down before the rest. The pictures object is shared
 * between the installed service and that start-up layer, which polls and clears it.
 */
#include "Game/Social/SocialServices.h"

#include "Game/Online/CUserManager.h"
#include "Game/Online/OnlineStartupChain.h"
#include "Game/Services/AvatarPictures.h"
#include "Game/Services/HogFriends.h"
#include "Game/Services/HogLeaderboard.h"
#include "Game/Services/MapFrameServices.h"
#include "Game/Services/PersonAvatars.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Social/AvatarPictures.h"
#include "Game/Social/CAllianceScrollWidget.h"
#include "Game/Social/CFriendsHolder.h"
#include "Game/Social/CLeaderboardRows.h"
#include "Game/Social/CPersonsRegistry.h"

namespace game
{

namespace
{

// Made by the first InstallSocialServices and kept for the rest of the process; the start-up layer
// tests it for null because it can run without that call.
std::shared_ptr<CAvatarPictures> g_Pictures;

void FillUserManagerHooks();

// The registry's key is the person's id: the hidden-object windows know a person by it.
HogFriend ToHogFriend(const CPerson& person)
{
    // A snapshot: later changes to the person's record do not reach a copy already handed out.
    HogFriend copy;
    copy.guid = person.GetId();
    copy.friendStatus = person.GetStatus();
    copy.lastHintTime = person.GetHintTime();
    copy.name = person.GetName();
    return copy;
}

class CRegistryHogFriends final : public IHogFriends
{
public:
    // Built once per process; a second build would list every person twice.
    void Rebuild() override { CPersonsRegistry::Instance(); }
    std::vector<HogFriend> GetFriends() const override
    {
        std::vector<HogFriend> friends;
        for (const PersonPtr& person : CPersonsRegistry::Instance().GetFriends())
            friends.push_back(ToHogFriend(*person));
        return friends;
    }
    std::optional<HogFriend> GetLastHogFriend() const override
    {
        // Empty both when no friend was saved and when the saved id belongs to a person no longer
        // listed.
        const PersonPtr person = CPersonsRegistry::Instance().GetLastHogFriend();
        return person ? std::optional<HogFriend>(ToHogFriend(*person)) : std::nullopt;
    }
    // The guid given here is the one ToHogFriend filled, that is the person's id, so it goes into
    // the saved field unchanged and GetLastHogFriend can find the person by it.
    void SetLastHogFriend(const std::string& guid) override
    {
        CPersonsRegistry::Instance().SetLastHogFriendId(guid);
    }
    int64_t GetHogFriendCooldown() const override
    {
        return CPersonsRegistry::Instance().GetHogFriendCooldown();
    }
    void ShowAvatar(const HogFriend& person, CAvatarImageWidget& widget) const override
    {
        // The copy holds no link to its person, so the person is looked up again. If it was
        // removed in the meantime, the widget is left as it was.
        if (const PersonPtr found = CPersonsRegistry::Instance().FindPerson(person.guid))
            found->ShowAvatar(widget);
    }
};

class CRegistryPersonAvatars final : public IPersonAvatars
{
public:
    void ShowAvatar(CPerson& person, CAvatarImageWidget& widget) override { person.ShowAvatar(widget); }
};

class CLeaderboardRows final : public IHogLeaderboardRows
{
public:
    // The list takes these strings in the opposite order. All three have the same type, so a
    // mix-up would still compile.
    CLeaderboardRows(const std::string& glowClip, const std::string& rowTemplate, const std::string& layout)
        : m_List(layout, rowTemplate, glowClip)
    {
    }
    void Show(ob::gui::CBaseWidget& scrollArea, const std::vector<HogLeaderboardUser>& users) override
    {
        std::vector<CLeaderboardRow> rows;
        for (const HogLeaderboardUser& user : users)
        {
            CLeaderboardRow row;
            row.guid = user.guid;
            row.gcid = user.gcid;
            row.fbid = user.fbid;
            row.name = user.name;
            row.avatar = user.avatar;
            row.score = user.score;
            row.position = user.position;
            // Users without a name get no row, and the others keep the position they came with: of
            // positions 1, 2 and 3 with the second unnamed, rows 1 and 3 are shown.
            if (!row.name.empty())
                rows.push_back(std::move(row));
        }
        m_List.ShowRows(scrollArea, std::move(rows));
    }
    void ShowOwnScore(ob::gui::CBaseWidget& scrollArea, int32_t score) override
    {
        m_List.AddPlayerRow(scrollArea, score);
    }
    size_t GetRowCount() const override { return m_List.GetRows().size(); }

private:
    CLeaderboardRowList m_List;
};

class CAllianceLeaderboard final : public IHogLeaderboard
{
public:
    bool UpdateUserScore(int32_t score, const std::string& hogId, ScoreReply reply) override
    {
        return CPersonsRegistry::Instance().GetAllianceClient().UpdateUserScore(score, hogId,
                                                                                std::move(reply));
    }
    bool GetLeaderboard(const std::string& hogId, BoardReply reply) override
    {
        // The reply is moved into the callback, which captures nothing else, so the answer does
        // not depend on this adapter still being alive.
        return CPersonsRegistry::Instance().GetAllianceClient().GetLeaderboard(
            hogId,
            [reply = std::move(reply)](bool ok, const Json::Value& users)
            {
                std::vector<HogLeaderboardUser> list;
                // Filled by position, so the order here must follow the fields of
                // HogLeaderboardUser; two swapped strings would not be noticed by the compiler.
                for (const CLeaderboardRow& row : ReadLeaderboardRows(users))
                    list.push_back(
                        {row.guid, row.gcid, row.fbid, row.name, row.avatar, row.score, row.position});
                // The reply is called on failure too, with whatever rows could be read, so the
                // receiver has to look at the flag before it trusts the list. An empty reply is
                // allowed and skipped.
                if (reply)
                    reply(ok, list);
            });
    }
    std::unique_ptr<IHogLeaderboardRows> CreateRows(const std::string& glowClip,
                                                    const std::string& rowTemplate,
                                                    const std::string& layout) override
    {
        return std::make_unique<CLeaderboardRows>(glowClip, rowTemplate, layout);
    }
    void ArrangeItems(ob::gui::CBaseWidget& scrollArea, int32_t columns) override
    {
        // The pointer form of the cast gives null for any other kind of widget, and the call then
        // does nothing.
        if (auto* scroll = dynamic_cast<CAllianceScrollWidget*>(&scrollArea))
            scroll->ArrangeItems(columns);
    }
    void OnGesture(ob::gui::CBaseWidget& scrollArea, const ob::misc::IntVector& point, int32_t type) override
    {
        if (auto* scroll = dynamic_cast<CAllianceScrollWidget*>(&scrollArea))
            scroll->OnGesture(point, type);
    }
};

class CFriendsTick final : public IMapFriendsTick
{
public:
    void Tick() override { CFriendsHolder::Instance().Tick(); }
};

class CSocialOnlineStartup final : public COnlineStartupLayer
{
public:
    using COnlineStartupLayer::COnlineStartupLayer;

    void DestroyUserManager() override
    {
        // The persons and friends go before the user manager their clients ask, the pictures before
        // the graphics factory their surfaces belong to.
        CFriendsHolder::DestroyInstance();
        // Calling CPersonsRegistry::Instance after this would create and build a new registry, as
        // the adapters above do on use.
        CPersonsRegistry::DestroyInstance();
        // Only the contents go; the object itself stays, so GetAvatarPictures does not turn null
        // here.
        if (g_Pictures)
            g_Pictures->Clear();
        m_Rest->DestroyUserManager();
    }

    // Handled here entirely and not passed on to m_Rest, as are the built check and the update
    // below. The hooks are filled after the build, and their lambdas only run when the user
    // manager calls them.
    void BuildPersonsRegistry() override
    {
        CPersonsRegistry::Instance();
        FillUserManagerHooks();
    }
    // Asks without side effects, where Instance would build the registry just to answer.
    bool IsPersonsRegistryBuilt() override { return CPersonsRegistry::IsBuilt(); }
    void UpdatePersonsRegistry() override
    {
        // Answers to alliance requests and finished pictures are delivered from these polls, so
        // both wait if this step is not called.
        CPersonsRegistry::Instance().GetAllianceClient().Poll();
        if (g_Pictures)
            g_Pictures->Poll();
    }
};

// The steps after the guid that belong to the persons, the alliance client and the friends.
void FillUserManagerHooks()
{
    // Only empty hooks are filled: one set earlier stays, and a second call changes nothing. The
    // lambdas capture nothing and fetch the instance when run, so they never point at a destroyed
    // registry.
    UserManagerHooks& hooks = CUserManager::Instance().Hooks();
    if (!hooks.buildPersons)
        hooks.buildPersons = [] { CPersonsRegistry::Instance(); };
    if (!hooks.updateAllianceUser)
        hooks.updateAllianceUser = [] { CPersonsRegistry::Instance().GetAllianceClient().UpdateUser(); };
    if (!hooks.startFriends)
        hooks.startFriends = [] { CFriendsHolder::Instance().StartSync(); };
}

// The interface has to be named by the caller, because that is the key of the lookup and the
// arguments are pointers to the implementing classes. The argument is made even when an earlier
// implementation stays and it is dropped.
template <class I> void InstallUnlessPresent(std::shared_ptr<I> impl)
{
    if (!CServiceRegistry::Instance().IsInstalled<I>())
        InstallService<I>(std::move(impl));
}

} // namespace

void InstallSocialServices(std::function<std::string()> pictureFolder)
{
    // A second call keeps the first object and ignores its own folder function. The pictures are
    // made even if another IAvatarPictures is already installed.
    if (!g_Pictures)
        g_Pictures = std::make_shared<CAvatarPictures>(std::move(pictureFolder));
    InstallUnlessPresent<IAvatarPictures>(g_Pictures);
    InstallUnlessPresent<IHogFriends>(std::make_shared<CRegistryHogFriends>());
    InstallUnlessPresent<IPersonAvatars>(std::make_shared<CRegistryPersonAvatars>());
    InstallUnlessPresent<IHogLeaderboard>(std::make_shared<CAllianceLeaderboard>());
    InstallUnlessPresent<IMapFriendsTick>(std::make_shared<CFriendsTick>());
}

std::shared_ptr<CAvatarPictures> GetAvatarPictures()
{
    return g_Pictures;
}

std::shared_ptr<IOnlineStartup> CreateSocialOnlineStartup(std::shared_ptr<IOnlineStartup> rest)
{
    return std::make_shared<CSocialOnlineStartup>(std::move(rest));
}

} // namespace game
