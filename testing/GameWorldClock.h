#pragma once
// The clocks of the game's test world. `CWorldTime` puts a fake clock behind the engine's time system
// (os::EngineClock) and a fake game wall clock (game::IGameClock) into the service registry, and
// steps both by a fixed frame: the engine's timers and the timed actions of scenes move by exactly
// the frame, the wall clock by its own step. Header-only: tests that use it link ob_core and
// game_services.

#include "Game/App/ClockAndRandom.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/RandomSource.h"
#include "Game/Services/ServiceRegistry.h"
#include "engine/core/CTimeSystem.h"
#include "os/clock.h"

#include <cstdint>
#include <memory>

namespace game_test
{

// A wall clock that moves only when told to.
class CFakeGameClock final : public game::IGameClock
{
public:
    explicit CFakeGameClock(int64_t startMs) : m_Now(startMs) {}
    int64_t NowMs() override { return m_Now; }
    void Advance(int64_t ms) { m_Now += ms; }
    void Set(int64_t ms) { m_Now = ms; }

private:
    int64_t m_Now;
};

class CWorldTime
{
public:
    // A Tuesday in 2023, whole seconds: wall-clock arithmetic in tests stays readable.
    static constexpr int64_t kStartWallMs = 1700000000000;

    explicit CWorldTime(int32_t frameMs = 16, int64_t wallStepMs = 16, int64_t startWallMs = kStartWallMs)
        : m_FrameMs(frameMs), m_WallStepMs(wallStepMs), m_Wall(std::make_shared<CFakeGameClock>(startWallMs)),
          m_WallService(m_Wall)
    {
        ob::core::CTimeSystem& time = ob::core::CTimeSystem::Instance();
        os::EngineClock().SetSource(&m_Engine);
        // Takes up the real time since the last step, so that every later step is exactly a frame.
        time.Step();
    }
    ~CWorldTime()
    {
        ob::core::CTimeSystem::Instance().Step();
        os::EngineClock().SetSource(nullptr);
    }
    CWorldTime(const CWorldTime&) = delete;
    CWorldTime& operator=(const CWorldTime&) = delete;

    // One frame: the engine clock by the frame, the wall clock by its step, then the time system.
    void Frame()
    {
        m_Engine.Advance(static_cast<uint64_t>(m_FrameMs));
        m_Wall->Advance(m_WallStepMs);
        ob::core::CTimeSystem::Instance().Step();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Frames until at least ms of engine time have passed.
    void Run(int32_t ms)
    {
        for (int32_t passed = 0; passed < ms; passed += m_FrameMs)
            Frame();
    }

    CFakeGameClock& Wall() { return *m_Wall; }
    // How far the wall clock moves each frame (0 holds it, for tests that step it by hand).
    void SetWallStep(int64_t ms) { m_WallStepMs = ms; }
    int64_t WallMs() const { return m_Wall->NowMs(); }
    int32_t FrameMs() const { return m_FrameMs; }
    // Game time of the time system's root group.
    int32_t EngineMs() const { return ob::core::CTimeSystem::Instance().RootGroup()->m_Time; }

private:
    int32_t m_FrameMs;
    int64_t m_WallStepMs;
    os::FakeClock m_Engine{0};
    std::shared_ptr<CFakeGameClock> m_Wall;
    game::CScopedService<game::IGameClock> m_WallService;
};

// The one seeded random source for a test's lifetime.
class CWorldRandom
{
public:
    explicit CWorldRandom(uint32_t seed) : m_Service(std::make_shared<game::CSeededRandom>(seed)) {}

private:
    game::CScopedService<game::IRandomSource> m_Service;
};

} // namespace game_test
