#pragma once
// game::CBoostWindow ("boost_window"): the time a building's work has left and the crystals that end
// it now. It only asks: result 1 ("continue_button") makes the building boost itself, 0 does
// nothing. Once the work is done while it is open it offers only "close_button".

#include "Game/Windows/Base/CWindow.h"

#include <cstdint>
#include <memory>

namespace game
{

class Building;

class CBoostWindow : public CWindow
{
public:
    static constexpr char kTemplate[] = "boost_window";

    explicit CBoostWindow(Building& building);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Update() override;

    // Whole seconds left: trunc(build time x (1 - progress) x 0.001) in single precision, 0 below 1.
    static int32_t SecondsLeft(int32_t buildTimeMs, float progress);
    bool IsCloseOnly() const { return m_CloseOnly; }

private:
    Building* m_Building; // not owned; checked against its alive token
    std::weak_ptr<char> m_BuildingAlive;
    bool m_CloseOnly = false;
};

} // namespace game
