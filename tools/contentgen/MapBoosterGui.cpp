// The boosters' buttons are the size of the column's other buttons (120 x 80, as the chest's and a
// sale's): a caption with the booster's effect over the whole button, "start" below it while the
// booster waits, "timer" in the same place while it runs, and the hint arrow hidden until the game
// shows it. The info window is a dialog of the generator's kind (its numbers are doubled when drawn).
#include "MapBoosterGui.h"

namespace contentgen
{
namespace
{

struct BoosterButton
{
    const char* booster; // the id in properties/map_boosters.xml
    const char* caption;
};

constexpr BoosterButton kButtons[] = {
    {"map_booster_hog_cost", "-25%"},
    {"map_booster_hog_score", "+20%"},
    {"map_booster_energyx2", "X2"},
};

std::string Label(const char* id, int x, int y, const char* text = "")
{
    return std::string("    <label_widget id=\"") + id + "\" label_template=\"game_text\" text=\"" + text +
           "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>\n";
}

std::string Button(const char* id, const char* text, int x, int y)
{
    return std::string("    <button_widget id=\"") + id + "\" button_template=\"game_button\" text=\"" + text +
           "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>\n";
}

std::string ButtonTemplate(const BoosterButton& b)
{
    return std::string("  <window id=\"") + b.booster + "_button\" width=\"120\" height=\"80\">\n" +
           "    <button_widget id=\"button\" button_template=\"game_button\" text=\"" + b.caption +
           "\" x=\"0\" y=\"0\" width=\"120\" height=\"80\"/>\n" + Label("start", 10, 56, "START") +
           Label("timer", 10, 56) +
           "    <widget id=\"arrow\" x=\"96\" y=\"0\" width=\"24\" height=\"24\" hidden=\"true\">\n"
           "      <image_widget id=\"arrow_image\" image=\"check_mark\" x=\"0\" y=\"0\"/>\n"
           "    </widget>\n"
           "  </window>\n";
}

// Title, picture and description on top; below them either the duration and START (a waiting
// booster) or the countdown with its bar and OK (a running one); the count from two held. START and
// OK stand apart: a hidden button still takes the presses on its place.
std::string InfoWindow()
{
    return "  <window id=\"map_booster_info_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
           Label("title", 20, 12) +
           "    <image_widget id=\"icon\" x=\"20\" y=\"44\" width=\"64\" height=\"64\"/>\n" +
           Label("desc", 100, 50) +
           "    <widget id=\"duration\" x=\"100\" y=\"90\" width=\"300\" height=\"40\">\n" +
           Label("duration_value", 0, 0, "LASTS") + "    </widget>\n" +
           "    <widget id=\"timeleft\" x=\"100\" y=\"90\" width=\"300\" height=\"40\">\n" +
           Label("progress_time", 0, 0) +
           "      <image_widget id=\"progress_bar\" image=\"check_box\" x=\"0\" y=\"24\" width=\"80\" "
           "height=\"6\"/>\n"
           "    </widget>\n"
           "    <widget id=\"counter\" x=\"20\" y=\"112\" width=\"64\" height=\"24\">\n" +
           Label("counter_value", 0, 0) + "    </widget>\n" + Button("start_button", "START", 100, 150) +
           Button("ok_button", "OK", 280, 150) + Button("close_button", "X", 440, 8) + "  </window>\n";
}

std::string Asset(const std::string& id)
{
    return "  <asset id=\"" + id + "\" type=\"Gui\"><Gui id=\"profile1\" file=\"gui/" + id +
           ".xml\"\n     templates_file=\"gui/windows_templates.xml\"/></asset>\n";
}

} // namespace

std::vector<GuiFile> MapBoosterGuiFiles()
{
    std::vector<GuiFile> files;
    for (const BoosterButton& b : kButtons)
        files.push_back({std::string(b.booster) + "_button", ButtonTemplate(b)});
    files.push_back({"map_booster_info_window", InfoWindow()});
    return files;
}

std::string MapBoosterGuiAssets()
{
    std::string lines;
    for (const GuiFile& file : MapBoosterGuiFiles())
        lines += Asset(file.id);
    return lines;
}

} // namespace contentgen
