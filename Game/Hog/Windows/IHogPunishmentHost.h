#pragma once
// game::IHogPunishmentHost: the hidden-object window as its punishment window reaches it. The host
// owns the punishment window (its modal child) and hands out a token that lives as long as it does;
// the punishment window calls it only while the token does.

#include <cstdint>
#include <memory>

namespace game
{

class CWindow;

class IHogPunishmentHost
{
public:
    virtual ~IHogPunishmentHost() = default;

    // The window the punishment covers: its size and position are taken, and it is the opener.
    virtual CWindow& GetHostWindow() = 0;
    virtual std::weak_ptr<const void> GetAliveToken() const = 0;
    // Set while the host is being destroyed: the round is past pausing.
    virtual bool IsDestroying() const = 0;
    // The round's pause switch: the clock, the hint view and the progress clips stop or run again;
    // dim darkens or clears the scene.
    virtual void SetPaused(bool paused, bool dim) = 0;
    // The one exit of a round.
    virtual void FinishRound(bool won, bool failed, bool aborted, int32_t score, int32_t timeBonus,
                             int32_t mapBonus) = 0;
};

} // namespace game
