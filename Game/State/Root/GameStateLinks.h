#pragma once
// What the saved game needs of the map, the funds holder, the tutorial and the application. The
// game's registry installs them; tests script them. Each link may be missing: no map, no funds
// holder, no tutorial (the save gate then refuses) or no application.

#include <memory>

namespace game
{

class CMapState;
class CFundsState;

// The current map writes its part of a live save.
class IMapStateWriter
{
public:
    virtual ~IMapStateWriter() = default;
    virtual void WriteState(CMapState& state) = 0;
};

// The funds holder writes its part of a live save.
class IFundsStateWriter
{
public:
    virtual ~IFundsStateWriter() = default;
    virtual void WriteState(CFundsState& state) = 0;
};

// The tutorial's gate of the everyday save.
class ITutorialGate
{
public:
    virtual ~ITutorialGate() = default;
    // A step is running and the tutorial is not suspended.
    virtual bool IsActive() const = 0;
    // The intro quest "q00_orange" is complete.
    virtual bool IsIntroQuestComplete() const = 0;
};

// The application's close handler and the system's quit request.
class IApplicationControl
{
public:
    virtual ~IApplicationControl() = default;
    virtual void OnClose() = 0;
    virtual void Quit() = 0;
};

struct GameStateLinks
{
    std::shared_ptr<IMapStateWriter> map;
    std::shared_ptr<IFundsStateWriter> funds;
    std::shared_ptr<ITutorialGate> tutorial;
    std::shared_ptr<IApplicationControl> application;
};

// Replaces the links (main thread).
void SetGameStateLinks(GameStateLinks links);
const GameStateLinks& GetGameStateLinks();

} // namespace game
