#pragma once
// The chest's windows and its services-list button. Each reads the chest through a pointer guarded by
// the chest's alive token, so a window left open after the map has gone does nothing.
// - CChestAppearWindow ("chest_appear_window"): the chest comes into view; taps advance it after
//   1000 ms, it advances by itself at 3000 ms, then plays its second clip and closes at its end.
// - CChestButtonWidget ("chest_button_widget"): "start" while the chest starts, else the time left.
// - CChestStartWindow ("chest_start_end_window"): the prize and the time; "go_button" answers 1.
// - CChestTimeoutWindow ("chest_start_end_window"): the time is up; "accept_button" buys more.
// - CChestWindow ("chest_window"): the requirements and the opening.
// CChestWindowsHost opens them for the chest (IChestWindows) over the map or event window.

#include "Game/Services/ChestWindows.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Common/CSignal.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/CWindow.h"

#include <cstdint>
#include <memory>

namespace game
{

class CChest;

// The window's child "requirements", searched through the whole tree; null without one. Named apart
// from the requirements strip's finder, which answers the strip itself.
ob::gui::CBaseWidget* FindChestRequirements(const ob::gui::CBaseWidget& window);

class CChestAppearWindow : public ob::gui::CWindow
{
public:
    static constexpr const char* kTemplate = "chest_appear_window";
    static constexpr int32_t kMinimumMs = 1000;
    static constexpr int32_t kAdvanceMs = 3000;

    CChestAppearWindow();
    // Emits closed.
    ~CChestAppearWindow() override;

    CSignal<> closed;

    void OnEvent(const char*, ob::gui::CBaseWidget*) override {}
    bool OnMouseDown(const ob::misc::IntVector&, int32_t, uint32_t, bool) override { return Advance(); }
    bool OnTap(const ob::misc::IntVector&, bool) override { return Advance(); }
    bool OnGesture28(const ob::misc::IntVector&, float, float, int32_t, bool) override { return Advance(); }
    bool OnDrag(const ob::misc::IntVector&, float, int32_t, bool) override { return Advance(); }
    void Update() override;

    bool IsAdvanced() const { return m_Advanced; }
    int32_t GetClosingMs() const { return m_ClosingMs; }

private:
    // Always true: the input is used.
    bool Advance();

    int32_t m_ClosingMs = 0;
    int32_t m_MinimumMs = kMinimumMs;
    int32_t m_AdvanceMs = kAdvanceMs;
    bool m_Advanced = false;
    int32_t m_OffsetX = 0;
    int32_t m_OffsetY = 0;
};

class CChestButtonWidget : public ob::gui::CWidget
{
public:
    static constexpr const char* kTemplate = "chest_button_widget";

    explicit CChestButtonWidget(CChest& chest);
    ~CChestButtonWidget() override;

    CSignal<> clicked;

    void Update() override;
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Refresh();

private:
    CChest* m_Chest;
    std::weak_ptr<void> m_Alive;
    bool m_TimerShown = false;
};

// The chest's button for the map's services list: a press opens the chest's start window.
ob::gui::WidgetPtr MakeChestServiceButton(CChest& chest);

class CChestStartWindow : public CWindow
{
public:
    static constexpr const char* kTemplate = "chest_start_end_window";

    explicit CChestStartWindow(CChest& chest);
    ~CChestStartWindow() override;

    void Update() override;
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

private:
    CChest* m_Chest;
    std::weak_ptr<void> m_Alive;
    ob::gui::CBaseWidget* m_TimerTime = nullptr;
};

class CChestTimeoutWindow : public CWindow
{
public:
    static constexpr const char* kTemplate = "chest_start_end_window";

    explicit CChestTimeoutWindow(CChest& chest);
    ~CChestTimeoutWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

private:
    CChest* m_Chest;
    std::weak_ptr<void> m_Alive;
    std::shared_ptr<char> m_Self = std::make_shared<char>();
};

class CChestWindow : public CWindow
{
public:
    static constexpr const char* kTemplate = "chest_window";
    // The requirements widget's source kind for the chest.
    static constexpr int kSourceKind = 4;

    explicit CChestWindow(CChest& chest);
    // Leaves the funds-changed signal.
    ~CChestWindow() override;

    // Fills the requirements again and enables "ok_button" when the player holds them.
    void Refresh();
    void Update() override;
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

private:
    bool IsChestTimeUp() const;

    CChest* m_Chest;
    std::weak_ptr<void> m_Alive;
};

// IChestWindows over the chest screen's windows.
class CChestWindowsHost final : public IChestWindows
{
public:
    void OpenStartWindow(CChest& chest, Closed closed) override;
    void OpenTimeoutWindow(CChest& chest, Closed closed) override;
    void OpenChestWindow(CChest& chest) override;
    void OpenAppearWindow(Closed closed) override;
    void OpenOfflineInfo(const std::string& image, Closed closed) override;
};

// Installs CChestWindowsHost as the chest's windows.
void InstallChestWindows();

} // namespace game
