#pragma once
// The game's own scene-script commands: they steer the tutorial, open or close input on scene
// objects, move the map camera, slide the map's HUD, hand out resources and items and fly images to
// the map's buttons. Each does its work in its constructor and is done there, except the four that
// wait for an animation ("set_map_scale", "show_map_gui", "set_map_pos", "move_image_to_widget"),
// which are done when it ends. A wrong number of arguments, or a missing object, widget, resource or
// map window, does nothing and is done at once. Main thread only.

#include "qe/actions/CAction.h"
#include "qe/scripts/CCommandRegistry.h"

#include "engine/gui/CWidget.h"

#include <memory>
#include <string>

namespace game
{

// The eighteen commands, in their order, into the quest engine's registry.
void RegisterScriptCommands();

// The shared part: the arguments as texts and the count check.
class CGameCommand : public qe::scripts::CCommandBase
{
public:
    CGameCommand(const qe::scripts::CommandRecord& record, qe::CScene* scene, qe::CSavableState* owner);
    ~CGameCommand() override;
    void Update() override {}

protected:
    // False (and done) unless there are exactly that many arguments.
    bool Expect(size_t count);
    const std::string& Arg(size_t i) const { return m_Args[i]; }
    // Exactly "true".
    bool Flag(size_t i) const { return m_Args[i] == "true"; }
    int Int(size_t i) const;
    // A completion that does nothing once the command is gone.
    std::function<void()> Finisher(bool placeHints);

    std::vector<std::string> m_Args;
    std::shared_ptr<char> m_Alive = std::make_shared<char>();
};

#define GAME_SCRIPT_COMMAND(Name)                                                                            \
    class Name final : public CGameCommand                                                                   \
    {                                                                                                        \
    public:                                                                                                  \
        Name(const qe::scripts::CommandRecord& record, qe::CScene* scene, qe::CSavableState* owner);         \
    }

GAME_SCRIPT_COMMAND(CEnableCommand);
GAME_SCRIPT_COMMAND(CDisableCommand);
GAME_SCRIPT_COMMAND(CTutorialEnableKeyCommand);
GAME_SCRIPT_COMMAND(CTutorialEnableClickCommand);
GAME_SCRIPT_COMMAND(CTutorialEnableTapCommand);
GAME_SCRIPT_COMMAND(CTutorialEndStepCommand);
GAME_SCRIPT_COMMAND(CTutorialStartStepCommand);
GAME_SCRIPT_COMMAND(CTutorialProxyTapCommand);
GAME_SCRIPT_COMMAND(CSetMapScaleCommand);
GAME_SCRIPT_COMMAND(CEndIntroCommand);
GAME_SCRIPT_COMMAND(CSlideMapGUICommand);
GAME_SCRIPT_COMMAND(CSetMapPositionCommand);
GAME_SCRIPT_COMMAND(CAddResourceCommand);
GAME_SCRIPT_COMMAND(CDisableButtonCommand);
GAME_SCRIPT_COMMAND(CSaveTutorialCommand);
GAME_SCRIPT_COMMAND(CEnableAllianceCommand);
GAME_SCRIPT_COMMAND(CDropItemCommand);

#undef GAME_SCRIPT_COMMAND

class CMoveImageToWidgetCommand final : public CGameCommand
{
public:
    static constexpr int32_t kDesignWidth = 2732;
    static constexpr int32_t kDesignHeight = 1536;
    static constexpr float kImageSize = 128.0f;

    CMoveImageToWidgetCommand(const qe::scripts::CommandRecord& record, qe::CScene* scene,
                              qe::CSavableState* owner);
    // A command dropped mid-flight takes its image with it.
    ~CMoveImageToWidgetCommand() override;
    void Update() override { m_Actions.Update(); }

    ob::gui::CBaseWidget* GetImage() const { return m_Image.get(); }

private:
    static void OnArrived(void* command, qe::actions::CAction& action);

    qe::actions::CActionRunner m_Actions;
    ob::gui::WidgetPtr m_Image;
    qe::CSceneObject* m_StartObject = nullptr; // of the command's scene, which outlives the command
};

} // namespace game
