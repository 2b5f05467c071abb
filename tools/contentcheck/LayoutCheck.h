#pragma once
// The layout check: every window template of the built content is built through the engine's own
// template reader (CGuiFactory, the widget types, the layout boxes, the labels' fonts and scales, the
// buttons' pictures) headless, placed as the game places its windows (a full-screen window takes the
// screen, any other is centred on it) at each screen size the game supports, in each language of the
// strings, and what a player would see wrong is reported:
//   - a text that does not fit its box: a caption keeps a margin from its button's edges (the
//     button's frame), any other text stays inside its label;
//   - a widget partly outside its parent (the window or its container);
//   - a window partly off the screen;
//   - two shown widgets of one parent (or of neighbouring boxes that draw nothing themselves) that
//     overlap, unless one is the other's background, a mark on it or its caption, or both stand at
//     the same point (alternatives);
//   - a drawn box with nothing to draw: a button without a picture or a caption, a button whose
//     picture frames nothing, a text without a font.
// A label the template leaves empty is filled at run time; it is checked with the longest value the
// content can give (docs/packager.md tells which). The other top-level templates (rows, items,
// buttons the code places) are checked the same way inside their own box.
//
// Widget types of the game are not in the engine: a game type is built as the engine class it
// derives from for layout purposes (a picture widget, else a plain box whose content the game
// makes at run time; such a box is never reported empty).

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}
namespace ob::gui
{
class CBaseWidget;
class CWindow;
} // namespace ob::gui

namespace tools::contentcheck
{

struct Screen
{
    int width = 0;
    int height = 0;
};

// The logical screens the game lays its windows out on: 4:3 and its widest.
inline const std::vector<Screen> kGameScreens = {{2048, 1536}, {2732, 1536}};

struct LayoutReport
{
    // One line each: template [screens]: widget: what is wrong, with the numbers.
    std::vector<std::string> faults;
    // The content could not be read (no package, a package that does not register).
    std::vector<std::string> errors;
    size_t windows = 0;   // window templates laid out
    size_t templates = 0; // other templates laid out
};

struct LayoutOptions
{
    std::string content; // the built content folder (its packages/)
    std::vector<Screen> screens = kGameScreens;
    // The strings' languages, each laid out apart ("" keeps the strings factory's own choice); a
    // fault found in some of them only names them.
    std::vector<std::string> languages = {"en"};
    // The string numbers the content gives as names (titles, a hidden object's name) and as texts
    // (descriptions), whose longest a label filled at run time is checked with; when empty, the
    // longest of the tables' strings that reads as a name (at most three words, no sentence), and
    // the longest of all.
    std::set<int32_t> nameStrings;
    std::set<int32_t> textStrings;
    // The names of each kind (NameKind): the string numbers the content gives as a quest's title,
    // an artefact's name..., and names the content gives as they stand (the people of the server's
    // data). A label whose kind can be told is checked with the longest of its kind.
    std::map<std::string, std::set<int32_t>> kindStrings;
    std::map<std::string, std::vector<std::string>> kindNames;
};

// The kind of name ("quest", "artefact", "person"...) a widget's, element's or file's name tells,
// by the last word of a kind it holds; "" when it tells none. Case is ignored.
std::string NameKind(std::string_view name);

// Loads every package of the content folder into a fresh engine resource system (images, fonts,
// strings, clips, GUI) and checks every template of its GUI assets.
LayoutReport CheckContentLayouts(const LayoutOptions& options);

// The pieces the gallery (tools/gallery) shares, over the GUI assets loaded in the process:
// the game's widget types found in them, built as their engine classes (first registration wins);
void RegisterGameWidgetStandIns();
// the window templates, by id, each as the game finds it (the asset whose id sorts first);
std::vector<std::pair<std::string, const ob::core::CSettingsGroup*>> WindowTemplates();
// a window placed as the game places it: a full-screen one ("fullscreen") takes at least the
// screen and arranges what is anchored to its edges, any other is centred on the screen;
void PlaceWindowOnScreen(ob::gui::CWindow& window, const ob::core::CSettingsGroup& element,
                         const Screen& screen);
// every label the templates leave empty given its longest run-time value.
void FillRunTimeTexts(ob::gui::CBaseWidget& root);

} // namespace tools::contentcheck
