#pragma once
// Scriptable recording stand-ins of the services the game windows call: the tutorial (a step that
// can be switched on, overlays that record the points pressed in them), the game session (started
// flag, "proof_purchase" and its saves) and the events schedule. Install them with
// game::CScopedService.

#include "Game/Services/IEventsSchedule.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/ITutorial.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support
{

class CRecordingTutorialWidget : public game::ITutorialWidget
{
public:
    CRecordingTutorialWidget() : ITutorialWidget(ob::ShortString("tutorial_widget")) {}
    void OnButtonPressed(const ob::misc::IntVector& point) override { pressed.push_back(point); }
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override
    {
        return ob::misc::MakeRef<CRecordingTutorialWidget>();
    }
    std::vector<ob::misc::IntVector> pressed;
};

class CRecordingTutorial : public game::ITutorial
{
public:
    bool IsActive() override { return active; }
    ob::misc::CRefPtr<game::ITutorialWidget> CreateTutorialWidget(const ob::ShortString& windowName,
                                                                  ob::gui::CWindow&) override
    {
        windowNames.emplace_back(windowName.View());
        auto widget = ob::misc::MakeRef<CRecordingTutorialWidget>();
        widgets.push_back(widget);
        return widget;
    }

    bool IsKeyInputEnabled() override { return keyInput; }

    bool active = false;
    bool keyInput = true;
    std::vector<std::string> windowNames;
    std::vector<ob::misc::CRefPtr<CRecordingTutorialWidget>> widgets;
};

class CRecordingGameSession : public game::IGameSession
{
public:
    bool HasGameStarted() override { return started; }
    bool GetProofPurchase() override { return proofPurchase; }
    void SetProofPurchase(bool on) override { proofPurchase = on; }
    // Records the value the save wrote.
    void SaveLocalState() override { saved.push_back(proofPurchase); }

    bool started = true;
    bool proofPurchase = true;
    std::vector<bool> saved;
};

class CScriptedGameEvent : public game::IGameEvent
{
public:
    explicit CScriptedGameEvent(std::string name) : name(std::move(name)) {}
    std::string GetName() const override { return name; }
    std::string name;
};

class CRecordingEventsSchedule : public game::IEventsSchedule
{
public:
    std::shared_ptr<game::IGameEvent> GetCurrentEvent() override
    {
        ++queries;
        return current;
    }
    std::shared_ptr<game::IGameEvent> current;
    int queries = 0;
};

} // namespace testing_support
