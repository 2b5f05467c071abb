#pragma once
// Stand-ins for what the finish windows and the hidden-object entry reach through the game's
// registry: the leaderboard (its replies wait until the test answers them, oldest first), the start
// windows (the start callback waits for the test), the map window, the chest's loot and the quest
// manager's balance-mode loot. Each keeps a journal of what it was asked.

#include "Game/Services/HogChestLoot.h"
#include "Game/Services/HogLeaderboard.h"
#include "Game/Services/HogMapWindow.h"
#include "Game/Services/HogStartWindows.h"
#include "Game/Services/QuestManager.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hog_finish_test
{

using Journal = std::shared_ptr<std::vector<std::string>>;

// Shares the journal of the leaderboard that created it, so requests and row displays appear in
// one list in the order they happened. Shared ownership keeps that list alive whichever object
// goes first.
class CRecordingRows final : public game::IHogLeaderboardRows
{
public:
    explicit CRecordingRows(Journal journal) : m_Journal(std::move(journal)) {}
    void Show(ob::gui::CBaseWidget&, const std::vector<game::HogLeaderboardUser>& users) override
    {
        m_Journal->push_back("rows " + std::to_string(users.size()));
        m_Count = users.size();
    }
    void ShowOwnScore(ob::gui::CBaseWidget&, int32_t score) override
    {
        m_Journal->push_back("own row " + std::to_string(score));
        // Replaces the count instead of adding to it: Show with 5 users followed by ShowOwnScore
        // leaves GetRowCount at 1.
        m_Count = 1;
    }
    size_t GetRowCount() const override { return m_Count; }

private:
    Journal m_Journal;
    size_t m_Count = 0;
};

class CRecordingLeaderboard final : public game::IHogLeaderboard
{
public:
    bool UpdateUserScore(int32_t score, const std::string& hogId, ScoreReply reply) override
    {
        journal->push_back("update-user-score " + hogId + " " + std::to_string(score));
        // The journal line is already written here, so a refused request still shows up in it. Its
        // reply is dropped and will not be called.
        if (!hasId)
            return false;
        scoreReplies.push_back(std::move(reply));
        return true;
    }
    bool GetLeaderboard(const std::string& hogId, BoardReply reply) override
    {
        journal->push_back("get-leaderboard " + hogId);
        if (!hasId)
            return false;
        boardReplies.push_back(std::move(reply));
        return true;
    }
    std::unique_ptr<game::IHogLeaderboardRows> CreateRows(const std::string& glow, const std::string& row,
                                                          const std::string& layout) override
    {
        // The journal order is layout, row, glow, the reverse of the parameters.
        journal->push_back("rows of " + layout + " " + row + " " + glow);
        return std::make_unique<CRecordingRows>(journal);
    }
    void ArrangeItems(ob::gui::CBaseWidget&, int32_t columns) override
    {
        journal->push_back("arrange " + std::to_string(columns));
    }
    void OnGesture(ob::gui::CBaseWidget&, const ob::misc::IntVector& point, int32_t type) override
    {
        journal->push_back("gesture " + std::to_string(point.x) + " " + std::to_string(point.y) + " " +
                           std::to_string(type));
    }

    // The oldest waiting reply of its kind; false when none waits.
    bool AnswerScore(bool ok, int32_t oldScore, int32_t currentScore)
    {
        if (scoreReplies.empty())
            return false;
        // Taken off the queue before it runs, so a reply that sends another score or answers again
        // from inside the call doesn't meet itself at the front.
        ScoreReply reply = std::move(scoreReplies.front());
        scoreReplies.pop_front();
        reply(ok, oldScore, currentScore);
        return true;
    }
    bool AnswerBoard(bool ok, size_t users)
    {
        if (boardReplies.empty())
            return false;
        BoardReply reply = std::move(boardReplies.front());
        boardReplies.pop_front();
        // Only the number of users matters: AnswerBoard(true, 3) delivers three value-initialised
        // entries.
        reply(ok, std::vector<game::HogLeaderboardUser>(users));
        return true;
    }

    // Set to false, it makes both the score and the board request return false without queueing a
    // reply.
    bool hasId = true;
    Journal journal = std::make_shared<std::vector<std::string>>();
    std::deque<ScoreReply> scoreReplies;
    std::deque<BoardReply> boardReplies;
};

class CRecordingStartWindows final : public game::IHogStartWindows
{
public:
    bool OpenAdventureStartWindow(const game::HogAdventureStart& request,
                                  std::function<void(game::CHogHint*)> start) override
    {
        layouts.push_back(request.layout);
        last = request;
        // One entry per opened window, so starts[i] belongs to layouts[i], while last holds just
        // the newest request.
        starts.push_back(std::move(start));
        return true;
    }
    std::vector<std::string> layouts;
    game::HogAdventureStart last;
    std::vector<std::function<void(game::CHogHint*)>> starts;
};

class CFixedMapWindow final : public game::IHogMapWindow
{
public:
    ob::gui::WindowPtr GetMapWindow() override { return window; }
    ob::gui::WindowPtr window;
};

class CRecordingChestLoot final : public game::IHogChestLoot
{
public:
    void CountDropPassing(std::string_view scene) override { passings.emplace_back(scene); }
    // Ignores the scene and hands out a copy, so repeated calls give the same drops until the test
    // changes them.
    std::vector<std::pair<std::string, int32_t>> GetArtefactDrops(std::string_view) override { return drops; }
    std::vector<std::string> passings;
    std::vector<std::pair<std::string, int32_t>> drops;
};

class CScriptedQuestManager final : public game::IQuestManager
{
public:
    bool IsQuestAvailable(std::string_view) const override { return false; }
    bool IsQuestComplete(std::string_view) const override { return false; }
    std::string GetCurrentStoryQuestId() const override { return "no_quest"; }
    std::set<std::string> GetBalanceModeArtefacts(std::string_view) const override { return managed; }
    int GetRewardedHearts() const override { return 0; }
    // Copies the view into an owned string, so the entry outlives the caller's buffer.
    void CountBalanceModeRound(std::string_view scene) override { counted.emplace_back(scene); }
    std::vector<std::pair<std::string, int32_t>> CollectBalanceModeLoot(std::string_view) override
    {
        // Collecting doesn't empty the loot: a second call returns the same list, whatever the
        // scene.
        return loot;
    }

    std::set<std::string> managed;
    std::vector<std::pair<std::string, int32_t>> loot;
    std::vector<std::string> counted;
};

} // namespace hog_finish_test
