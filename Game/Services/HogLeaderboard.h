#pragma once
// What the hidden-object finish window needs of the online services: the alliance client's
// leaderboard of adventure rounds ("update-user-score", then "get-leaderboard") and the row list and
// scroll area that show it. Replies arrive on the main thread through the client's poll, at most once
// per call; the caller's callbacks guard their own lifetime, so a reply for a window that has gone
// does nothing and other callers' requests on the same client go on.
//
// The inert default is a player without an id: nothing is sent and both calls answer false. Its rows
// add no widgets but count the rows they were given, so a window waiting for a row goes on.

#include "Game/Services/ServiceRegistry.h"
#include "engine/graphics/Vectors.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ob::gui
{
class CBaseWidget;
}

namespace game
{

// One entry of a leaderboard reply's "users".
struct HogLeaderboardUser
{
    std::string guid;
    std::string gcid;
    std::string fbid;
    std::u16string name;
    std::string avatar;
    int32_t score = 0;
    int32_t position = 0;
};

// The rows of one leaderboard list, shown in a scroll area ("alliance_scroll_widget").
class IHogLeaderboardRows
{
public:
    virtual ~IHogLeaderboardRows() = default;
    // One row widget per user; the player's own row gets the glow clip.
    virtual void Show(ob::gui::CBaseWidget& scrollArea, const std::vector<HogLeaderboardUser>& users) = 0;
    // The player's own row only, with the score, at position 1.
    virtual void ShowOwnScore(ob::gui::CBaseWidget& scrollArea, int32_t score) = 0;
    virtual size_t GetRowCount() const = 0;
};

class IHogLeaderboard
{
public:
    using ScoreReply = std::function<void(bool ok, int32_t oldScore, int32_t currentScore)>;
    using BoardReply = std::function<void(bool ok, const std::vector<HogLeaderboardUser>& users)>;

    virtual ~IHogLeaderboard() = default;
    // "update-user-score" of the scene; false when nothing was sent (the player has no id yet).
    virtual bool UpdateUserScore(int32_t score, const std::string& hogId, ScoreReply reply) = 0;
    // "get-leaderboard" of the scene (ok only when the reply's "users" is an array); false when
    // nothing was sent.
    virtual bool GetLeaderboard(const std::string& hogId, BoardReply reply) = 0;
    // A row list made with the glow clip, the row template and the layout the rows are read from.
    virtual std::unique_ptr<IHogLeaderboardRows>
    CreateRows(const std::string& glowClip, const std::string& rowTemplate, const std::string& layout) = 0;
    // The scroll area lays its items out in rows of that many columns.
    virtual void ArrangeItems(ob::gui::CBaseWidget& scrollArea, int32_t columns) = 0;
    // A drag gesture for the scroll area: 1 begins, 2 moves, 3 ends.
    virtual void OnGesture(ob::gui::CBaseWidget& scrollArea, const ob::misc::IntVector& point,
                           int32_t type) = 0;

    static std::shared_ptr<IHogLeaderboard> CreateDouble();
    inline static const CServiceDeclaration<IHogLeaderboard> kServiceDeclaration{};
};

} // namespace game
