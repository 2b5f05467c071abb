/*
 * Supplies a leaderboard that refuses requests but still creates row objects. The rows draw
 * nothing and only remember how many entries they would show, so a test can check the count
 * without real widgets.
 */
#include "Game/Services/HogLeaderboard.h"

namespace game
{
namespace
{

class CRowsDouble final : public IHogLeaderboardRows
{
public:
    void Show(ob::gui::CBaseWidget&, const std::vector<HogLeaderboardUser>& users) override
    {
        // Replaces the earlier count rather than adding to it: showing 3 users and then 2 leaves
        // 2, and an empty list leaves 0.
        m_Count = users.size();
    }
    // The player's own score counts as a single row, so this overwrites whatever Show stored.
    void ShowOwnScore(ob::gui::CBaseWidget&, int32_t) override { m_Count = 1; }
    size_t GetRowCount() const override { return m_Count; }

private:
    size_t m_Count = 0;
};

class CLeaderboardDouble final : public IHogLeaderboard
{
public:
    // False comes back with the reply callback dropped, so a caller must not wait for an answer.
    // GetLeaderboard does the same.
    bool UpdateUserScore(int32_t, const std::string&, ScoreReply) override { return false; }
    bool GetLeaderboard(const std::string&, BoardReply) override { return false; }
    std::unique_ptr<IHogLeaderboardRows> CreateRows(const std::string&, const std::string&,
                                                    const std::string&) override
    {
        return std::make_unique<CRowsDouble>();
    }
    void ArrangeItems(ob::gui::CBaseWidget&, int32_t) override {}
    void OnGesture(ob::gui::CBaseWidget&, const ob::misc::IntVector&, int32_t) override {}
};

} // namespace

std::shared_ptr<IHogLeaderboard> IHogLeaderboard::CreateDouble()
{
    return std::make_shared<CLeaderboardDouble>();
}

} // namespace game
