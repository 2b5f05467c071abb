// gallery: every window template of the built content, opened in turn over the map, each drawn by the
// engine's application and written as a PNG, for scripts/gallery's page. The windows are built and
// placed as the layout check builds them (tools/contentcheck/LayoutCheck.h): the engine's template
// reader, the game's widget types as their engine classes, full-screen windows on the whole screen and
// the others centred, the labels the game fills at run time with the longest value the content gives.
// The map is its window's template (the bars round the screen) over the map's landscape.
//
//     gallery --content DIR --out DIR --screen WxH [--pixels WxH]
//
// --screen is the logical screen the windows are laid out on (2048x1536, 2732x1536); --pixels the
// size of the pictures (by default the largest of the screen's shape that the headless display of
// 1024 x 768 holds: 1024 x 768, 1024 x 576). Writes DIR/<template>@<W>x<H>.png and prints one
// line per picture; ends with 1 when a picture could not be written.

#include "engine/core/app/CApplication.h"
#include "engine/core/app/CStandaloneApplicationWindows.h"
#include "engine/core/app/CrashFilter.h"
#include "engine/core/app/FramePacer.h"
#include "engine/core/app/HeadlessRun.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CRenderer.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CWindow.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CPackage.h"
#include "engine/res/CResourceManager.h"
#include "tools/contentcheck/LayoutCheck.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using namespace ob;
using tools::contentcheck::Screen;

// The map's window and the picture its scene lies on.
constexpr const char* kMapWindow = "map_window";
constexpr const char* kMapPicture = "picture";
// Frames drawn with a window open before its picture is taken: the first lays it out, the second
// shows it settled.
constexpr int kFramesPerWindow = 2;
constexpr int kDisplayWide = 1024, kDisplayHigh = 768;

class CGalleryApplication : public core::CApplication
{
public:
    CGalleryApplication() : CApplication(ShortString("profile1")) {}

    Screen screen;
    int pixelsWide = 0, pixelsHigh = 0;
    std::string out;
    int failures = 0;

    bool Init() override
    {
        Renderer().SetSourceSize(screen.width, screen.height);
        core::SetFrameRate(60);
        if (!CApplication::Init())
            return false;
        if (!ChangeScreenMode(false, true, pixelsWide, pixelsHigh) && !Renderer().m_Width)
            return false;
        LoadEveryPackage();
        tools::contentcheck::RegisterGameWidgetStandIns();
        m_Windows = tools::contentcheck::WindowTemplates();
        BuildMap();
        return true;
    }

    void Shutdown() override
    {
        m_Open = nullptr;
        m_HiddenBars.clear();
        m_Map = nullptr;
        CApplication::Shutdown();
    }

    void Update() override
    {
        if (m_Open || m_Next > m_Windows.size())
            return;
        m_Drawn = 0;
        if (m_Next == 0)
        {
            m_Shown = kMapWindow; // the map alone first
            m_Open = m_Map;
            return;
        }
        const auto& [id, element] = m_Windows[m_Next - 1];
        m_Shown = id;
        auto window = misc::MakeRef<gui::CWindow>();
        res::CGuiFactory* factory = res::CGuiFactory::Instance();
        if (factory == nullptr || !factory->ApplyTemplate(ShortString(std::string_view(id)), window.get()))
        {
            std::fprintf(stderr, "gallery: the template %s does not read\n", id.c_str());
            ++failures;
            ++m_Next;
            return;
        }
        tools::contentcheck::PlaceWindowOnScreen(*window, *element, screen);
        tools::contentcheck::FillRunTimeTexts(*window);
        // A full-screen window takes the map's place (the game hides its owner): the landscape stays.
        ShowMapBars(element->GetAttributeValue(ShortString("fullscreen")) != "true");
        m_Map->ShowModal(window);
        m_Open = window;
    }

    void OnFrameDrawn(graphics::CRenderer& renderer) override
    {
        if (!m_Open || ++m_Drawn < kFramesPerWindow)
            return;
        const std::string path = out + "/" + m_Shown + "@" + std::to_string(screen.width) + "x" +
                                 std::to_string(screen.height) + ".png";
        uint32_t width = 0, height = 0;
        if (core::WriteScreenshot(renderer, path, width, height))
            std::printf("gallery: wrote %s (%ux%u)\n", path.c_str(), width, height);
        else
        {
            std::fprintf(stderr, "gallery: could not write %s\n", path.c_str());
            ++failures;
        }
        if (m_Open != m_Map)
            m_Map->CloseModalChild();
        ShowMapBars(true);
        m_Open = nullptr;
        if (++m_Next > m_Windows.size() && m_SystemIntegration != nullptr)
            m_SystemIntegration->Quit();
    }

private:
    // The game loads its packages as its windows ask; the gallery shows them all, so it loads them all.
    void LoadEveryPackage()
    {
        res::CResourceManager* manager = res::CResourceManager::Instance();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("packages", ec))
        {
            if (entry.path().extension() != ".pkg")
                continue;
            const ShortString name{std::string_view(entry.path().stem().string())};
            if (manager->FindRegisteredPackage(name, false) == manager->PackagesEnd())
            {
                ShortString registered;
                manager->RegisterPackageFile(
                    fs::CPath::FromUtf8(std::filesystem::absolute(entry.path()).string()), registered, false);
            }
            auto pending = std::make_shared<res::PendingPackages>();
            manager->LoadPackage(name, pending);
            for (const auto& loaded : *pending)
                if (auto package = loaded.lock())
                    package->FinishPending();
        }
    }

    // The root: the map's window over the map's picture, stretched to the screen.
    void BuildMap()
    {
        m_Map = misc::MakeRef<gui::CWindow>();
        for (const auto& [id, element] : m_Windows)
            if (id == kMapWindow)
            {
                if (res::CGuiFactory* factory = res::CGuiFactory::Instance())
                    factory->ApplyTemplate(ShortString(kMapWindow), m_Map.get());
                tools::contentcheck::PlaceWindowOnScreen(*m_Map, *element, screen);
                tools::contentcheck::FillRunTimeTexts(*m_Map);
            }
        // Its picture is the first: the map alone.
        std::erase_if(m_Windows, [](const auto& window) { return window.first == kMapWindow; });
        m_Map->SetPosition(0, 0);
        m_Map->SetSize(float(screen.width), float(screen.height), true);
        auto picture =
            misc::MakeRef<gui::CImageWidget>(ShortString(kMapPicture), ShortString("__gallery_map"));
        picture->SetStretchType(gui::CImageWidget::kStretchMaximum);
        picture->SetSize(float(screen.width), float(screen.height));
        picture->SetLayer(-1);
        m_Map->AddChild(picture);
        m_Picture = picture.get();
        SetRootWindow(gui::CInputManager::RootPtr(m_Map.get()));
    }

    // Hides the map's window but its landscape, or shows again what it hid.
    void ShowMapBars(bool shown)
    {
        if (shown)
        {
            for (const gui::WidgetPtr& child : m_HiddenBars)
                child->ClearFlags(gui::kWidgetHidden);
            m_HiddenBars.clear();
            return;
        }
        for (const gui::WidgetPtr& child : m_Map->GetChildren())
            if (child.get() != m_Picture && !child->HasFlags(gui::kWidgetHidden))
            {
                child->SetFlags(gui::kWidgetHidden);
                m_HiddenBars.push_back(child);
            }
    }

    std::vector<std::pair<std::string, const core::CSettingsGroup*>> m_Windows;
    const gui::CBaseWidget* m_Picture = nullptr;
    std::vector<gui::WidgetPtr> m_HiddenBars;
    misc::CRefPtr<gui::CWindow> m_Map;
    misc::CRefPtr<gui::CWindow> m_Open;
    std::string m_Shown;
    size_t m_Next = 0; // 0: the map alone; i: the window i - 1
    int m_Drawn = 0;
};

int Usage()
{
    std::fprintf(stderr, "usage: gallery --content DIR --out DIR --screen WxH [--pixels WxH]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string content, out;
    Screen screen;
    int pixelsWide = 0, pixelsHigh = 0;
    const std::vector<std::string> args(argv, argv + argc);
    for (size_t i = 1; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        const bool more = i + 1 < args.size();
        if (arg == "--content" && more)
            content = args[++i];
        else if (arg == "--out" && more)
            out = args[++i];
        else if (arg == "--screen" && more &&
                 std::sscanf(args[i + 1].c_str(), "%dx%d", &screen.width, &screen.height) == 2)
            ++i;
        else if (arg == "--pixels" && more &&
                 std::sscanf(args[i + 1].c_str(), "%dx%d", &pixelsWide, &pixelsHigh) == 2)
            ++i;
        else
            return Usage();
    }
    if (content.empty() || out.empty() || screen.width <= 0 || screen.height <= 0)
        return Usage();
    if (pixelsWide <= 0 || pixelsHigh <= 0)
    {
        // The headless display is 1024 x 768: the largest picture of the screen's shape it holds.
        const double scale =
            std::min(double(kDisplayWide) / screen.width, double(kDisplayHigh) / screen.height);
        pixelsWide = int(screen.width * scale);
        pixelsHigh = int(screen.height * scale);
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    out = std::filesystem::absolute(out, ec).string();
    if (chdir(content.c_str()) != 0)
    {
        std::fprintf(stderr, "gallery: no content folder %s (build the target demo_content first)\n",
                     content.c_str());
        return 1;
    }
    diag::InstallCrashFilter();

    int status = 1;
    {
        auto shell = std::make_unique<core::CStandaloneApplicationWindows>();
        CGalleryApplication app;
        app.screen = screen;
        app.pixelsWide = pixelsWide;
        app.pixelsHigh = pixelsHigh;
        app.out = out;
        app.m_SystemIntegration = shell.get();
        if (app.Init())
        {
            shell->Run();
            status = app.failures == 0 ? 0 : 1;
        }
        else
            std::fprintf(stderr,
                         "gallery: the application could not start (see the log in the user folder)\n");
        app.Shutdown();
        shell.reset();
    }
    return status;
}
