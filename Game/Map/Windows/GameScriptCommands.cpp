/*
 * Implements the commands that scene scripts call by name to steer the tutorial, the map window,
 * the player's funds and drops. Each command does its work in its constructor, reading the
 * script's arguments as text by position, and sets m_Done once the script may go on. Most are done
 * before the constructor returns. Zooming, scrolling, sliding the map GUI and moving an image stay
 * open until a callback sets m_Done, and that callback may come after the command is gone, so each
 * of them guards against it. RegisterScriptCommands ties the script names to the classes.
 */
#include "Game/Map/Windows/GameScriptCommands.h"

#include "Game/Economy/CFundElement.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/EconomyData.h"
#include "Game/Map/CMap.h"
#include "Game/Map/Windows/CMapCamera.h"
#include "Game/Map/Windows/CMapWindow.h"
#include "Game/Tutorial/CTutorial.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Rewards/CDropEntry.h"
#include "Game/Windows/Rewards/CDropManager.h"

#include "engine/gui/CImageWidget.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"
#include "qe/actions/Actions.h"

#include <cstdlib>

namespace game
{

using qe::scripts::CommandRecord;

CGameCommand::CGameCommand(const CommandRecord& record, qe::CScene* scene, qe::CSavableState* owner)
    : CCommandBase(record, scene, owner)
{
    // Arguments are kept as text and converted only where a command reads them, so one record can
    // mix names, numbers and flags.
    for (uint32_t i = 0; i < record.ArgumentCount(); ++i)
        m_Args.emplace_back(record.Value(i).View());
}

CGameCommand::~CGameCommand() = default;

// The count must match exactly. On a mismatch the command is marked done, so a badly written
// script line is skipped rather than holding up the script. The caller must then return at once,
// because Arg, Int and Flag read by index: "set_map_scale" with two arguments does nothing and
// finishes.
bool CGameCommand::Expect(size_t count)
{
    if (m_Args.size() == count)
        return true;
    m_Done = true;
    return false;
}

// Follows atoi: "12abc" gives 12, and text without a leading number gives 0. The index is not
// checked here, so Expect has to come first.
int CGameCommand::Int(size_t i) const
{
    return std::atoi(m_Args[i].c_str());
}

// Makes the callback for work that outlives the constructor. The caller leaves m_Done false and
// hands this over; the script waits until it is called.
std::function<void()> CGameCommand::Finisher(bool placeHints)
{
    return [this, alive = std::weak_ptr<char>(m_Alive), placeHints]
    {
        // The lambda holds a plain this, so the weak pointer must be tested before any member is
        // touched. It expires together with the command's m_Alive, and a late call then does
        // nothing.
        if (alive.expired())
            return;
        // The map window is looked up again at call time, since it may have closed while the move
        // was running. Hints are placed before m_Done, so they are in position when the script
        // goes on.
        if (placeHints)
            if (CMapWindow* map = CMapWindow::Current())
                map->PlaceTutorialHints();
        m_Done = true;
    };
}

namespace
{

// The top-level object of the command's scene.
qe::CSceneObject* FindTopLevel(qe::CScene* scene, const std::string& name)
{
    // A missing scene and an unknown name both give null, which lets callers handle them with one
    // test.
    return scene != nullptr ? scene->FindObject(ob::ShortString(name.c_str())) : nullptr;
}

} // namespace

CEnableCommand::CEnableCommand(const CommandRecord& record, qe::CScene* scene, qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    if (!Expect(1))
        return;
    // Clears only the input bit and leaves the other flags alone. The cast is needed because the
    // bit operators widen to int. An unknown object is passed over and the command still finishes.
    if (qe::CSceneObject* object = FindTopLevel(m_Scene, Arg(0)))
        object->m_Flags = static_cast<uint16_t>(object->m_Flags & ~qe::kFlagNoInput);
    m_Done = true;
}

CDisableCommand::CDisableCommand(const CommandRecord& record, qe::CScene* scene, qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    if (!Expect(1))
        return;
    // Sets a bit and counts nothing: after two "disable" commands a single "enable" restores
    // input.
    if (qe::CSceneObject* object = FindTopLevel(m_Scene, Arg(0)))
        object->m_Flags = static_cast<uint16_t>(object->m_Flags | qe::kFlagNoInput);
    m_Done = true;
}

CTutorialEnableKeyCommand::CTutorialEnableKeyCommand(const CommandRecord& record, qe::CScene* scene,
                                                     qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    if (!Expect(1))
        return;
    CTutorial::Instance().SetEnableKey(Flag(0));
    m_Done = true;
}

CTutorialEnableClickCommand::CTutorialEnableClickCommand(const CommandRecord& record, qe::CScene* scene,
                                                         qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    if (!Expect(1))
        return;
    CTutorial::Instance().SetEnableClick(Flag(0));
    m_Done = true;
}

CTutorialEnableTapCommand::CTutorialEnableTapCommand(const CommandRecord& record, qe::CScene* scene,
                                                     qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    if (!Expect(1))
        return;
    CTutorial::Instance().SetEnableTap(Flag(0));
    m_Done = true;
}

CTutorialEndStepCommand::CTutorialEndStepCommand(const CommandRecord& record, qe::CScene* scene,
                                                 qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    if (!Expect(1))
        return;
    CTutorial::Instance().EndStep(ob::ShortString(Arg(0).c_str()));
    m_Done = true;
}

CTutorialStartStepCommand::CTutorialStartStepCommand(const CommandRecord& record, qe::CScene* scene,
                                                     qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    if (!Expect(1))
        return;
    // The command is done as soon as StartStep returns, so the script does not wait for the player
    // to complete the step.
    CTutorial::Instance().StartStep(ob::ShortString(Arg(0).c_str()));
    m_Done = true;
}

CTutorialProxyTapCommand::CTutorialProxyTapCommand(const CommandRecord& record, qe::CScene* scene,
                                                   qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    if (!Expect(1))
        return;
    CTutorial::Instance().SetProxyTap(Flag(0));
    m_Done = true;
}

CSetMapScaleCommand::CSetMapScaleCommand(const CommandRecord& record, qe::CScene* scene,
                                         qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    if (!Expect(3))
        return;
    CMapWindow* map = CMapWindow::Current();
    // A zoom refused while the camera moves would never call back: the script goes on at once.
    if (map == nullptr || map->GetAnimator() == nullptr ||
        map->GetAnimator()->GetState() != CCameraAnimator::kIdle)
    {
        m_Done = true;
        return;
    }
    // Argument 0 is the scale and may have a fraction; 1 and 2 are a whole-number point. "1.5",
    // "300", "200" becomes ZoomTo(1.5, {300, 200}). m_Done stays false until the zoom calls back,
    // and hints are not placed again.
    map->ZoomTo(static_cast<float>(std::atof(Arg(0).c_str())), {Int(1), Int(2)}, Finisher(false));
}

CEndIntroCommand::CEndIntroCommand(const CommandRecord& record, qe::CScene* scene, qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    // Set first, so that each early return below leaves the command finished. The arguments are
    // not counted or read.
    m_Done = true;
    // The top window may be a dialog opened over the intro, so the owner chain is climbed to its
    // root. Only a root named "intro_window" is closed; with another root nothing happens.
    ob::gui::CWindow* root = ob::core::GetTopWindow();
    while (root != nullptr && root->GetOwner() != nullptr)
        root = root->GetOwner();
    if (root == nullptr || std::string_view(root->GetName().c_str()) != "intro_window")
        return;
    // The result is stored before the window is marked for removal. A root that is not a game
    // window is removed without one.
    if (CWindow* window = AsGameWindow(root))
        window->SetResult(1);
    root->SetFlags(ob::gui::kWidgetPendingRemoval);
}

CSlideMapGUICommand::CSlideMapGUICommand(const CommandRecord& record, qe::CScene* scene,
                                         qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    if (!Expect(1))
        return;
    CMapWindow* map = CMapWindow::Current();
    if (map == nullptr)
    {
        m_Done = true;
        return;
    }
    // The script waits until the slide reports back, and the tutorial hints are then placed again.
    map->ShowMapGui(Flag(0), Finisher(true));
}

CSetMapPositionCommand::CSetMapPositionCommand(const CommandRecord& record, qe::CScene* scene,
                                               qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    if (!Expect(3))
        return;
    CMapWindow* map = CMapWindow::Current();
    if (map == nullptr)
    {
        m_Done = true;
        return;
    }
    // The point comes from arguments 1 and 2, while argument 0 goes in as the second parameter:
    // "500", "120", "340" becomes ScrollTo({120, 340}, 500).
    map->ScrollTo({Int(1), Int(2)}, Int(0), Finisher(true));
}

CAddResourceCommand::CAddResourceCommand(const CommandRecord& record, qe::CScene* scene,
                                         qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    if (!Expect(2))
        return;
    m_Done = true;
    const ob::ShortString id(Arg(1).c_str());
    CFundsHolder* holder = CFundsHolder::Instance();
    // The id is free text from the script, so it must name a known resource before anything is
    // added. The number comes first here and the id second, the reverse of "drop_item".
    if (holder == nullptr || !economy::FindResourceDescription(id))
        return;
    holder->AddResource(CGameResource(id, Int(0)));
}

CDisableButtonCommand::CDisableButtonCommand(const CommandRecord& record, qe::CScene* scene,
                                             qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    if (!Expect(2))
        return;
    m_Done = true;
    // A false flag is passed on as well, so this one command covers both directions.
    if (CMapWindow* map = CMapWindow::Current())
        map->SetButtonDisabled(Arg(0), Flag(1));
}

CSaveTutorialCommand::CSaveTutorialCommand(const CommandRecord& record, qe::CScene* scene,
                                           qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    // Only marks the tutorial as changed; the command itself writes nothing.
    CTutorial::Instance().MarkDirty();
    m_Done = true;
}

CEnableAllianceCommand::CEnableAllianceCommand(const CommandRecord& record, qe::CScene* scene,
                                               qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    m_Done = true;
}

CDropItemCommand::CDropItemCommand(const CommandRecord& record, qe::CScene* scene, qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    // The arguments are id, number, kind, x and y. With "5", "0", "100", "200" after the id, five
    // of that resource drop at (100, 200).
    if (!Expect(5))
        return;
    m_Done = true;
    CMap* map = CMap::Current();
    CDropManager* drops = map != nullptr ? map->GetActiveDropManager() : nullptr;
    if (drops == nullptr)
        return;
    const ob::ShortString id(Arg(0).c_str());
    const ob::misc::FloatVector at{static_cast<float>(Int(3)), static_cast<float>(Int(4))};
    // Kind 0 is a resource and 1 an artefact; other kinds drop nothing.
    switch (Int(2))
    {
    case 0:
        if (economy::FindResourceDescription(id))
            drops->Drop(at, CDropEntry(CGameResource(id, Int(1)), drops));
        break;
    case 1:
        drops->Drop(at, CDropEntry(CGameArtefact(id, Int(1)), drops));
        break;
    default:
        break;
    }
    // Runs for each kind, even when the switch dropped nothing.
    drops->ThrowAll();
}

CMoveImageToWidgetCommand::CMoveImageToWidgetCommand(const CommandRecord& record, qe::CScene* scene,
                                                     qe::CSavableState* owner)
    : CGameCommand(record, scene, owner)
{
    if (!Expect(6))
        return;
    CMapWindow* map = CMapWindow::Current();
    // No map window and no such widget both leave this empty, so one test below ends the command
    // in either case.
    const ob::gui::WidgetPtr target =
        map != nullptr ? map->FindChildRecursive(ob::ShortString(Arg(3).c_str())) : ob::gui::WidgetPtr();
    if (!target)
    {
        m_Done = true;
        return;
    }
    // Arguments 4 and 5 count only when argument 1 is empty, yet all six must be given.
    ob::misc::FloatVector start{static_cast<float>(Int(4)), static_cast<float>(Int(5))};
    if (!Arg(1).empty())
    {
        m_StartObject = FindTarget(Arg(1).c_str());
        // A named object that is not found ends the command; there is no fall back to the
        // coordinates.
        if (m_StartObject == nullptr)
        {
            m_Done = true;
            return;
        }
        // Scene positions are laid out for the design size; the screen shows its middle.
        const ob::misc::IntVector screen = GetScreenSize();
        const ob::misc::FloatVector at = m_StartObject->GetPosition();
        // Takes off half of the surplus width but all of the surplus height, then 64 on each axis,
        // and cuts to whole pixels. With a design 200 wider and 100 taller than the screen, an
        // object at (500, 400) starts the image at (336, 236).
        start = {static_cast<float>(
                     static_cast<int32_t>(at.x - static_cast<float>((kDesignWidth - screen.x) / 2) - 64.0f)),
                 static_cast<float>(
                     static_cast<int32_t>(at.y - static_cast<float>(kDesignHeight - screen.y) - 64.0f))};
    }
    ob::misc::CRefPtr<ob::gui::CImageWidget> image(new ob::gui::CImageWidget());
    image->SetImage(ob::ShortString(Arg(0).c_str()));
    image->SetSize(kImageSize, kImageSize);
    image->SetPosition(start);
    m_Image = image;
    map->AddChild(m_Image);
    // The image is a child of the map window, so its goal must be relative to that window. A
    // target at (700, 500) and a map at (100, 50) give (600, 450).
    const ob::misc::FloatVector targetAt = target->GetPosition(true);
    const ob::misc::FloatVector mapAt = map->GetPosition(true);
    const ob::misc::FloatVector to{targetAt.x - mapAt.x, targetAt.y - mapAt.y};
    // Without the clamp a negative argument would wrap in the unsigned cast, -1 becoming
    // 4294967295. The queue keeps a plain pointer to this command, which is why the destructor
    // aborts it.
    m_Actions.Enqueue(new qe::actions::CMoveAction(m_Image, to, static_cast<uint32_t>(std::max(0, Int(2)))),
                      &CMoveImageToWidgetCommand::OnArrived, this, true);
}

CMoveImageToWidgetCommand::~CMoveImageToWidgetCommand()
{
    // Actions are stopped first, as they hold a pointer to this command. The map window also holds
    // the image, so dropping m_Image alone would leave it on screen. After a normal arrival
    // m_Image is already empty.
    m_Actions.AbortAll();
    if (m_Image)
        m_Image->SetFlags(ob::gui::kWidgetPendingRemoval);
}

// Static because the queue takes a plain function; the command pointer is the one given to
// Enqueue. Letting go of m_Image here keeps the destructor from marking it again.
void CMoveImageToWidgetCommand::OnArrived(void* command, qe::actions::CAction&)
{
    auto* self = static_cast<CMoveImageToWidgetCommand*>(command);
    if (self->m_Image)
        self->m_Image->SetFlags(ob::gui::kWidgetPendingRemoval);
    self->m_Image.reset();
    self->m_Done = true;
}

// The strings are what scripts call, so changing one breaks the scripts that use it, while a class
// can be renamed freely. A new command needs its line here to be found by name.
void RegisterScriptCommands()
{
    using qe::scripts::MakeCommand;
    qe::scripts::CCommandRegistry& registry = qe::scripts::CCommandRegistry::Instance();
    registry.Register("enable", &MakeCommand<CEnableCommand>);
    registry.Register("disable", &MakeCommand<CDisableCommand>);
    registry.Register("enable_key", &MakeCommand<CTutorialEnableKeyCommand>);
    registry.Register("enable_click", &MakeCommand<CTutorialEnableClickCommand>);
    registry.Register("enable_tap", &MakeCommand<CTutorialEnableTapCommand>);
    registry.Register("end_step", &MakeCommand<CTutorialEndStepCommand>);
    registry.Register("start_step", &MakeCommand<CTutorialStartStepCommand>);
    registry.Register("proxy_tap", &MakeCommand<CTutorialProxyTapCommand>);
    registry.Register("set_map_scale", &MakeCommand<CSetMapScaleCommand>);
    registry.Register("end_intro", &MakeCommand<CEndIntroCommand>);
    registry.Register("show_map_gui", &MakeCommand<CSlideMapGUICommand>);
    registry.Register("set_map_pos", &MakeCommand<CSetMapPositionCommand>);
    registry.Register("add_resource", &MakeCommand<CAddResourceCommand>);
    registry.Register("disable_button", &MakeCommand<CDisableButtonCommand>);
    registry.Register("save_tutorial", &MakeCommand<CSaveTutorialCommand>);
    registry.Register("enable_alliance", &MakeCommand<CEnableAllianceCommand>);
    registry.Register("drop_item", &MakeCommand<CDropItemCommand>);
    registry.Register("move_image_to_widget", &MakeCommand<CMoveImageToWidgetCommand>);
}

} // namespace game
