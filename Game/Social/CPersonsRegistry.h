#pragma once
// game::CPersonsRegistry: the player's friends (persons) as game objects over the saved person
// records of the game state's "alliance_state". One built-in fake friend always exists; every saved
// record of "people" gives one real person. The registry also owns the alliance client, the gifts
// received since the start and the gifts client that turns push messages into gifts.
//
// Persons are shared: a window may keep one after the registry dropped it. A person reaches its
// registry weakly, and its record lives with the alliance state (removed records are kept aside by
// their container). Main thread only.

#include "Game/Social/CAllianceClient.h"
#include "Game/Social/CGifts.h"

#include "engine/WChar.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CAllianceState;
class CAvatarImageWidget;
class CPersonState;
class CPersonsRegistry;

inline constexpr char kFakeFriendGuid[] = "fake_friend_guid";
inline constexpr char kFakeFriendId[] = "fake_friend_who_follows_you_everywhere";
inline constexpr char kFakeFriendImage[] = "unreal_friend_icon";
inline constexpr char kDefaultFriendIcon[] = "icon_friend_default";

class CPerson
{
public:
    CPerson(CPersonState& record, std::weak_ptr<CPersonsRegistry> registry);
    virtual ~CPerson() = default;
    CPerson(const CPerson&) = delete;
    CPerson& operator=(const CPerson&) = delete;

    // Takes the person out of its registry (and its record out of the saved people).
    virtual void Remove();
    virtual bool IsFake() const = 0;
    // Only a person without a house: false, and nothing changes, when "house_type" or "house_id"
    // is set; otherwise "house_id" becomes the id.
    virtual bool AssignHouse(const std::string& houseId);

    std::string GetId() const;
    std::string GetGuid() const;
    std::string GetImageId() const;
    ob::WString GetName() const;
    int GetStatus() const;
    int64_t GetHintTime() const;
    virtual void ShowAvatar(CAvatarImageWidget& widget) const = 0;
    // More than the cooldown has passed since the person's last hint (seconds since 1970).
    bool IsHogHintReady(int64_t nowSeconds, int32_t cooldownSeconds) const;

    CPersonState& Record() const { return *m_Record; }

private:
    CPersonState* m_Record; // owned by the alliance state
    std::weak_ptr<CPersonsRegistry> m_Registry;
};

class CFakePerson final : public CPerson
{
public:
    using CPerson::CPerson;
    bool IsFake() const override { return true; }
    // The fake friend's own icon.
    void ShowAvatar(CAvatarImageWidget& widget) const override;
};

class CRealPerson final : public CPerson
{
public:
    using CPerson::CPerson;
    bool IsFake() const override { return false; }
    // The default icon until the picture the person's id and "image_id" name has arrived.
    void ShowAvatar(CAvatarImageWidget& widget) const override;
};

using PersonPtr = std::shared_ptr<CPerson>;

class CPersonsRegistry : public std::enable_shared_from_this<CPersonsRegistry>
{
public:
    // The registry of the game, over the game state's alliance state; built (Rebuild) by the first
    // call, whose gifts client is then subscribed to the push client.
    static CPersonsRegistry& Instance();
    static bool IsBuilt();
    // Program exit: the alliance client's requests are cancelled.
    static void DestroyInstance();

    // Made shared (persons reach it weakly); `alliance` must outlive it.
    static std::shared_ptr<CPersonsRegistry> Create(CAllianceState& alliance);

    // "properties/game.xml" through the file access points, or the document given: "game",
    // "hog_friend", "cooldown". A missing attribute keeps the cooldown; an empty one gives 0; one that
    // is not a whole number keeps it and is logged.
    void LoadManagerSettings();
    void LoadManagerSettings(const ob::core::CSettingsGroup& document);
    // The fake person rewritten and made, one real person per saved record; records whose "status"
    // is not 1 are removed. Once per registry: a second call changes nothing.
    void Rebuild();
    void RemovePerson(const CPerson& person);

    const std::shared_ptr<CFakePerson>& GetFakePerson() const { return m_Fake; }
    const std::vector<PersonPtr>& GetPersons() const { return m_Persons; }
    PersonPtr FindPerson(const std::string& id) const;
    // Persons whose record "status" is 1, in list order (the fake person included).
    std::vector<PersonPtr> GetFriends() const;
    // "last_hog_friend" is the person's id; saving is the caller's task.
    void SetLastHogFriend(const CPerson& person);
    void SetLastHogFriendId(const std::string& id);
    PersonPtr GetLastHogFriend() const;
    int32_t GetHogFriendCooldown() const { return m_HogFriendCooldown; }

    // ---- gifts
    // The gift of this sender and title made since the start, else a new record and gift.
    std::shared_ptr<CGift> CreateGift(const std::string& senderGuid, const std::string& title);
    std::shared_ptr<CGift> FindGift(const std::string& senderGuid, const std::string& title) const;
    const std::vector<std::shared_ptr<CGift>>& GetGifts() const { return m_Gifts; }

    CAllianceClient& GetAllianceClient() { return m_AllianceClient; }
    CGiftsClient& GetGiftsClient() { return m_GiftsClient; }
    CAllianceState& GetAllianceState() const { return m_Alliance; }

    explicit CPersonsRegistry(CAllianceState& alliance);
    ~CPersonsRegistry();
    CPersonsRegistry(const CPersonsRegistry&) = delete;
    CPersonsRegistry& operator=(const CPersonsRegistry&) = delete;

private:
    CAllianceState& m_Alliance;
    std::shared_ptr<CFakePerson> m_Fake;
    std::vector<PersonPtr> m_Persons;
    std::unordered_map<std::string, PersonPtr> m_PersonsById;
    std::vector<std::shared_ptr<CGift>> m_Gifts;
    CAllianceClient m_AllianceClient;
    CGiftsClient m_GiftsClient;
    int32_t m_HogFriendCooldown = 0;
    bool m_Built = false;
};

} // namespace game
