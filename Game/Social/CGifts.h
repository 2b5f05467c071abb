#pragma once
// Gifts the game server pushes to the player: resources, gems, artefacts, hidden-object boosters,
// map boosters and decorations. game::CGiftsClient takes a push message "gift" (or "offer"), records
// it as a game::CGift in the saved "gifts" of the alliance state and credits every item at once.
//
// Counts are clamped to [0, 2147483647], so a huge amount never wraps into a negative credit.
// Main thread only (the push client's poll).

#include "Game/Online/CPushStreamClient.h"

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game
{

class CGiftState;
class CGiftSubjectState;
class CPersonsRegistry;

// Item kinds as saved in "type".
enum GiftKind : int
{
    kGiftOther = 0,
    kGiftArtefact = 1,
    kGiftGems = 2,
    kGiftHogBooster = 3,
    kGiftMapBooster = 4,
    kGiftDecor = 5,
};

// Where gifts are credited: the funds holder, the map boosters, the current map's decor store and
// statistics. Replaceable for tests.
class IGiftCredits
{
public:
    virtual ~IGiftCredits() = default;
    virtual bool IsHogBooster(const std::string& name) = 0;
    virtual bool IsMapBooster(const std::string& name) = 0;
    virtual bool IsDecor(const std::string& name) = 0;
    // Kinds 0 and 3.
    virtual void AddResource(const std::string& name, int32_t count) = 0;
    virtual void AddArtefact(const std::string& name, int32_t count) = 0;
    // Earned gems; the game state is saved.
    virtual void AddGems(int32_t count) = 0;
    // Nothing when the booster is unknown.
    virtual void AddMapBooster(const std::string& name, int32_t count) = 0;
    // Marks the decoration owned and refreshes the decor panel; nothing when unknown.
    virtual void AddDecor(const std::string& name) = 0;
    // "get" in "offers".
    virtual void SendOfferGot(int32_t count) = 0;

    // Over the funds holder, its map boosters, the current decor store and the statistics client.
    static std::shared_ptr<IGiftCredits> CreateGameCredits();
};

// The kind of an item of group `group` named `name`, checked in the order of the codes.
int GiftKindOf(const std::string& group, const std::string& name, IGiftCredits& credits);
// A JSON number or a numeric text as a count: digits only (an optional leading "+"), clamped to
// [0, 2147483647]; anything else is 0.
int32_t ReadGiftCount(const Json::Value& value);

class CGiftSubject
{
public:
    explicit CGiftSubject(CGiftSubjectState& record) : m_Record(&record) {}
    // Credits "count" of the item, then sets "count" to 0.
    bool Grant(IGiftCredits& credits);
    CGiftSubjectState& Record() const { return *m_Record; }

private:
    CGiftSubjectState* m_Record; // owned by the gift record's "subjects"
};

class CGift
{
public:
    // Subjects from the record's "subjects"; the new flag from its "new".
    explicit CGift(CGiftState& record);

    void AddSubject(int kind, int32_t count, const std::string& name);
    std::shared_ptr<CGiftSubject> FindSubject(int kind, const std::string& name) const;
    // Every subject in order; always true.
    bool GrantAll(IGiftCredits& credits);
    void MarkNew();
    bool IsNew() const { return m_New; }

    CGiftState& Record() const { return *m_Record; }
    const std::vector<std::shared_ptr<CGiftSubject>>& GetSubjects() const { return m_Subjects; }

private:
    CGiftState* m_Record; // owned by the alliance state's "gifts"
    std::vector<std::shared_ptr<CGiftSubject>> m_Subjects;
    bool m_New = false;
};

class CGiftsClient : public CPushStreamSubscriber
{
public:
    explicit CGiftsClient(CPersonsRegistry& registry) : m_Registry(registry) {}

    void SetCredits(std::shared_ptr<IGiftCredits> credits) { m_Credits = std::move(credits); }
    IGiftCredits& Credits();

    // Takes "gift" (and any message whose "additional" is null or an object), records it from the
    // fake person and credits its items; "offer" also reports each item to statistics.
    bool HandleMessage(const PushStreamMessage& message);
    bool OnPushMessage(const PushStreamMessage& message) override { return HandleMessage(message); }

private:
    CPersonsRegistry& m_Registry;
    std::shared_ptr<IGiftCredits> m_Credits;
};

} // namespace game
