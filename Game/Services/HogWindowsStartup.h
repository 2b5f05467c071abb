#pragma once
// What the application needs of the hidden-object windows: the open round's window, hidden while
// the main window is inactive. Its test double (testing/services): no round is open.

#include "Game/Services/ServiceRegistry.h"
#include "engine/gui/CBaseWidget.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace game
{

// What the open round is: its difficulty, its search mode and its scene.
struct HogRoundFacts
{
    int32_t difficulty = 0;
    int32_t searchMode = 0;
    std::string hogId;
};

class IHogWindowsStartup
{
public:
    virtual ~IHogWindowsStartup() = default;
    static std::shared_ptr<IHogWindowsStartup> CreateDouble();
    inline static const CServiceDeclaration<IHogWindowsStartup> kServiceDeclaration{};

    // The open hidden-object window, or null.
    virtual ob::misc::CRefPtr<ob::gui::CBaseWidget> OpenHogWindow() = 0;
    // The open round's facts; none while no round is open.
    virtual std::optional<HogRoundFacts> GetOpenRound() = 0;
};

} // namespace game
