// demo: the engine's application on the sample content. A window over the generated landscape
// with a title, a button and a click counter. The entry follows the game's order: crash handler,
// the content folder as the working folder, the shell, the application, Init, the first screen
// mode, the loop, Shutdown.
//
//     demo [--content DIR] [--frames N --screenshot FILE] [--click-at-frame K] [--size WxH]
//
// --frames N ends after N frames; --screenshot FILE writes the last one as PNG; --click-at-frame K
// clicks the button through the window's message queue after frame K (the loop takes one message
// per frame, so the click lands three frames later).

#include "engine/core/CGameConfig.h"
#include "engine/core/app/CApplication.h"
#include "engine/core/app/CStandaloneApplicationWindows.h"
#include "engine/core/app/CrashFilter.h"
#include "engine/core/app/FramePacer.h"
#include "engine/core/app/HeadlessRun.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CWindow.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CPackage.h"
#include "os/messages.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef OB_DEMO_CONTENT_DIR
#define OB_DEMO_CONTENT_DIR "content"
#endif

namespace
{

using namespace ob;

constexpr int kSourceW = 1024, kSourceH = 768;

WString Wide(const std::string& s)
{
    return WString(s.begin(), s.end());
}

class CDemoApplication : public core::CApplication
{
public:
    CDemoApplication() : CApplication(ShortString("profile1")) {}

    int clickAtFrame = -1;
    int width = 960, height = 540;

    bool Init() override
    {
        Renderer().SetSourceSize(kSourceW, kSourceH);
        core::SetFrameRate(60);
        if (!CApplication::Init())
            return false;
        if (!ChangeScreenMode(false, true, width, height) && !Renderer().m_Width)
            return false;
        LoadFonts();
        BuildWindow();
        return true;
    }

    void Shutdown() override
    {
        // The widgets hold textures of the packages that Shutdown unloads.
        m_Counter = nullptr;
        m_Button = nullptr;
        CApplication::Shutdown();
    }

    void Update() override
    {
        ++m_Frame;
        if (m_Frame == clickAtFrame && m_Button)
            ClickButton();
    }

private:
    void LoadFonts()
    {
        auto pending = std::make_shared<res::PendingPackages>();
        res::CResourceManager::Instance()->LoadPackage(ShortString("demo_ui"), pending);
        for (const auto& entry : *pending)
            if (auto package = entry.lock())
                package->FinishPending();
    }

    void BuildWindow()
    {
        auto window = misc::MakeRef<gui::CWindow>();
        window->SetSize(float(kSourceW), float(kSourceH));

        auto picture = misc::MakeRef<gui::CImageWidget>(ShortString("picture"), ShortString("picture"));
        picture->SetStretchType(gui::CImageWidget::kStretchMaximum);
        picture->SetPosition(0, 0);
        picture->SetSize(float(kSourceW), float(kSourceH));
        window->AddChild(picture);

        // The labels take their font, scale and text (from the strings) from the GUI asset.
        auto label = [](const char* id, float x, float y, float w, float h)
        {
            auto made = misc::MakeRef<gui::CLabelWidget>(ShortString(id));
            res::CGuiFactory* factory = res::CGuiFactory::Instance();
            if (factory == nullptr || !factory->ApplyTemplate(ShortString(id), made.get()))
                diag::CLog::Instance().Write("app", 3, "demo: the template %s is missing", id);
            made->SetPosition(x, y);
            made->SetSize(w, h);
            return made;
        };
        window->AddChild(label("demo_title", 64, 48, 600, 32));
        m_Counter = label("demo_counter", 64, 560, 400, 32);
        m_CounterText = m_Counter->GetText();
        window->AddChild(m_Counter);
        auto caption = label("demo_caption", 64 + 48, 620 + 20, 120, 16);
        // The caption is drawn over the button's plates: a sibling after it, not its label.
        m_Button = misc::MakeRef<gui::CButtonWidget>(graphics::CImage(), gui::WidgetPtr(),
                                                     ShortString("button"), 0, 0u);
        // One image widget per state (a widget is one child): the plate up for normal, over and
        // disabled, the darker plate for pressed.
        auto plate = [](const char* image, const char* name) {
            return gui::WidgetPtr(
                misc::MakeRef<gui::CImageWidget>(ShortString(image), ShortString(name)).get());
        };
        m_Button->SetPosition(64, 620);
        m_Button->SetSize(192, 56);
        m_Button->SetStateImages({plate("button", "normal"), plate("button", "over"),
                                  plate("button_pressed", "pressed"), plate("button", "disabled")},
                                 192, 56);
        m_Button->m_PressCallback = [this]
        {
            ++m_Clicks;
            WString text = m_CounterText;
            if (!text.empty())
                text.pop_back(); // the template's "0"
            m_Counter->SetText(text + Wide(std::to_string(m_Clicks)));
        };
        window->AddChild(gui::WidgetPtr(m_Button.get()));
        window->AddChild(caption);
        SetRootWindow(gui::CInputManager::RootPtr(window.get()));
    }

    // A press and a release at the button's centre, in window pixels, through the message queue.
    void ClickButton()
    {
        const graphics::CRenderer& r = Renderer();
        const int x = int(r.m_AspectOffset.x + (64 + 96) * r.m_AspectK.x);
        const int y = int(r.m_AspectOffset.y + (620 + 28) * r.m_AspectK.y);
        const int64_t at = os::MakePointParam(x, y);
        m_SystemIntegration->PostMessage(os::kWmMouseMove, 0, at);
        m_SystemIntegration->PostMessage(os::kWmLButtonDown, os::kMkLButton, at);
        m_SystemIntegration->PostMessage(os::kWmLButtonUp, 0, at);
    }

    int m_Frame = 0;
    int m_Clicks = 0;
    misc::CRefPtr<gui::CLabelWidget> m_Counter;
    WString m_CounterText;
    misc::CRefPtr<gui::CButtonWidget> m_Button;
};

int Usage()
{
    std::fprintf(stderr, "usage: demo [--content DIR] [--frames N] [--screenshot FILE] [--replay FILE] "
                         "[--click-at-frame K] "
                         "[--size WxH]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string content = OB_DEMO_CONTENT_DIR;
    int clickAt = -1, width = 960, height = 540;
    core::HeadlessOptions headless;
    const std::vector<std::string> args(argv, argv + argc);
    for (size_t i = 1; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        const bool more = i + 1 < args.size();
        std::string error;
        const core::HeadlessArg taken = core::TakeHeadlessOption(args, i, headless, error);
        if (taken == core::HeadlessArg::Taken)
            continue;
        if (taken == core::HeadlessArg::Bad)
        {
            std::fprintf(stderr, "demo: %s\n", error.c_str());
            return Usage();
        }
        if (arg == "--content" && more)
            content = args[++i];
        else if (arg == "--click-at-frame" && more)
            clickAt = std::atoi(args[++i].c_str());
        else if (arg == "--size" && more && std::sscanf(args[i + 1].c_str(), "%dx%d", &width, &height) == 2)
            ++i;
        else
            return Usage();
    }
    if (chdir(content.c_str()) != 0)
    {
        std::fprintf(stderr, "demo: no content folder %s (build the project first)\n", content.c_str());
        return 1;
    }
    std::string replayError;
    if (!core::LoadHeadlessReplay(headless, replayError))
    {
        std::fprintf(stderr, "demo: %s\n", replayError.c_str());
        return 1;
    }
    diag::InstallCrashFilter();

    int status = 1;
    {
        auto shell = std::make_unique<core::CStandaloneApplicationWindows>();
        CDemoApplication app;
        app.SetHeadlessRun(headless);
        app.clickAtFrame = clickAt;
        app.width = width;
        app.height = height;
        app.m_SystemIntegration = shell.get();
        if (app.Init())
        {
            shell->Run();
            const std::string& shot = headless.screenshot;
            if (!shot.empty() && app.HeadlessShotWritten())
                std::printf("demo: wrote %s\n", shot.c_str());
            else if (!shot.empty())
                std::fprintf(stderr, "demo: could not write the screenshot %s\n", shot.c_str());
            status = (shot.empty() || app.HeadlessShotWritten()) ? 0 : 1;
        }
        else
            std::fprintf(stderr, "demo: the application could not start (see the log in the user folder)\n");
        app.Shutdown();
        shell.reset();
    }
    return status;
}
