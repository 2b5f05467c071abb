// contentgen: draws the demo's sample content with code and writes it with the packager's list.
//
//     contentgen <output folder>
//
// Writes images/picture.png (a landscape), the fonts (fonts/main.xml and fonts/dialog.xml with their
// textures images/font_main.png and font_dialog.png, rendered from DejaVu Sans, FontRaster.h),
// images/button.png and button_pressed.png (the button's plates), strings/en.xml (the texts), gui/demo.xml
// and gui/templates.xml (the window's labels and their styles), the game windows' images (dark layer,
// cursors, dialog plate, check box, emerald) and templates (gui/windows.xml: message boxes, dialog, info,
// bargain and confirmation windows; the crystals bank, the shop with its offer widget and the occupation
// window; the hidden-object window's layout with its hint button and freezing widget), the hidden-object
// scenes' pictures, the round's clips and strings/hog_en.xml (HogScenes.cpp), and the packager's
// lists: list.xml of "main_package", fonts.xml of "demo_ui".
//
//     contentgen --events <content folder> <server data folder>
//
// Writes the sample timed event: its description "harvest_moon_standard_event.xml", its schedule
// "schedule.xml", its rounds' difficulty "event_hog_info.xml" and its energy bank "BankEnergy.xml"
// into the content's properties/events, the list of its package "event_standard_harvest_moon" into
// src_event/, and the description with the event's window and rivals (events/harvest_moon_1/) and
// the energy bank (events/BankEnergy.xml, whose packs' sales it credits) into the stand-in server's
// data folder.

#include "EngineMedia.h"
#include "EventScene.h"
#include "FontRaster.h"
#include "FriendsHint.h"
#include "HogScenes.h"
#include "MapBoosterGui.h"
#include "MapBuildings.h"
#include "MapTreasures.h"
#include "NamedPictures.h"
#include "QuestPictures.h"

#include "engine/misc/imagelib/PngWriter.h"
#include "engine/sound/fixtures/OggFixture.h"
#include "os/file.h"
#include "os/folders.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

struct Image
{
    int w, h;
    std::vector<uint8_t> rgba;
    Image(int width, int height) : w(width), h(height), rgba(size_t(width) * height * 4, 0) {}
    void Put(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
    void Fill(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Put(x, y, r, g, b, a);
    }
};

bool WritePng(const std::string& path, const Image& image)
{
    return ob::misc::imagelib::WritePngFile(path, image.rgba.data(), image.rgba.size(), uint32_t(image.w),
                                            uint32_t(image.h), ob::misc::imagelib::PixelOrder::Rgba);
}

bool WritePictures(const std::string& root, const std::vector<contentgen::Picture>& pictures)
{
    for (const contentgen::Picture& picture : pictures)
        if (!ob::misc::imagelib::WritePngFile(root + "/" + picture.file, picture.rgba.data(),
                                              picture.rgba.size(), uint32_t(picture.w), uint32_t(picture.h),
                                              ob::misc::imagelib::PixelOrder::Rgba))
            return false;
    return true;
}

// The sample's fonts (FontRaster.h): "main" for the texts at the templates' own size, "dialog" at twice
// that size for the dialogs, which are drawn at twice their numbers ("dialog_text"). The dialogs' texts
// are drawn at the font's own size, not scaled: their letters stay sharp, and a caption's insets (in
// unscaled units) keep it centred in its button.
constexpr int kMainLine = 20;
// A label's height in the templates' units, one line of "main".
constexpr int kCellH = kMainLine;

const contentgen::FontSpec kFonts[] = {
    {"main", OB_DEJAVU_SANS_BOLD, 16, kMainLine, 1},
    {"dialog", OB_DEJAVU_SANS_BOLD, 32, 2 * kMainLine, 2},
};

// The fonts' declarations: every font the windows, clips and code name, on the texture of its size.
std::string FontAsset(const std::string& id, const std::string& name, const contentgen::Picture& texture)
{
    return "  <asset id=\"" + id + "\" type=\"Font.3\"><Font id=\"profile1\" file=\"fonts/" + name +
           ".xml\" image_asset_id=\"font_tex_" + name + "\" tex_width=\"" + std::to_string(texture.w) +
           "\" tex_height=\"" + std::to_string(texture.h) + "\"/></asset>\n";
}

// The fonts of kFonts, rendered once by main().
std::vector<contentgen::BitmapFont>& RenderedFonts()
{
    static std::vector<contentgen::BitmapFont> fonts;
    return fonts;
}

const contentgen::Picture& FontTexture(const char* name)
{
    for (size_t i = 0; i < std::size(kFonts); ++i)
        if (kFonts[i].name == name)
            return RenderedFonts().at(i).texture;
    std::abort();
}

// main_package's lines for the fonts' textures.
std::string FontTextureAssets()
{
    std::string lines;
    for (const contentgen::FontSpec& font : kFonts)
        lines += "  <asset id=\"font_tex_" + font.name +
                 "\" type=\"Image\"><Image id=\"profile1\" file=\"images/font_" + font.name +
                 ".png\"/></asset>\n";
    return lines;
}

// "demo_ui"'s fonts: the templates' "main_font" and the dialogs' "dialog_font".
std::string UiFontAssets()
{
    return FontAsset("main_font", "main", FontTexture("main")) +
           FontAsset("dialog_font", "dialog", FontTexture("dialog"));
}

// "world_map"'s fonts, which the game's code names: the map's titles and timers, the round's list.
std::string WorldFontAssets()
{
    // The round's list of what to find ("font_subtitle") reads at the dialogs' size: its cells are
    // 459 x 120 on the screen.
    std::string lines;
    for (const char* id : {"font_icon_title", "font_number_timer"})
        lines += FontAsset(id, "main", FontTexture("main"));
    return lines + FontAsset("font_subtitle", "dialog", FontTexture("dialog"));
}

// Sky over a meadow with a sun: blue at the top, green below, one red disc.
Image Picture()
{
    Image img(512, 384);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
        {
            if (y < 256)
                img.Put(x, y, uint8_t(40 + y / 4), uint8_t(90 + y / 3), 230);
            else
                img.Put(x, y, 40, uint8_t(200 - (y - 256) / 2), 50);
        }
    for (int y = 40; y < 160; ++y)
        for (int x = 320; x < 440; ++x)
            if (std::hypot(x - 380.0, y - 100.0) < 56.0)
                img.Put(x, y, 230, 40, 30);
    return img;
}

// A framed plate: orange when up, darker when pressed.
Image Button(bool pressed, int scale = 1)
{
    Image img(192 * scale, 56 * scale);
    const int rim = 3 * scale;
    img.Fill(0, 0, img.w, img.h, 60, 30, 10);
    if (pressed)
        img.Fill(rim, rim, img.w - rim, img.h - rim, 150, 90, 10);
    else
        img.Fill(rim, rim, img.w - rim, img.h - rim, 220, 150, 30);
    return img;
}

// The collection panel's buttons at the dialogs' scale: four frames of 56 x 60, so that a member's buy
// and find buttons keep the 60 units of height the panel gives them.
Image PanelButton()
{
    Image img(224, 60);
    img.Fill(0, 0, img.w, img.h, 60, 30, 10);
    for (int frame = 0; frame < 4; ++frame)
        img.Fill(frame * 56 + 3, 3, frame * 56 + 53, 57, 220, 150, 30);
    return img;
}

// A cursor: a white arrow, a hand (a square palm with a finger) or a ring, on transparency.
Image Cursor(int shape, uint8_t r, uint8_t g, uint8_t b)
{
    Image img(24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
        {
            bool on = false;
            if (shape == 0)
                on = x <= y / 2 + 1 && y < 20;
            else if (shape == 1)
                on = (x >= 6 && x < 18 && y >= 10 && y < 22) || (x >= 8 && x < 11 && y >= 2 && y < 10);
            else
                on = std::abs(std::hypot(x - 11.5, y - 11.5) - 8.0) < 2.0;
            if (on)
                img.Put(x, y, r, g, b);
        }
    return img;
}

// A green diamond.
Image Emerald()
{
    Image img(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if (std::abs(x - 24) + std::abs(y - 24) < 22)
                img.Put(x, y, 20, uint8_t(150 + (y * 2)), 60);
    return img;
}

// The dialogs' plate: a dark frame around a brown field.
constexpr int kPlateW = 360, kPlateH = 220;

Image DialogPlate()
{
    Image img(kPlateW, kPlateH);
    img.Fill(0, 0, img.w, img.h, 30, 20, 10);
    img.Fill(4, 4, img.w - 4, img.h - 4, 110, 70, 40);
    return img;
}

// The round's list plate: a dark frame around a light field, for dark text.
Image Parchment()
{
    Image img(kPlateW, kPlateH);
    img.Fill(0, 0, img.w, img.h, 90, 60, 30);
    img.Fill(6, 6, img.w - 6, img.h - 6, 236, 222, 184);
    return img;
}

const char* kList = R"(<?xml version="1.0" encoding="utf-8"?>
<package name="main_package">
  <profile name="profile1"/>
  <asset id="picture" type="Image"><Image id="profile1" file="images/picture.png"/></asset>
  <asset id="button" type="Image"><Image id="profile1" file="images/button.png"/></asset>
  <asset id="button_pressed" type="Image"><Image id="profile1" file="images/button_pressed.png"/></asset>
  <asset id="dialog_button" type="Image"><Image id="profile1" file="images/dialog_button.png"/></asset>
  <asset id="panel_button" type="Image"><Image id="profile1" file="images/panel_button.png"/></asset>
  <asset id="black_back" type="Image"><Image id="profile1" file="images/black_back.png"/></asset>
  <asset id="192_cursor_normal" type="Image"><Image id="profile1" file="images/cursor_normal.png"/></asset>
  <asset id="193_cursor_hand" type="Image"><Image id="profile1" file="images/cursor_hand.png"/></asset>
  <asset id="194_cursor_hand_pressed" type="Image"><Image id="profile1" file="images/cursor_hand_pressed.png"/></asset>
  <asset id="cursor_loading" type="Image"><Image id="profile1" file="images/cursor_loading.png"/></asset>
  <asset id="063_emerald" type="Image"><Image id="profile1" file="images/emerald.png"/></asset>
  <asset id="dialog_plate" type="Image"><Image id="profile1" file="images/dialog_plate.png"/></asset>
  <asset id="parchment" type="Image"><Image id="profile1" file="images/parchment.png"/></asset>
  <asset id="offer_tile" type="Image"><Image id="profile1" file="images/offer_tile.png"/></asset>
  <asset id="check_box" type="Image"><Image id="profile1" file="images/check_box.png"/></asset>
  <asset id="check_mark" type="Image"><Image id="profile1" file="images/check_mark.png"/></asset>
</package>
)";

// The font, the strings and the window's GUI come in a package of their own, loaded once
// "main_package" holds the font's texture.
const char* kFontList = R"(<?xml version="1.0" encoding="utf-8"?>
<package name="demo_ui">
  <profile name="profile1"/>
  <asset id="demo_strings" type="Strings.2"><Strings id="profile1" file="strings/en.xml"/></asset>
  <asset id="demo_gui" type="Gui"><Gui id="profile1" file="gui/demo.xml" templates_file="gui/templates.xml"/></asset>
  <asset id="message_box_window" type="Gui"><Gui id="profile1" file="gui/message_box_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="dialog_box" type="Gui"><Gui id="profile1" file="gui/dialog_box.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="info_window" type="Gui"><Gui id="profile1" file="gui/info_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="bargain_window" type="Gui"><Gui id="profile1" file="gui/bargain_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="purchase_confirm_window" type="Gui"><Gui id="profile1" file="gui/purchase_confirm_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="chest_start_end_window" type="Gui"><Gui id="profile1" file="gui/chest_start_end_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="chest_window" type="Gui"><Gui id="profile1" file="gui/chest_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="chest_appear_window" type="Gui"><Gui id="profile1" file="gui/chest_appear_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="chest_button_widget" type="Gui"><Gui id="profile1" file="gui/chest_button_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="sale_timer_window" type="Gui"><Gui id="profile1" file="gui/sale_timer_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="sale_window" type="Gui"><Gui id="profile1" file="gui/sale_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="sale_multiple_window" type="Gui"><Gui id="profile1" file="gui/sale_multiple_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="bargain_more_window" type="Gui"><Gui id="profile1" file="gui/bargain_more_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="sale_info_button" type="Gui"><Gui id="profile1" file="gui/sale_info_button.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="event_window" type="Gui"><Gui id="profile1" file="gui/event_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="entity_info_window" type="Gui"><Gui id="profile1" file="gui/entity_info_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="store_energy_window" type="Gui"><Gui id="profile1" file="gui/store_energy_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="description_box_resource_window" type="Gui"><Gui id="profile1" file="gui/description_box_resource_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="event_banner_window" type="Gui"><Gui id="profile1" file="gui/event_banner_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="reload_event_window" type="Gui"><Gui id="profile1" file="gui/reload_event_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="wait_event_window" type="Gui"><Gui id="profile1" file="gui/wait_event_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="event_complete_window" type="Gui"><Gui id="profile1" file="gui/event_complete_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="event_next_reward_window" type="Gui"><Gui id="profile1" file="gui/event_next_reward_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="event_stage_completion_window" type="Gui"><Gui id="profile1" file="gui/event_stage_completion_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="event_artefact_collections_window" type="Gui"><Gui id="profile1" file="gui/event_artefact_collections_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="event_description_window" type="Gui"><Gui id="profile1" file="gui/event_description_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="leaderboard_pc_window" type="Gui"><Gui id="profile1" file="gui/leaderboard_pc_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="event_description_scroll_list" type="Gui"><Gui id="profile1" file="gui/event_description_scroll_list.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="event_info_button" type="Gui"><Gui id="profile1" file="gui/event_info_button.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="download_widget" type="Gui"><Gui id="profile1" file="gui/download_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="crossquest_button_widget" type="Gui"><Gui id="profile1" file="gui/crossquest_button_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="cross_quest_preview_window" type="Gui"><Gui id="profile1" file="gui/cross_quest_preview_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="cross_quest_complete_window" type="Gui"><Gui id="profile1" file="gui/cross_quest_complete_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="intro_window" type="Gui"><Gui id="profile1" file="gui/intro_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="load_game_window" type="Gui"><Gui id="profile1" file="gui/load_game_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="settings_pc_window" type="Gui"><Gui id="profile1" file="gui/settings_pc_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="want_to_quit_window" type="Gui"><Gui id="profile1" file="gui/want_to_quit_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="disconnect_window_new" type="Gui"><Gui id="profile1" file="gui/disconnect_window_new.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="bank_window" type="Gui"><Gui id="profile1" file="gui/bank_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="shop_window" type="Gui"><Gui id="profile1" file="gui/shop_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="shop_item_widget" type="Gui"><Gui id="profile1" file="gui/shop_item_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="occupier_info_window" type="Gui"><Gui id="profile1" file="gui/occupier_info_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="hog_window" type="Gui"><Gui id="profile1" file="gui/hog_window.xml"
     templates_file="gui/hog_window_templates.xml"/></asset>
  <asset id="hog_start_clip_window" type="Gui"><Gui id="profile1" file="gui/hog_start_clip_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="hog_pause_window" type="Gui"><Gui id="profile1" file="gui/hog_pause_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="hog_punishment_window" type="Gui"><Gui id="profile1" file="gui/hog_punishment_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="save_window" type="Gui"><Gui id="profile1" file="gui/save_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="window_download_content" type="Gui"><Gui id="profile1" file="gui/window_download_content.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="event_hint_buy_window" type="Gui"><Gui id="profile1" file="gui/event_hint_buy_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="purchase_time_window" type="Gui"><Gui id="profile1" file="gui/purchase_time_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="hog_finish_window_02" type="Gui"><Gui id="profile1" file="gui/hog_finish_window_02.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="hog_finish_event_window" type="Gui"><Gui id="profile1" file="gui/hog_finish_event_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="hog_finish_decor_quest_window" type="Gui"><Gui id="profile1"
     file="gui/hog_finish_decor_quest_window.xml" templates_file="gui/windows_templates.xml"/></asset>
  <asset id="decor_panel_window" type="Gui"><Gui id="profile1" file="gui/decor_panel_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="decor_quest_window" type="Gui"><Gui id="profile1" file="gui/decor_quest_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="decor_quest_widget" type="Gui"><Gui id="profile1" file="gui/decor_quest_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="hog_start_window_02" type="Gui"><Gui id="profile1" file="gui/hog_start_window_02.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="hog_friends_hint_window" type="Gui"><Gui id="profile1" file="gui/hog_friends_hint_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="overtake_point_window_new" type="Gui"><Gui id="profile1" file="gui/overtake_point_window_new.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="buy_in_addition_window" type="Gui"><Gui id="profile1" file="gui/buy_in_addition_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="map_window" type="Gui"><Gui id="profile1" file="gui/map_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="friend_location_quilo_window" type="Gui"><Gui id="profile1" file="gui/friend_location_quilo_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="friend_location_conn_window" type="Gui"><Gui id="profile1" file="gui/friend_location_conn_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="map_cheats_window" type="Gui"><Gui id="profile1" file="gui/map_cheats_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="house_info_widget_pc" type="Gui"><Gui id="profile1" file="gui/house_info_widget_pc.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="save_game_wait_window" type="Gui"><Gui id="profile1" file="gui/save_game_wait_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="requirement_widget" type="Gui"><Gui id="profile1" file="gui/requirement_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="artefact_info_window" type="Gui"><Gui id="profile1" file="gui/artefact_info_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="artefact_collection_widget" type="Gui"><Gui id="profile1" file="gui/artefact_collection_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="hint_collection_widget" type="Gui"><Gui id="profile1" file="gui/hint_collection_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="hint_buying_widget" type="Gui"><Gui id="profile1" file="gui/hint_buying_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="artefact_collections_window" type="Gui"><Gui id="profile1" file="gui/artefact_collections_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="hint_collections_window" type="Gui"><Gui id="profile1" file="gui/hint_collections_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="hint_buying_hog_window" type="Gui"><Gui id="profile1" file="gui/hint_buying_hog_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="artefact_widget" type="Gui"><Gui id="profile1" file="gui/artefact_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="quest_window" type="Gui"><Gui id="profile1" file="gui/quest_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="quest_simple_window" type="Gui"><Gui id="profile1" file="gui/quest_simple_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="quest_properties_widget" type="Gui"><Gui id="profile1" file="gui/quest_properties_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="simple_quest_properties_widget" type="Gui"><Gui id="profile1" file="gui/simple_quest_properties_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="quest_condition_widget" type="Gui"><Gui id="profile1" file="gui/quest_condition_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="quest_state_widget" type="Gui"><Gui id="profile1" file="gui/quest_state_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="quest_complete_window" type="Gui"><Gui id="profile1" file="gui/quest_complete_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="quest_simple_end_window" type="Gui"><Gui id="profile1" file="gui/quest_simple_end_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="quest_complete_widget" type="Gui"><Gui id="profile1" file="gui/quest_complete_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="quest_complete_state_widget" type="Gui"><Gui id="profile1" file="gui/quest_complete_state_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="quest_widget" type="Gui"><Gui id="profile1" file="gui/quest_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="line_quest_widget" type="Gui"><Gui id="profile1" file="gui/line_quest_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="upgrade_goal_house_window" type="Gui"><Gui id="profile1" file="gui/upgrade_goal_house_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="upgrade_goal_house_state_widget" type="Gui"><Gui id="profile1" file="gui/upgrade_goal_house_state_widget.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="upgrade_house_window" type="Gui"><Gui id="profile1" file="gui/upgrade_house_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="store_artefacts_window" type="Gui"><Gui id="profile1" file="gui/store_artefacts_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="window_blocker" type="Gui"><Gui id="profile1" file="gui/window_blocker.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="blocker_locked_window" type="Gui"><Gui id="profile1" file="gui/blocker_locked_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="access_denied" type="Gui"><Gui id="profile1" file="gui/access_denied.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="after_blocker_window" type="Gui"><Gui id="profile1" file="gui/after_blocker_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="community_window" type="Gui"><Gui id="profile1" file="gui/community_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
  <asset id="boost_window" type="Gui"><Gui id="profile1" file="gui/boost_window.xml"
     templates_file="gui/windows_templates.xml"/></asset>
</package>
)";

const char kHogStringsAsset[] = "  <asset id=\"hog_strings\" type=\"Strings.2\"><Strings id=\"profile1\">\n"
                                "    <language code=\"en\" file=\"strings/hog_en.xml\"/>\n"
                                "    <language code=\"de\" file=\"strings/hog_de.xml\"/>\n"
                                "  </Strings></asset>\n";

const char* kStrings = R"(<?xml version="1.0" encoding="utf-8"?>
<strings>
  <string id="1">HELLO FROM THE ENGINE!</string>
  <string id="2">CLICK ME</string>
  <string id="3">CLICKS:</string>
</strings>
)";

const char* kGui = R"(<?xml version="1.0" encoding="utf-8"?>
<GUI>
  <label_widget id="demo_title" label_template="demo_big" text="$1"/>
  <label_widget id="demo_caption" label_template="demo_small" text="$2"/>
  <label_widget id="demo_counter" label_template="demo_big" text="$3 0"/>
</GUI>
)";

const char* kTemplates = R"(<?xml version="1.0" encoding="utf-8"?>
<GUITemplates>
  <label_template id="demo_big" font="dialog_font"/>
  <label_template id="demo_small" font="main_font"/>
</GUITemplates>
)";

// The game windows' templates: every widget their code names, on the dialog plate.
const char* kWindowsTemplates = R"(<?xml version="1.0" encoding="utf-8"?>
<GUITemplates>
  <window_template id="game_dialog" background="dialog_plate" open_sound="sound_window_open"
                   close_sound="sound_window_close"/>
  <label_template id="game_text" font="main_font"/>
  <label_template id="font_number_timer" font="main_font"/>
  <!-- A caption keeps clear of its button's frame: the insets are its label's, which the button's size
       follows. -->
  <button_template id="game_button" image="button" label_template="game_text" justification="center"
                   sound_on_press="sound_click"><insets left="10" right="10" top="2" bottom="2"/></button_template>
  <!-- The intro's round skip button: hit only where its picture is opaque. -->
  <button_template id="intro_skip" image="media_skip" label_template="game_text" justification="center"
                   use_alpha="true" use_tiling="false" sound_on_press="sound_click"/>
  <label_template id="dialog_text" font="dialog_font"/>
  <button_template id="dialog_button" image="dialog_button" label_template="dialog_text"
                   justification="center" sound_on_press="sound_click"><insets left="20" right="20" top="4"
                   bottom="4"/></button_template>
  <!-- The services column's event and sale buttons read their captions and timers in the one label style
       the game gives them, "font_number_timer". -->
  <button_template id="event_button" image="event_button" label_template="font_number_timer"
                   justification="center top"><insets left="6" right="6" top="8"/></button_template>
  <button_template id="sale_button" image="button" label_template="font_number_timer"
                   justification="center top" sound_on_press="sound_click"><insets left="6" right="6"
                   top="8"/></button_template>
  <button_template id="panel_button" image="panel_button" label_template="dialog_text" justification="center"
                   sound_on_press="sound_click"><insets left="12" right="12"/></button_template>
  <button_template id="picture_button" image="clear_button" label_template="game_text" sound_on_press="sound_click"/>
  <!-- A tap area over a picture: no plate and no caption of its own. -->
  <button_template id="tap_area" sound_on_press="sound_click"/>
  <checkbox_template id="game_check" box_image="check_box" check_image="check_mark"/>
  <slider_template id="game_slider" slider_image="button" thumb_image="check_mark"/>
</GUITemplates>
)";

std::string Button(const char* id, const char* text, int x)
{
    return std::string("    <button_widget id=\"") + id + "\" button_template=\"game_button\" text=\"" +
           text + "\" x=\"" + std::to_string(x) + "\" y=\"150\"/>\n";
}

std::string ButtonAt(const std::string& id, const char* text, int x, int y)
{
    return "    <button_widget id=\"" + id + "\" button_template=\"game_button\" text=\"" + text + "\" x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>\n";
}

// A button of a size of its own, which a replay clicks in its middle.
std::string SizedButtonAt(const std::string& id, const char* text, int x, int y, int w, int h)
{
    return "    <button_widget id=\"" + id + "\" button_template=\"game_button\" text=\"" + text + "\" x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"/>\n";
}

// A tap area over a picture, which takes the picture's taps.
std::string PictureButtonAt(const std::string& id, int x, int y, int w, int h)
{
    return "    <button_widget id=\"" + id + "\" button_template=\"tap_area\" text=\"\" x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\"/>\n";
}

// A button pinned by `anchor` (its own point, then its parent's, as fractions of the sizes), `x` and `y`
// from there.
std::string ButtonAnchored(const std::string& id, const char* text, const char* anchor, int x, int y)
{
    return "    <button_widget id=\"" + id + "\" button_template=\"game_button\" text=\"" + text +
           "\" anchor=\"" + anchor + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>\n";
}

std::string LabelAt(const std::string& id, int x, int y, const char* text = "")
{
    return "    <label_widget id=\"" + id + "\" label_template=\"game_text\" text=\"" + text + "\" x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>\n";
}

// A label with a box of its own, whose text shrinks to fit it ("minor": never above the font's size):
// a name or a count the game fills in, in any language, stays in its place, in the middle of the box's
// height. `wrap` breaks a description into lines from the box's top.
std::string FitLabel(const std::string& id, int x, int y, int w, int h, const char* justification = "left",
                     bool wrap = false, const char* text = "")
{
    return "    <label_widget id=\"" + id + "\" label_template=\"game_text\" text=\"" + text +
           "\" justification=\"" + justification + (wrap ? "" : " center") + "\" x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"" +
           (wrap ? " multi_string_flag=\"true\" auto_scale=\"advanced-minor\"/>\n"
                 : " auto_scale=\"minor\"/>\n");
}

std::string MessageBox(const char* id, const char* buttons)
{
    return std::string("  <window id=\"") + id +
           "\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
           "    <label_widget id=\"title\" label_template=\"game_text\" x=\"20\" y=\"16\"/>\n" +
           FitLabel("message", 20, 64, 324, 80, "left", true) +
           "    <image_widget id=\"green\" image=\"063_emerald\" x=\"296\" y=\"12\"/>\n" + buttons +
           "  </window>\n";
}

// The crystals bank: a row per pack (amount, bonus, buy button) for the six packs of the map's bank.
std::string BankWindow()
{
    std::string body =
        "  <window id=\"bank_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
        LabelAt("crystals_value", 20, 12) + ButtonAt("close_button", "X", 300, 8);
    for (int id = 1; id <= 6; ++id)
    {
        const std::string key = "crystals_" + std::to_string(id);
        // A row as tall as its buy button with a gap, the texts level with the button's caption.
        const int y = 44 + (id - 1) * 60;
        body += LabelAt("value_" + key, 20, y + 16) + LabelAt("bonus_" + key, 100, y + 16) +
                ButtonAt("buy_button_" + key, "BUY", 180, y);
    }
    return body + "  </window>\n";
}

// The shop: the counters on top, the offers placed in rows below by the window itself.
std::string ShopWindow()
{
    // Tall enough for the three rows of offers (40 + 3 x 70 + 2 x 6, and a margin).
    return "  <window id=\"shop_window\" window_template=\"game_dialog\" hide_parent=\"true\" "
           "height=\"280\" left_offset=\"10\" "
           "top_offset=\"40\" dx=\"6\" dy=\"6\">\n"
           "    <box_widget id=\"main_container\" x=\"0\" y=\"0\" abs_pos=\"true\" disabled=\"true\"/>\n" +
           // Each counter has room for four digits (about 50 units at the dialogs' scale), the gems'
           // "+" stands after theirs.
           LabelAt("gems_count", 20, 12) + ButtonAt("add_gems", "+", 76, 8) +
           FitLabel("resources_food", 132, 12, 60, 24) + FitLabel("resources_gold", 196, 12, 60, 24) +
           FitLabel("resources_wood", 260, 12, 60, 24) + ButtonAt("close_button", "X", 324, 8) +
           "  </window>\n";
}

// One offer of the shop, in a box of its own: the window tiles the back picture over the box and
// grows the box to the picture's size, so the back is a small tile (a plate at its own size covered
// the offers beside and below). The box is as tall as the buy button's picture with a margin; the
// button stands right of the texts, the bonus and its small picture between them.
std::string ShopItemWidget()
{
    return "  <box_widget id=\"shop_item_widget\" width=\"130\" height=\"70\">\n"
           "    <image_widget id=\"back\" image=\"offer_tile\" x=\"0\" y=\"0\" width=\"130\" "
           "height=\"70\"/>\n" +
           LabelAt("amount", 6, 6) + LabelAt("price_label", 6, 36) +
           "    <label_widget id=\"discont\" label_template=\"game_text\" x=\"48\" y=\"6\" width=\"22\" "
           "height=\"24\" auto_scale=\"minor\" hidden=\"true\"/>\n"
           "    <image_widget id=\"discont_image\" image=\"063_emerald\" x=\"48\" y=\"38\" width=\"16\" "
           "height=\"16\" hidden=\"true\"/>\n" +
           ButtonAt("buy_button", "BUY", 72, 7) + "  </box_widget>\n";
}

std::string OccupierInfoWindow()
{
    return "  <window id=\"occupier_info_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
           LabelAt("title_label", 20, 12) + LabelAt("desc", 20, 40) +
           "    <image_widget id=\"icon\" image=\"063_emerald\" x=\"20\" y=\"70\"/>\n" +
           FitLabel("artefact_desc", 76, 80, 150, 20) +
           "    <image_widget id=\"check_mark\" image=\"check_mark\" x=\"232\" y=\"76\"/>\n" +
           LabelAt("price_label", 200, 120) + ButtonAt("ok_button", "OK", 20, 150) +
           ButtonAt("get_button", "GET", 100, 150) + ButtonAt("buy_button", "BUY", 180, 150) +
           // The close button stands clear of the title and the description, which run to the right.
           ButtonAt("patch_button", "?", 260, 80) + ButtonAt("close_button", "X", 460, 8) + "  </window>\n";
}

// The hidden-object window's layout: the score, combo and time widgets, four hint buttons with their
// placeholders, the booster panel and the HUD panel; the hint button's parts; the freezing widget.
// The booster purchase window of a round: the counters, the booster, and one group per pack with its
// amount, bonus, buy button (named by the pack's index) and price.
std::string BoosterPurchaseWindow()
{
    std::string body =
        "  <window id=\"event_hint_buy_window\" window_template=\"game_dialog\">\n" +
        LabelAt("crystals_value", 20, 20) + LabelAt("circle_value", 200, 20) +
        // The title on a box the window fits to it, as the start window's.
        // Under the counters and their "+", the text left of the hint's picture.
        "    <box_widget id=\"title_image\" x=\"20\" y=\"80\">\n" + FitLabel("title_label", 0, 0, 340, 20) +
        "    </box_widget>\n" + FitLabel("descr", 20, 106, 340, 46, "left", true) +
        "    <image_widget id=\"hint_icon\" x=\"380\" y=\"20\" width=\"96\" height=\"96\"/>\n" +
        ButtonAt("add_resource_button", "+", 120, 20) + ButtonAt("close_button", "X", 480, 8);
    for (int n = 1; n <= 3; ++n)
    {
        const int x = 20 + (n - 1) * 160;
        body += "    <box_widget id=\"pack_" + std::to_string(n) + "\" x=\"" + std::to_string(x) +
                "\" y=\"160\" width=\"150\" height=\"160\">\n" + LabelAt("buying_amount", 0, 0) +
                LabelAt("bonus", 80, 0) +
                "    <image_widget id=\"pack_icon\" x=\"0\" y=\"30\" width=\"64\" height=\"64\"/>\n" +
                // The buy button, wide enough for its price, inside the pack.
                "    <button_widget id=\"" + std::to_string(n - 1) +
                "\" button_template=\"game_button\" text=\"\" x=\"0\" y=\"100\" width=\"140\" "
                "height=\"56\">\n" +
                FitLabel("price_label", 10, 18, 120, 20, "center") +
                "    </button_widget>\n    </box_widget>\n";
    }
    return body + "  </window>\n";
}

// The time purchase window: the two icons, the counters, go on, buy (shown when no freeze is owned)
// and give up, and the countdown clip.
std::string TimePurchaseWindow()
{
    return "  <window id=\"purchase_time_window\" window_template=\"game_dialog\">\n"
           "    <image_widget id=\"icon\" x=\"20\" y=\"20\" width=\"64\" height=\"64\"/>\n"
           "    <image_widget id=\"icon_green\" x=\"20\" y=\"20\" width=\"64\" height=\"64\"/>\n" +
           LabelAt("boosters_count", 100, 20) + FitLabel("found_label", 100, 60, 196, 24) +
           ButtonAt("ok_button", "GO ON", 20, 120) +
           "    <button_widget id=\"buy_button\" button_template=\"game_button\" text=\"BUY\" x=\"200\" "
           "y=\"120\" "
           "hidden=\"true\">\n" +
           LabelAt("price_label", 10, 4) + "    </button_widget>\n" + ButtonAt("close_button", "X", 380, 8) +
           "    <clip_widget id=\"timer_clip\" x=\"300\" y=\"20\" width=\"64\" height=\"64\"/>\n  "
           "</window>\n";
}

std::string HogWindow()
{
    // Laid out for the design height of 1536 at the 4:3 width; what sits at an edge is anchored to it,
    // so that a wider screen's window keeps it there. The list of what to find stands at the foot on the
    // left, the hint buttons at the foot on the right, the score bar at the top's middle.
    std::string body =
        "  <widget id=\"hog_window\" width=\"2048\" height=\"1536\">\n"
        // The window's code finds its widgets among its own children: the list, its count and the clock
        // stand beside the plates ("search_panel", "timer") that the view keeps clear and that swallow taps.
        "    <box_widget id=\"search_panel\" anchor=\"0 1, 0 1\" x=\"20\" y=\"-16\" width=\"1500\" "
        "height=\"260\">\n"
        // A light plate: the round's list draws its names in dark brown.
        "      <image_widget id=\"search_back\" image=\"parchment\" x=\"0\" y=\"0\" width=\"1500\" "
        "height=\"260\"/>\n"
        "    </box_widget>\n"
        "    <gui_hog_panel_list_widget id=\"gui_hog_panel_list_widget\" anchor=\"0 1, 0 1\" x=\"20\" "
        "y=\"-16\" width=\"1500\" height=\"260\"/>\n"
        "    <label_widget id=\"hidden_objects_count\" label_template=\"game_text\" text=\"0\" "
        "anchor=\"0 0, 0 1\" x=\"40\" y=\"-264\"/>\n"
        "    <clip_widget id=\"progress_clip\" clip=\"hog_combo_progress\" anchor=\"0.5 0, 0.5 0\" x=\"0\" "
        "y=\"112\" width=\"240\" height=\"16\"/>\n"
        "    <clip_widget id=\"combo_clip\" clip=\"hog_combo\" anchor=\"0.5 0, 0.5 0\" x=\"0\" y=\"136\" "
        "width=\"200\" height=\"60\"/>\n"
        "    <clip_widget id=\"progress_clip_gold\" clip=\"hog_combo_progress\" anchor=\"0.5 0, 0.5 0\" "
        "x=\"0\" y=\"112\" width=\"240\" height=\"16\" hidden=\"true\"/>\n"
        "    <clip_widget id=\"combo_clip_gold\" clip=\"hog_combo\" anchor=\"0.5 0, 0.5 0\" x=\"0\" "
        "y=\"136\" width=\"200\" height=\"60\" hidden=\"true\"/>\n"
        "    <box_widget id=\"score_progress\" anchor=\"0.5 0, 0.5 0\" x=\"0\" y=\"16\" width=\"560\" "
        "height=\"80\">\n"
        "      <image_widget id=\"border\" image=\"dialog_plate\" x=\"0\" y=\"0\" width=\"560\" "
        "height=\"80\"/>\n"
        "      <clip_widget id=\"progress_clip_glow\" x=\"0\" y=\"0\" hidden=\"true\"/>\n"
        "    </box_widget>\n"
        "    <label_widget id=\"score_label\" label_template=\"game_text\" text=\"0\" "
        "anchor=\"0.5 0.5, 0.5 0\" x=\"0\" y=\"56\"/>\n"
        "    <box_widget id=\"timer\" anchor=\"1 0, 1 0\" x=\"-100\" y=\"16\" width=\"160\" height=\"60\"/>\n"
        "    <label_widget id=\"time_label\" label_template=\"game_text\" text=\"00:00\" "
        "anchor=\"0.5 0.5, 1 0\" x=\"-180\" y=\"46\"/>\n"
        "    <box_widget id=\"buttons_panel\" anchor=\"1 1, 1 1\" x=\"-20\" y=\"-40\" width=\"420\" "
        "height=\"230\">\n";
    // Two rows of two, a plate's width apart; a button is the size its style element ("hint_button")
    // gives it once it is built for its hint.
    for (int i = 1; i <= 4; ++i)
    {
        const std::string x = std::to_string((i - 1) % 2 * 210), y = std::to_string((i - 1) / 2 * 115);
        body += "      <hog_hint_button id=\"hint_button_" + std::to_string(i) + "\" x=\"" + x + "\" y=\"" +
                y + "\" width=\"100\" height=\"100\"/>\n" + "      <image_widget id=\"hint_placeholder_" +
                std::to_string(i) + "\" image=\"check_box\" x=\"" + x + "\" y=\"" + y +
                "\" width=\"100\" height=\"100\" hidden=\"true\"/>\n";
    }
    // Right of the replay's play triangle, which a replayed round shows in the corner.
    body += "    </box_widget>\n    <box_widget id=\"booster_panel\" x=\"72\" y=\"16\" width=\"240\" "
            "height=\"80\">\n";
    for (int i = 1; i <= 3; ++i)
    {
        const std::string x = std::to_string((i - 1) * 80);
        body += "      <image_widget id=\"buster_icon" + std::to_string(i) + "\" image=\"063_emerald\" x=\"" +
                x + "\" y=\"0\"/>\n      <image_widget id=\"buster_cover" + std::to_string(i) +
                "\" image=\"black_back\" x=\"" + x + "\" y=\"0\" hidden=\"true\"/>\n";
    }
    body +=
        "    </box_widget>\n" + ButtonAnchored("close", "X", "1 0, 1 0", -20, 16) +
        ButtonAnchored("complete", "OK", "1 0, 1 0", -280, 16) +
        "    <image_widget id=\"buttons_glow1\" image=\"button\" anchor=\"0 0, 1 1\" x=\"-440\" y=\"-270\" "
        "hidden=\"true\"/>\n"
        "    <image_widget id=\"buttons_glow2\" image=\"button\" anchor=\"0 0, 1 1\" x=\"-440\" y=\"-155\" "
        "hidden=\"true\"/>\n" +
        "  </widget>\n"
        "  <hog_hint_button id=\"hint_button\" button_template=\"hog_hint_fenrik_button\" width=\"100\" "
        "height=\"100\">\n"
        "    <image_widget id=\"count_image\" image=\"check_box\" x=\"76\" y=\"0\"/>\n" +
        FitLabel("count_label", 76, 0, 24, 24, "center") + ButtonAt("buy_button", "+", 52, 44) +
        "    <image_widget id=\"timer_image\" image=\"cursor_loading\" x=\"0\" y=\"0\" hidden=\"true\"/>\n" +
        FitLabel("timer_label", 4, 4, 70, 20) +
        "  </hog_hint_button>\n"
        "  <widget id=\"hog_hint_freezing_widget\" width=\"200\" height=\"200\">\n"
        "    <clip_widget id=\"timer_freezing\" clip=\"hog_freeze_timer\" x=\"80\" y=\"80\" "
        "hidden=\"true\"/>\n"
        "    <clip_widget id=\"timer_unfreezing\" clip=\"hog_unfreeze\" x=\"80\" y=\"80\" "
        "hidden=\"true\"/>\n"
        "  </widget>\n";
    return body;
}

// The hint kinds' button styles, each on the button plate; the glass, the totem, the torch, the
// amulet, the dandelion, the sphere, the lamp and the dust, which the sample's players own, show their
// own pictures (the round adds the upgrade level's suffix to them), and so does the friends' fenrik
// (kind 0, which the round takes without a suffix).
std::string HogWindowTemplates()
{
    std::string styles =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GUITemplates>\n"
        "  <label_template id=\"game_text\" font=\"main_font\"/>\n"
        "  <button_template id=\"game_button\" image=\"button\" label_template=\"game_text\" "
        "justification=\"center\"><insets left=\"10\" right=\"10\" top=\"2\" "
        "bottom=\"2\"/></button_template>\n";
    for (const char* kind :
         {"fenrik", "totem", "glass", "torch", "compass", "lamp", "dust", "dandelion", "sphere"})
    {
        const std::string_view k(kind);
        const bool owned = k == "glass" || k == "totem" || k == "torch" || k == "fenrik" || k == "compass" ||
                           k == "dandelion" || k == "sphere" || k == "lamp" || k == "dust";
        // The compass style is the amulet's button; its face is "hint_compass", as the amulet's ready
        // clip takes the name "hint_amulet_upgr_1".
        const std::string face(k);
        // One picture, not a strip of state frames, drawn whole over the button.
        styles += std::string("  <button_template id=\"hog_hint_") + kind + "_button\" image=\"" +
                  (owned ? "hint_" + face : std::string("button")) +
                  "\" states_mask=\"n\" use_tiling=\"false\"/>\n";
    }
    return styles + "</GUITemplates>\n";
}

// The finish windows' award widgets: an artefact (its icon, name, count and info button) and the new
// fire.
std::string HogFinishAwardWidgets()
{
    // The info button stays below the picture, where no tap of the round's end lands; the box is as
    // tall as what it holds, and the count stands right of the picture.
    return "  <widget id=\"hog_finish_award_widget\" width=\"120\" height=\"160\">\n"
           "    <image_widget id=\"icon\" image=\"063_emerald\" x=\"10\" y=\"0\" width=\"80\" "
           "height=\"80\"/>\n" +
           FitLabel("name", 10, 84, 100, 14, "center") +
           "    <image_widget id=\"count_circle\" image=\"check_box\" x=\"90\" y=\"0\" hidden=\"true\"/>\n" +
           FitLabel("count", 92, 4, 26, 20, "center") +
           "    <button_widget id=\"artefact_button\" button_template=\"game_button\" x=\"0\" y=\"100\">\n"
           "      <label_widget id=\"artefact_id\" label_template=\"game_text\" hidden=\"true\" x=\"0\" "
           "y=\"0\" width=\"48\" height=\"56\" auto_scale=\"minor\"/>\n"
           "    </button_widget>\n  </widget>\n"
           "  <widget id=\"hog_finish_fire_award_widget\" width=\"120\" height=\"120\">\n"
           "    <image_widget id=\"icon\" image=\"063_emerald\" x=\"10\" y=\"0\" width=\"100\" "
           "height=\"80\"/>\n"
           "  </widget>\n";
}

// The finish window of a hidden-object round: the top panel (title, breakdown, fire progress, score,
// awards) and, for entries, the records panel beside it; the chest layout has the top panel only.
std::string HogFinishTopPanel(bool entry)
{
    std::string top =
        "    <box_widget id=\"top_widget\" x=\"100\" y=\"40\" width=\"700\" height=\"600\">\n"
        "      <box_widget id=\"title_image\" x=\"250\" y=\"10\">\n" +
        LabelAt("title_label", 0, 0) + "      </box_widget>\n" + LabelAt("score_label_1", 40, 120) +
        LabelAt("score_label_2", 300, 260) +
        "      <clip_widget id=\"finish_hidden_full_event\" clip=\"hog_finish_breakdown\" x=\"140\" "
        "y=\"60\"/>\n"
        "      <clip_widget id=\"one_fire_progress_clip\" clip=\"hog_fire_fill\" x=\"40\" y=\"200\"/>\n"
        "      <clip_widget id=\"one_flash_fire_progress_clip\" clip=\"hog_fire_flash\" x=\"40\" y=\"200\" "
        "hidden=\"true\"/>\n";
    // The list between its two buttons, the right one inside the panel's edge.
    if (entry)
        top += "      <scrolled_list id=\"award_list\" x=\"90\" y=\"380\" width=\"520\" height=\"130\"/>\n" +
               ButtonAt("list_button_left", "PREV", 10, 420) +
               ButtonAt("list_button_right", "NEXT", 616, 420);
    top += "    </box_widget>\n";
    if (entry)
        top += "    <box_widget id=\"records\" x=\"574\" y=\"40\" width=\"400\" height=\"600\">\n"
               "      <alliance_scroll_widget id=\"records_scroll_area\" x=\"20\" y=\"60\" width=\"360\" "
               "height=\"500\"/>\n"
               "      <clip_widget id=\"leaderboard_wait_clip\" clip=\"hog_wait_spinner\" x=\"180\" "
               "y=\"280\"/>\n"
               "      <label_widget id=\"no_internet\" label_template=\"game_text\" text=\"NO INTERNET\" "
               "x=\"40\" y=\"20\" hidden=\"true\"/>\n    </box_widget>\n";
    // Below the panels, on the window itself: the panels slide apart when the records come in, the
    // button stays where the player saw it.
    top += ButtonAt("ok_button", "OK", entry ? 454 : 560, entry ? 620 : 580);
    return top;
}

std::string HogFinishWindows()
{
    return "  <window id=\"hog_finish_window_02\" window_template=\"game_dialog\" width=\"1100\" "
           "height=\"700\">\n" +
           HogFinishTopPanel(true) +
           "  </window>\n  <window id=\"hog_finish_window_chest\" window_template=\"game_dialog\" "
           "width=\"900\" height=\"700\">\n" +
           HogFinishTopPanel(false) + "  </window>\n" + HogFinishAwardWidgets() +
           "  <widget id=\"score_record\" width=\"360\" height=\"40\">\n"
           "    <box_widget id=\"current_player_glow_container\" x=\"0\" y=\"0\" width=\"360\" "
           "height=\"40\"/>\n" +
           FitLabel("position", 4, 8, 40, 24) + FitLabel("name", 50, 8, 200, 24) +
           FitLabel("score", 256, 8, 100, 24, "right") + "  </widget>\n";
}

// The event round's finish window: the seven fire thresholds over the two fire clips, the breakdown
// and the awards.
std::string HogFinishEventWindow()
{
    std::string body =
        "  <window id=\"hog_finish_event_window\" window_template=\"game_dialog\" width=\"900\" "
        "height=\"700\">\n"
        "    <box_widget id=\"title_image\" x=\"350\" y=\"10\">\n" +
        LabelAt("title_label", 0, 0) + "    </box_widget>\n";
    for (int i = 1; i <= 7; ++i)
        body += LabelAt("blue_progress_lables_0" + std::to_string(i), 60 + i * 90, 150, "0");
    body += "    <clip_widget id=\"finish_hidden_full_event\" x=\"40\" y=\"60\"/>\n"
            "    <clip_widget id=\"only_fire_clip\" x=\"100\" y=\"200\"/>\n"
            "    <clip_widget id=\"fire_progress_clip\" x=\"100\" y=\"240\"/>\n"
            "    <scrolled_list id=\"award_list\" x=\"60\" y=\"380\" width=\"580\" height=\"130\"/>\n" +
            ButtonAt("list_button_left", "PREV", 10, 420) + ButtonAt("list_button_right", "NEXT", 650, 420) +
            SizedButtonAt("ok_button", "OK", 760, 620, 100, 56) + "  </window>\n" + HogFinishAwardWidgets();
    return body;
}

// One price row of a start window: the icon that flies when the round starts, the amount, the mark
// of enough, the way to more, and the discount's new price over a red stroke.
std::string StartPriceRow(const char* resource, int x)
{
    return "    <box_widget id=\"" + std::string(resource) + "_resource\" x=\"" + std::to_string(x) +
           "\" y=\"116\" width=\"108\" height=\"124\">\n"
           "      <image_widget id=\"resource_icon\" image=\"063_emerald\" x=\"0\" y=\"0\" width=\"48\" "
           "height=\"48\"/>\n" +
           LabelAt("resource_value_label", 52, 14) +
           "      <image_widget id=\"check_resource_icon\" image=\"check_mark\" x=\"52\" y=\"50\"/>\n" +
           ButtonAt("add_resource_button", "+", 0, 60) + LabelAt("new_price", 52, 84) +
           "      <image_widget id=\"line_red\" image=\"black_back\" x=\"52\" y=\"22\" width=\"40\" "
           "height=\"2\"/>\n    </box_widget>\n";
}

// The start windows of a round (the adventure's, the chest's and the decor quest's layouts), a
// reward icon, and the booster list with its three booster views.
std::string HogStartWindows()
{
    std::string rows;
    int x = 20;
    for (const char* resource : {"gold", "food", "wood", "fire", "energy"})
    {
        rows += StartPriceRow(resource, x);
        x += 112;
    }
    const std::string body =
        "    <box_widget id=\"title_image\" x=\"20\" y=\"12\">\n" + LabelAt("title_label", 0, 0) +
        "    </box_widget>\n" + LabelAt("score_label_1", 20, 44) +
        "    <box_widget id=\"one_fire_progress\" x=\"80\" y=\"40\" width=\"240\" height=\"30\">\n"
        "      <progress_bar_widget id=\"one_fire_score_progress\" frame=\"button\" progress=\"check_box\" "
        "x=\"0\" y=\"0\" width=\"160\" height=\"20\"/>\n" +
        LabelAt("one_fire_score_label", 170, 2) + "    </box_widget>\n" +
        LabelAt("subtitle_border_requirements", 20, 96, "PRICE") + rows +
        "    <box_widget id=\"discount_title\" x=\"400\" y=\"90\" width=\"120\" height=\"24\">\n" +
        LabelAt("procent_to_sale", 0, 0) + "    </box_widget>\n" +
        "    <scrolled_list id=\"reward_list\" x=\"72\" y=\"246\" width=\"288\" height=\"70\"/>\n" +
        ButtonAt("list_button_left", "&lt;", 20, 254) + ButtonAt("list_button_right", "&gt;", 364, 254) +
        "    <hog_boosters_list_widget id=\"list_boosters\" x=\"20\" y=\"318\"/>\n"
        "    <box_widget id=\"friend_hint_widget\" x=\"420\" y=\"246\" width=\"160\" height=\"140\">\n" +
        LabelAt("subtitle_border_friends", 0, 0, "FRIEND") +
        "      <box_widget id=\"friends_hint\" x=\"0\" y=\"24\" width=\"160\" height=\"56\">\n"
        "        <image_widget id=\"avatar\" image=\"063_emerald\" x=\"0\" y=\"4\"/>\n      </box_widget>\n"
        "      <box_widget id=\"no_friends_hint\" x=\"0\" y=\"24\" width=\"160\" height=\"56\">\n" +
        LabelAt("subtitle_border_no_friend", 52, 0, "WAIT") + LabelAt("cooldown_timer", 52, 24) +
        "      </box_widget>\n" + ButtonAt("change_friend", "CHANGE", 0, 84) + "    </box_widget>\n" +
        SizedButtonAt("search_button", "SEARCH", 440, 410, 130, 56) + ButtonAt("close_button", "X", 544, 8);
    auto window = [&body](const char* id, const std::string& extra)
    {
        return std::string("  <window id=\"") + id +
               "\" window_template=\"game_dialog\" hide_parent=\"true\" width=\"600\" height=\"480\">\n" +
               body + extra + "  </window>\n";
    };
    std::string view = "    <image_widget id=\"icon\" image=\"063_emerald\" x=\"0\" y=\"0\"/>\n"
                       "    <box_widget id=\"super_count\" x=\"48\" y=\"0\" width=\"24\" height=\"20\">\n" +
                       FitLabel("count", 0, 0, 24, 20, "center") + "    </box_widget>\n" +
                       ButtonAt("add_button", "+", 56, 20) + ButtonAt("info_button", "?", 0, 78) +
                       ButtonAt("icon_button", "USE", 48, 78) +
                       "    <image_widget id=\"check_image_circle\" image=\"check_mark\" x=\"0\" y=\"0\" "
                       "hidden=\"true\"/>\n";
    for (const char* clip : {"clip_buster_glow_up", "clip_buster_glow_down", "clip_buster_glow1_up",
                             "clip_buster_glow1_down", "clip_buster_glow_up_loop"})
        view +=
            std::string("    <clip_widget id=\"") + clip + "\" clip=\"hog_booster_glow\" hidden=\"true\"/>\n";
    return window("hog_start_window_02", "") +
           window("hog_start_chest_window",
                  "    <image_widget id=\"booster_image\" image=\"063_emerald\" x=\"420\" y=\"40\"/>\n" +
                      FitLabel("booster_descr", 472, 64, 124, 24, "left", true)) +
           window("hog_start_decor_quest_window",
                  LabelAt("decor_descr", 420, 40, "%s") +
                      "    <image_widget id=\"decor_image\" image=\"063_emerald\" x=\"420\" y=\"40\"/>\n" +
                      LabelAt("greenfires", 480, 80)) +
           "  <box_widget id=\"hog_start_window_reward_icon\" width=\"64\" height=\"64\">\n"
           "    <image_widget id=\"icon\" image=\"063_emerald\" x=\"0\" y=\"0\"/>\n"
           "    <button_widget id=\"artefact_button\" button_template=\"tap_area\" x=\"0\" y=\"0\" "
           "width=\"64\" height=\"64\">\n"
           "      <label_widget id=\"fake_artefact_name\" label_template=\"game_text\" x=\"0\" y=\"0\" "
           "width=\"64\" height=\"64\" auto_scale=\"minor\" hidden=\"true\"/>\n"
           "    </button_widget>\n  </box_widget>\n"
           "  <hog_boosters_list_widget id=\"list\" width=\"312\" height=\"160\">\n" +
           LabelAt("title", 0, 0) +
           "    <hog_booster_widget id=\"booster_widget_1\" x=\"0\" y=\"22\"/>\n"
           "    <hog_booster_widget id=\"booster_widget_2\" x=\"104\" y=\"22\"/>\n"
           "    <hog_booster_widget id=\"booster_widget_3\" x=\"208\" y=\"22\"/>\n"
           "  </hog_boosters_list_widget>\n"
           "  <hog_booster_widget id=\"booster\" width=\"104\" height=\"136\">\n" +
           view + "  </hog_booster_widget>\n";
}

// The friends hint window: the friends' list, choose and close; a friend's item (name, avatar and its
// cooldown cover, the hint it lends or its countdown, the selection) and the list's last item.
std::string FriendsHintWindow()
{
    return "  <window id=\"hog_friends_hint_window\" window_template=\"game_dialog\">\n"
           "    <alliance_scroll_widget id=\"friends_scroll_widget\" x=\"20\" y=\"40\" width=\"480\" "
           "height=\"300\"/>\n" +
           ButtonAt("choose_button", "CHOOSE", 20, 360) + ButtonAt("close_button", "X", 480, 8) +
           "  </window>\n  <widget id=\"friend_widget\" width=\"150\" height=\"150\">\n" +
           LabelAt("name", 10, 120) +
           "    <avatar_image_widget id=\"face_of_friend\" x=\"10\" y=\"10\" width=\"96\" height=\"96\"/>\n"
           "    <box_widget id=\"avatar_cooldown\" x=\"10\" y=\"10\" width=\"96\" height=\"96\" "
           "hidden=\"true\"/>\n"
           "    <box_widget id=\"hint_widget\" x=\"106\" y=\"10\">\n"
           "      <image_widget id=\"hint_icon\" x=\"0\" y=\"0\" width=\"40\" height=\"40\"/>\n    "
           "</box_widget>\n" +
           // The countdown takes the lent hint's place while the friend rests.
           "    <label_widget id=\"cooldown_timer\" label_template=\"game_text\" text=\"\" "
           "justification=\"center center\" x=\"106\" y=\"10\" width=\"40\" height=\"40\" "
           "auto_scale=\"minor\" hidden=\"true\"/>\n"
           "    <clip_widget id=\"selection\" x=\"0\" y=\"0\" hidden=\"true\"/>\n  </widget>\n"
           "  <widget id=\"facebook_widget\" width=\"150\" height=\"150\">\n" +
           LabelAt("invite", 10, 60, "INVITE") + "  </widget>\n";
}

// The notice of an overtaken friend: the player on the left, the friend with the avatar on the right.
// The window spans the screen and centres its "main_container" (a column the screen's height, the
// notice's plate in its middle) across it, as the game centres the notice.
std::string OvertakeWindow()
{
    std::string window =
        "  <window id=\"overtake_point_window_new\" fullscreen=\"true\" width=\"2048\" height=\"1536\">\n"
        "    <box_widget id=\"main_container\" x=\"0\" y=\"0\" width=\"720\" height=\"1536\">\n"
        "    <box_widget id=\"panel\" x=\"0\" y=\"568\" width=\"720\" height=\"400\">\n"
        "    <image_widget id=\"plate\" image=\"dialog_plate\" x=\"0\" y=\"0\" width=\"720\" "
        "height=\"400\"/>\n" +
        FitLabel("my_pos", 40, 80, 300, 40) + FitLabel("my_name", 40, 140, 300, 40) +
        FitLabel("my_score", 40, 200, 300, 40) +
        "    <avatar_image_widget id=\"friend_avatar\" x=\"380\" y=\"80\" "
        "width=\"128\" height=\"128\"/>\n" +
        // The friend's place, name and score under the avatar, clear of the close button.
        FitLabel("friend_pos", 380, 220, 300, 40) + FitLabel("friend_name", 380, 268, 300, 40) +
        FitLabel("friend_score", 380, 316, 300, 40) + PictureButtonAt("face_button", 380, 80, 128, 128) +
        ButtonAt("close_button", "X", 608, 16) + "    </box_widget>\n    </box_widget>\n  </window>\n";
    // The dialogs' texts and buttons at the dialogs' size, as a dialog plate's window has them.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"game_text\"", "\"dialog_text\""},
                                   {"\"game_button\"", "\"dialog_button\""}})
        for (size_t at = window.find(from); at != std::string::npos; at = window.find(from, at + to.size()))
            window.replace(at, from.size(), to);
    return window;
}

// What a round's price lacks of gold, food and wood, offered for crystals.
std::string BuyInAdditionWindow()
{
    std::string rows;
    int x = 20;
    // Side by side, the last clear of the close button; a count fits beside its icon.
    for (const char* resource : {"gold", "food", "wood"})
    {
        rows += "    <box_widget id=\"" + std::string(resource) + "\" x=\"" + std::to_string(x) +
                "\" y=\"50\" width=\"90\" height=\"60\">\n"
                "      <image_widget id=\"icon\" image=\"063_emerald\" x=\"0\" y=\"0\"/>\n" +
                FitLabel("count", 50, 12, 40, 24) + "    </box_widget>\n";
        x += 90;
    }
    return "  <window id=\"buy_in_addition_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
           LabelAt("title", 20, 12, "MISSING") + rows + FitLabel("price", 120, 124, 56, 24, "right") +
           "    <image_widget id=\"crystal_icon\" image=\"063_emerald\" x=\"180\" y=\"112\"/>\n" +
           Button("find_button", "FIND", 0) + Button("buy_button", "BUY", 120) +
           ButtonAt("close_button", "X", 300, 8) + "  </window>\n";
}

// The saves conflict: the local copy on the left, the server copy on the right, a choice under each.
std::string SaveWindow()
{
    return "  <window id=\"save_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
           LabelAt("title_image", 20, 12, "SAVES") + FitLabel("local_date", 20, 64, 155, 20) +
           FitLabel("local_score", 20, 92, 155, 20) + FitLabel("local_gems", 20, 120, 155, 20) +
           FitLabel("server_date", 190, 64, 155, 20) + FitLabel("server_score", 190, 92, 155, 20) +
           FitLabel("server_gems", 190, 120, 155, 20) + ButtonAt("local_button", "LOCAL", 20, 150) +
           ButtonAt("server_button", "SERVER", 190, 150) + ButtonAt("close_button", "X", 300, 8) +
           "  </window>\n";
}

// Downloadable content: the offer (download or cancel), the progress of a profile or of one item.
std::string DownloadContentWindow()
{
    return "  <window id=\"window_download_content\" window_template=\"game_dialog\">\n" +
           LabelAt("title_image", 20, 12, "DOWNLOAD") + LabelAt("title", 20, 44) + LabelAt("desc", 20, 72) +
           "    <progress_bar_widget id=\"progress\" frame=\"button\" progress=\"check_box\" x=\"20\" "
           "y=\"110\" "
           "width=\"280\" height=\"20\"/>\n"
           // Each frame holds its button; the OK of a finished download stands below the other two. The
           // mandatory download's form names it "$1076" (the game ends), so it has its picture's whole
           // width, room for either text, under the middle of the window.
           "    <box_widget id=\"ok_button_frame\" x=\"160\" y=\"206\" width=\"192\" height=\"60\">\n" +
           SizedButtonAt("ok_button", "OK", 0, 2, 192, 56) + "    </box_widget>\n" +
           "    <box_widget id=\"download_button_frame\" x=\"20\" y=\"140\" width=\"150\" height=\"60\">\n" +
           ButtonAt("download_button", "DOWNLOAD", 0, 0) + "    </box_widget>\n" +
           "    <box_widget id=\"cancel_button_frame\" x=\"190\" y=\"140\" width=\"120\" height=\"60\">\n" +
           ButtonAt("cancel_button", "CANCEL", 0, 0) + "    </box_widget>\n" +
           ButtonAt("close_button", "X", 300, 8) + "  </window>\n";
}

// The sample event: four hidden-object slots on the sample scene, two event artefacts, checkpoints,
// place rewards and two entities whose levels ask for event fire and artefacts. The places behind the
// podium win more kinds than the complete window's list shows at once (five tiles), three of them
// artefacts of the player's collections (none completing a collection or a quest), so that the list
// pages and an artefact's tile informs.
const char kEventDescription[] = R"(<?xml version="1.0" encoding="utf-8"?>
<standard_event id="harvest_moon" icon_id="event_icon_harvest" name="HARVEST MOON"
                descr="BRING IN THE HARVEST BEFORE THE MOON WANES." end_descr="THE HARVEST IS IN."
                level="event_harvest" scene="event_harvest_scene" banner="event_banner_harvest"
                fb_post_start="post_harvest_start" entity_req_title="NEEDED TO RESTORE">
  <event_artefacts>
    <Evtefact id="acorn" name="ACORN" descr="A GOLDEN ACORN." icon="event_acorn" value="1"/>
    <Evtefact id="sheaf" name="SHEAF" descr="A SHEAF OF WHEAT." icon="event_sheaf" value="2"/>
  </event_artefacts>
  <hogs>
    <hog id="hog_old_library"><rewards><Resource type="eventfire" value="15"/></rewards></hog>
  </hogs>
  <hog_artefacts>
    <hog id="hog_old_library"><artefact id="acorn"/><artefact id="sheaf"/></hog>
  </hog_artefacts>
  <hog_requirements><Resource type="energy" value="5"/></hog_requirements>
  <checkpoints>
    <checkpoint id="100"><Resource type="gold" value="10"/></checkpoint>
    <checkpoint id="500"><Resource type="gold" value="50"/></checkpoint>
    <checkpoint id="1500"><Resource type="gold" value="150"/><Artefact type="trowel" value="1"/></checkpoint>
  </checkpoints>
  <rewards>
    <reward start="1" end="3"><Resource type="gold" value="500"/></reward>
    <reward start="4" end="10">
      <Resource type="gold" value="100"/><Resource type="fire" value="5"/><Resource type="heart" value="2"/>
      <Artefact type="silver_coin" value="1"/><Artefact type="trowel" value="1"/><Artefact type="seed_bag" value="1"/>
    </reward>
  </rewards>
  <hog_fires>
    <fire from="0" to="500"/>
    <fire from="501"/>
  </hog_fires>
  <entities>
    <entity id="scarecrow" name="SCARECROW" descr="MEND THE SCARECROW." end_descr="THE CROWS KEEP AWAY.">
      <Level id="1" reward="40" rate="1" icon="entity_scarecrow_1">
        <requirements><Resource id="eventfire" value="30"/></requirements>
      </Level>
      <Level id="2" reward="80" rate="2" icon="entity_scarecrow_2">
        <requirements><Resource id="eventfire" value="45"/><Evtefact id="acorn" value="2"/></requirements>
      </Level>
    </entity>
    <entity id="windmill" name="WINDMILL" descr="TURN THE SAILS AGAIN.">
      <Level id="1" reward="60" rate="1" icon="entity_windmill_1">
        <requirements><Resource id="eventfire" value="40"/><Evtefact id="sheaf" value="2"/></requirements>
      </Level>
    </entity>
  </entities>
</standard_event>
)";

// The stand-in's window of the sample event (UTC seconds: 2026-01-01 to 2031-01-01) and its rivals. A
// new run starts past the event tutorial's two steps on the map (the server keeps a player's step), so
// that a new player meets the tutorial on entering the event screen, and the map's paths, which every
// replay begins with, stay as they are.
const char kEventWindow[] = R"({
  "id": "harvest_moon",
  "start": 1767225600,
  "end": 1924992000,
  "tutorial_step": "stage_1b",
  "rivals": [
    {"guid": "rival_ada", "name": "Ada", "avatar": "", "score": 1200},
    {"guid": "rival_bram", "name": "Bram", "avatar": "", "score": 450},
    {"guid": "rival_cleo", "name": "Cleo", "avatar": "", "score": 90}
  ]
}
)";

// The schedule of the sample event: its run "harvest_moon_1" over the stand-in's window. Times are
// written in the schedule's zone, 7 hours behind UTC.
const char kEventSchedule[] = R"(<?xml version="1.0" encoding="utf-8"?>
<schedule>
  <event id="harvest_moon" schedule_id="harvest_moon_1" file="harvest_moon_standard_event.xml"
         start_time="2025-12-31T17:00:00" end_time="2030-12-31T17:00:00"/>
</schedule>
)";

// The difficulty of the event's rounds by the player's event score.
const char kEventHogInfo[] = R"(<?xml version="1.0" encoding="utf-8"?>
<event_hog_info time_bonus_per_second="10">
  <needed_score_for_difficulty lvl_0="0" lvl_1="500" lvl_2="1500"/>
  <play_time_for_difficulty lvl_0="180" lvl_1="150" lvl_2="120"/>
  <hidden_objects_counts_distribution>
    <item search_mode="standard_text" lvl_0="8" lvl_1="10" lvl_2="12"/>
    <item search_mode="standard_shape" lvl_0="6" lvl_1="8" lvl_2="10"/>
  </hidden_objects_counts_distribution>
  <visible_objects_counts_distribution>
    <item search_mode="standard_text" lvl_0="5" lvl_1="6" lvl_2="6"/>
    <item search_mode="standard_shape" lvl_0="4" lvl_1="5" lvl_2="6"/>
  </visible_objects_counts_distribution>
  <obj_difficulties_distribution>
    <item hog_difficulty="lvl_0" obj_easy="70" obj_normal="30" obj_hard="0" obj_nightmare="0"/>
    <item hog_difficulty="lvl_1" obj_easy="50" obj_normal="40" obj_hard="10" obj_nightmare="0"/>
  </obj_difficulties_distribution>
</event_hog_info>
)";

// The energy packs of the event's bank: the window's rows are named by the option's key, "energy_" and
// its id.
const char kEnergyBank[] = R"(<?xml version="1.0" encoding="utf-8"?>
<EnergyBank>
  <BankOption id="1" purchase_id="fernhollow.energy.small" quantity="10" price="99" image="event_energy"/>
  <BankOption id="2" purchase_id="fernhollow.energy.large" quantity="50" bonus="10" price="399"
              image="event_energy"/>
</EnergyBank>
)";

// The event's own package, which the schedule looks for before it starts the run.
const char kEventPackageList[] = R"(<?xml version="1.0" encoding="utf-8"?>
<package name="event_standard_harvest_moon">
  <profile name="profile1"/>
  <asset id="100_harvest_moon" type="Image"><Image id="profile1" file="images/banner_small.png"/></asset>
  <asset id="event_button_harvest_moon" type="Image"><Image id="profile1" file="images/event_button.png"/></asset>
  <asset id="harvest_moon_tutorial_event_start" type="Clip"><Clip id="profile1" file="clips/tutorial.xml"/></asset>
  <asset id="harvest_moon_tutorial_event_entry_event" type="Clip"><Clip id="profile1" file="clips/tutorial.xml"/></asset>
  <asset id="harvest_moon_tutorial_event_resources" type="Clip"><Clip id="profile1" file="clips/tutorial.xml"/></asset>
  <asset id="harvest_moon_tutorial_event_hog" type="Clip"><Clip id="profile1" file="clips/tutorial.xml"/></asset>
  <asset id="harvest_moon_tutorial_event_person" type="Clip"><Clip id="profile1" file="clips/tutorial.xml"/></asset>
  <asset id="harvest_moon_tutorial_event_properties_person" type="Clip"><Clip id="profile1" file="clips/tutorial.xml"/></asset>
  <asset id="harvest_moon_tutorial_event_conragulations" type="Clip"><Clip id="profile1" file="clips/tutorial.xml"/></asset>
  <asset id="harvest_moon_tutorial_liderboard_call" type="Clip"><Clip id="profile1" file="clips/tutorial.xml"/></asset>
  <asset id="harvest_moon_tutorial_liderboard_score" type="Clip"><Clip id="profile1" file="clips/tutorial.xml"/></asset>
</package>
)";

// The event tutorial's steps share one clip: a plate that waits for the player's touch.
const char kTutorialClip[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Clip w="320" h="160">
  <image id="plate" vis="true" p="0 0" py="-160 -80 160 -80 160 80 -160 80">
    <kp t="0" p="0 0" py="-160 -80 160 -80 160 80 -160 80" c="-1"/>
    <kp t="1000" p="0 0" py="-160 -80 160 -80 160 80 -160 80" c="-1"/>
  </image>
</Clip>
)";

int WriteEventSample(const std::string& content, const std::string& serverData)
{
    const std::string events = content + "/properties/events";
    const std::string window = serverData + "/events/harvest_moon_1";
    const std::string package = content + "/src_event";
    auto write = [](const std::string& path, const std::string& text)
    { return os::WriteFileAtomic(path, text.data(), text.size()); };
    const contentgen::Picture drawn = contentgen::DrawEventBanner();
    Image banner(drawn.w, drawn.h);
    banner.rgba = drawn.rgba;
    Image button(120, 80);
    button.Fill(0, 0, 120, 80, 60, 40, 20);
    button.Fill(6, 6, 114, 74, 240, 150, 40);
    const bool ok =
        os::CreateFolders(events, 0755) && os::CreateFolders(window, 0755) &&
        os::CreateFolders(package + "/images", 0755) && os::CreateFolders(package + "/clips", 0755) &&
        write(events + "/harvest_moon_standard_event.xml", kEventDescription) &&
        write(events + "/schedule.xml", kEventSchedule) &&
        write(events + "/event_hog_info.xml", kEventHogInfo) &&
        write(events + "/BankEnergy.xml", kEnergyBank) &&
        write(package + "/list.xml", contentgen::WithEventNamedPictures(kEventPackageList)) &&
        WritePictures(package, contentgen::DrawEventNamedPictures()) &&
        WritePng(package + "/images/banner_small.png", banner) &&
        WritePng(package + "/images/event_button.png", button) &&
        write(package + "/clips/tutorial.xml", kTutorialClip) &&
        write(window + "/harvest_moon_standard_event.xml", kEventDescription) &&
        write(window + "/event.json", kEventWindow) &&
        // The event server knows the energy packs by the same file: it credits their sales.
        write(serverData + "/events/BankEnergy.xml", kEnergyBank);
    if (!ok)
    {
        std::fprintf(stderr, "contentgen: cannot write the sample event\n");
        return 1;
    }
    return 0;
}

// The map screen's HUD: the resource counters along the top ("one"), the crystals on the right
// ("right_panel"), the quest column on the left ("quests") and the bottom bar ("two_pc", centred by
// the window) with the collections and cheats buttons.
std::string MapWindow()
{
    std::string body = "  <window id=\"map_window\" fullscreen=\"true\">\n"
                       "    <widget id=\"one\" x=\"20\" y=\"10\" width=\"660\" height=\"56\">\n";
    int x = 0;
    for (const char* resource : {"wood", "food", "gold"})
    {
        body +=
            std::string("      <widget id=\"") + resource + "\" x=\"" + std::to_string(x) +
            "\" y=\"0\" width=\"180\" height=\"40\">\n" +
            "        <label_widget id=\"resource_value\" label_template=\"game_text\" x=\"0\" y=\"8\"/>\n" +
            "        <widget id=\"" + resource +
            "_for_drop\" x=\"140\" y=\"0\" width=\"32\" height=\"32\"/>\n" + "      </widget>\n";
        x += 200;
    }
    // The counters' "+" opens the shop.
    body += ButtonAt("add_resources", "+", 600, 0);
    // The counters and the quest column keep to the left, the gems and the services to the right, the
    // bottom bar to the foot: anchored, so that any screen's width keeps them at its edges.
    body += "    </widget>\n"
            // Each counter right of its picture, with room for five digits.
            "    <widget id=\"right_panel\" anchor=\"1 0, 1 0\" x=\"-20\" y=\"10\" width=\"240\" "
            "height=\"110\">\n"
            "      <custom_image_widget id=\"gems_image\" image=\"063_emerald\" x=\"0\" y=\"0\"/>\n" +
            LabelAt("label_gems", 52, 14, "0") + ButtonAt("add_gems", "+", 184, 0) +
            "      <custom_image_widget id=\"fire_image\" image=\"063_emerald\" x=\"0\" y=\"60\"/>\n" +
            LabelAt("label_fire", 52, 74, "0") +
            "      <widget id=\"fire_for_drop\" x=\"0\" y=\"60\" width=\"32\" height=\"32\"/>\n"
            "      <widget id=\"greenfire_for_drop\" x=\"0\" y=\"60\" width=\"32\" height=\"32\"/>\n"
            "      <custom_image_widget id=\"resources_heart\" image=\"check_mark\" x=\"120\" y=\"72\"/>\n" +
            LabelAt("label_hearts", 150, 74, "0") +
            "      <widget id=\"heart_for_drop\" x=\"120\" y=\"72\" width=\"32\" height=\"32\"/>\n" +
            "    </widget>\n"
            "    <questst_list_widget id=\"quests\" x=\"10\" y=\"120\" width=\"120\" height=\"420\">\n" +
            ButtonAt("arrow_up", "^", 30, 0) +
            "      <scrolled_list id=\"scroll_list\" orient=\"vertical\" x=\"0\" y=\"40\" width=\"120\" "
            "height=\"320\"/>\n" +
            ButtonAt("arrow_down", "v", 30, 364) +
            "    </questst_list_widget>\n"
            "    <widget id=\"second_one\" anchor=\"1 0, 1 0\" x=\"-20\" y=\"120\" width=\"130\" "
            "height=\"490\">\n" +
            ButtonAt("services_list_arrow_up", "^", 0, 0) +
            "      <scrolled_list id=\"services_list\" orient=\"vertical\" x=\"0\" y=\"40\" width=\"130\" "
            "height=\"380\"/>\n" +
            ButtonAt("services_list_arrow_down", "v", 0, 430) +
            "    </widget>\n"
            "    <widget id=\"two_pc\" anchor=\"0 1, 0 1\" x=\"20\" y=\"-20\" width=\"1000\" "
            "height=\"70\">\n" +
            ButtonAt("collection_button", "COLLECTIONS", 0, 0) +
            "      <image_widget id=\"artefacts_count_circle\" image=\"check_mark\" x=\"170\" y=\"0\" "
            "hidden=\"true\"/>\n" +
            LabelAt("artefacts_count_text", 176, 4, "0") +
            ButtonAt("hints_collection_button", "HINTS", 200, 0) +
            "      <image_widget id=\"hints_count_circle\" image=\"check_mark\" x=\"370\" y=\"0\" "
            "hidden=\"true\"/>\n" +
            LabelAt("hints_count_text", 376, 4, "0") +
            // The event button's caption is its label, which the event's countdown replaces.
            "    <button_widget id=\"event_button\" button_template=\"game_button\" text=\"\" x=\"400\" "
            "y=\"0\" width=\"120\" height=\"50\"/>\n" +
            LabelAt("event_button_label", 412, 12, "EVENT") + LabelAt("timer_event_map", 412, 12) +
            "      <image_widget id=\"event_exclaim_icon\" image=\"check_mark\" x=\"570\" y=\"0\" "
            "hidden=\"true\"/>\n" +
            ButtonAt("button_friend_location", "VISIT", 600, 0) + ButtonAt("show_cheats", "CHEATS", 800, 0) +
            "    </widget>\n" +
            // The community pages (the code's name for the button on every profile), clear of the
            // bottom bar, which the map centres.
            SizedButtonAt("megaphone_button_iphone", "NEWS", 1700, 1440, 160, 56) + "  </window>\n";
    return body;
}

// A friend's map: the friend's name, picture and visit counter over the player's resource panel,
// and the way back.
std::string FriendLocationWindow()
{
    std::string body = "  <window id=\"friend_location_quilo_window\" fullscreen=\"true\">\n"
                       "    <widget id=\"one\" x=\"20\" y=\"10\" width=\"600\" height=\"40\">\n";
    int x = 0;
    for (const char* resource : {"wood", "food", "gold"})
    {
        body +=
            std::string("      <widget id=\"") + resource + "\" x=\"" + std::to_string(x) +
            "\" y=\"0\" width=\"180\" height=\"40\">\n" +
            "        <label_widget id=\"resource_value\" label_template=\"game_text\" x=\"0\" y=\"8\"/>\n" +
            "      </widget>\n";
        x += 200;
    }
    return body + "    </widget>\n" +
           "    <avatar_image_widget id=\"icon_friend\" image=\"dialog_plate\" anchor=\"1 0, 1 0\" "
           "x=\"-140\" "
           "y=\"10\" width=\"64\" height=\"64\"/>\n"
           // The friend's name and place end short of the picture, shrinking to fit.
           "    <label_widget id=\"label_friend\" label_template=\"game_text\" anchor=\"0 0, 1 0\" "
           "x=\"-360\" y=\"20\" width=\"150\" height=\"20\" justification=\"left center\" "
           "auto_scale=\"minor\"/>\n"
           "    <label_widget id=\"label_sign\" label_template=\"game_text\" anchor=\"0 0, 1 0\" x=\"-360\" "
           "y=\"50\" width=\"150\" height=\"20\" justification=\"left center\" auto_scale=\"minor\"/>\n" +
           // Sized as its picture, so that a replay can find the corner it is anchored by.
           "    <button_widget id=\"close_button\" button_template=\"game_button\" text=\"HOME\" "
           "anchor=\"1 1, 1 1\" x=\"-20\" y=\"-20\" width=\"192\" height=\"56\"/>\n"
           "  </window>\n";
}

// The wait while a friend's map loads; any press closes it (the visit goes on).
std::string FriendLocationConnectionWindow()
{
    return "  <window id=\"friend_location_conn_window\" window_template=\"game_dialog\">\n" +
           LabelAt("message", 20, 64, "CONNECTING") + ButtonAt("close_button", "OK", 100, 120) +
           "  </window>\n";
}

// The map's cheats (shown only with the "debug" setting on).
std::string MapCheatsWindow()
{
    std::string body = "  <window id=\"map_cheats_window\" window_template=\"game_dialog\">\n";
    int y = 10;
    for (const char* id :
         {"add_token", "add_fire", "add_gems", "add_resources", "clear_resources", "clear_gems", "add_hearts",
          "user_info", "httpclient_off", "httpclient_on", "crash_game"})
    {
        body += ButtonAt(id, id, 20, y);
        y += 60;
    }
    return body + ButtonAt("close", "CLOSE", 20, y) + "  </window>\n";
}

// The house panel: what the house holds, its boost price and its upgrade or unlock.
std::string HouseInfoWidget()
{
    return std::string("  <widget id=\"house_info_widget_pc\" width=\"420\" height=\"120\">\n") +
           "    <image_widget id=\"back\" image=\"dialog_plate\" x=\"0\" y=\"0\" width=\"420\" "
           "height=\"120\"/>\n"
           "    <widget id=\"collect_widget\" x=\"10\" y=\"10\" width=\"130\" height=\"100\">\n"
           "      <label_widget id=\"info_value\" label_template=\"game_text\" x=\"0\" y=\"0\"/>\n" +
           ButtonAt("collect_wood", "COLLECT", 0, 40) + ButtonAt("collect_food", "COLLECT", 0, 40) +
           ButtonAt("collect_gold", "COLLECT", 0, 40) +
           "    </widget>\n"
           "    <widget id=\"boost_widget\" x=\"150\" y=\"10\" width=\"130\" height=\"100\">\n"
           "      <label_widget id=\"info_value\" label_template=\"game_text\" x=\"0\" y=\"0\"/>\n"
           "      <image_widget id=\"crystal\" image=\"063_emerald\" x=\"60\" y=\"0\" width=\"36\" "
           "height=\"36\"/>\n" +
           ButtonAt("boost_button", "BOOST", 0, 40) +
           "    </widget>\n"
           "    <widget id=\"upgrade_widget\" x=\"290\" y=\"10\" width=\"120\" height=\"100\">\n" +
           ButtonAt("upgrade_button", "UPGRADE", 0, 40) + ButtonAt("upgrade_button_red", "UPGRADE", 0, 40) +
           "      <image_widget id=\"upgrade_button_arrow\" image=\"check_mark\" x=\"40\" y=\"0\" "
           "hidden=\"true\"/>\n"
           "    </widget>\n"
           "    <widget id=\"unlock_widget\" x=\"290\" y=\"10\" width=\"120\" height=\"100\">\n" +
           ButtonAt("unlock_button", "UNLOCK", 0, 40) +
           "    </widget>\n"
           "    <image_widget id=\"unlock_button_icon\" x=\"330\" y=\"4\" width=\"32\" height=\"32\"/>\n"
           "  </widget>\n";
}

// The collection windows: a requirement row, the artefact info window, the three collection panels
// (four member slots each), the collections window with its list, the hint collections window with
// its three pages and tabs, the hint buying window and the artefact tile.
std::string RequirementWidget()
{
    // One row of a price strip, written in the dialogs' units and scaled as they are: the icon on
    // top, the name and the amount under it, the go-to and skip buttons side by side at the foot (as
    // tall as the button's picture, 56), each part in a place of its own.
    return "  <box_widget id=\"requirement_widget\" width=\"150\" height=\"150\">\n"
           "    <image_widget id=\"icon_back\" image=\"dialog_plate\" x=\"51\" y=\"0\" width=\"48\" "
           "height=\"48\" hidden=\"true\"/>\n"
           "    <box_widget id=\"icon_frame\" x=\"51\" y=\"0\" width=\"48\" height=\"48\"/>\n"
           "    <image_widget id=\"icon\" x=\"51\" y=\"0\" width=\"48\" height=\"48\"/>\n" +
           FitLabel("name", 4, 50, 142, 18) + FitLabel("amount", 4, 70, 110, 18) +
           SizedButtonAt("goto_button", "GO", 4, 92, 60, 56) +
           "    <image_widget id=\"check\" image=\"check_mark\" x=\"120\" y=\"67\"/>\n"
           "    <button_widget id=\"skip_button\" button_template=\"game_button\" text=\"\" x=\"70\" "
           "y=\"92\" width=\"76\" height=\"56\">\n" +
           FitLabel("skip_price", 6, 18, 64, 20, "center") + "    </button_widget>\n" +
           "    <label_widget id=\"artefact_id\" label_template=\"game_text\" text=\"\" x=\"0\" y=\"0\" "
           "width=\"150\" height=\"20\" auto_scale=\"minor\" hidden=\"true\"/>\n"
           "    <button_widget id=\"artefact_button\" button_template=\"game_button\" text=\"?\" x=\"102\" "
           "y=\"0\" width=\"32\" height=\"32\" hidden=\"true\" disabled=\"true\"/>\n"
           "    <box_widget id=\"clip_glow_button_for_upgrade\" x=\"0\" y=\"0\" hidden=\"true\"/>\n"
           "  </box_widget>\n";
}

std::string ArtefactInfoWindow()
{
    return "  <window id=\"artefact_info_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
           LabelAt("title_label", 20, 12) + LabelAt("desc", 20, 40) +
           "    <image_widget id=\"icon\" image=\"063_emerald\" x=\"20\" y=\"70\"/>\n" +
           LabelAt("price", 120, 80) + LabelAt("count_text", 200, 80) +
           ButtonAt("find_button", "FIND", 20, 150) + ButtonAt("buy_button", "BUY", 120, 150) +
           "    <button_widget id=\"ok_button\" button_template=\"game_button\" text=\"OK\" x=\"220\" "
           "y=\"150\" "
           "hidden=\"true\" disabled=\"true\"/>\n" +
           ButtonAt("close_button", "X", 300, 8) + "  </window>\n";
}

// A button at its own size: the game button's picture is wider than a member's slot. A button is
// never smaller than its picture, so the panel's buttons take its small one.
std::string SizedButton(const std::string& id, const char* text, int x, int y, int w, int h,
                        const std::string& inside = "", const char* style = "game_button")
{
    return "    <button_widget id=\"" + id + "\" button_template=\"" + style + "\" text=\"" + text + "\" x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\"" + (inside.empty() ? "/>\n" : ">\n" + inside + "    </button_widget>\n");
}

// A panel's rows: the title, the member slots (picture, name, count, price and the way to a source)
// and under them the head item's text; the head item and the two buttons on the right. The stripes
// come first, so that they lie under everything, take no input, so that a press reaches what lies
// on them, and are the panel's size, so that packed panels do not reach over each other; the red
// button's price is the first "price_label" of the tree.
std::string CollectionPanel(const char* id, bool assembleClip)
{
    std::string body =
        "  <box_widget id=\"" + std::string(id) + "\" width=\"600\" height=\"200\">\n" +
        std::string("    <image_widget id=\"panel1\" image=\"dialog_plate\" x=\"0\" y=\"0\" width=\"600\" "
                    "height=\"200\" disabled=\"true\"/>\n"
                    "    <image_widget id=\"panel2\" image=\"dialog_plate\" x=\"0\" y=\"0\" width=\"600\" "
                    "height=\"200\" hidden=\"true\" disabled=\"true\"/>\n") +
        SizedButton("buy_button_red", "", 470, 150, 110, 36, FitLabel("price_label", 8, 8, 94, 20, "center"),
                    "panel_button") +
        FitLabel("collection_name", 20, 6, 270, 20);
    for (int i = 1; i <= 4; ++i)
    {
        const std::string n = std::to_string(i);
        const int x = 20 + (i - 1) * 105;
        body += "    <box_widget id=\"artefact_" + n + "\" x=\"" + std::to_string(x) +
                "\" y=\"30\" width=\"100\" height=\"136\">\n"
                "      <image_widget id=\"artefact_icon_" +
                n + "\" x=\"10\" y=\"0\" width=\"80\" height=\"80\"/>\n" +
                // A member's name at most 0.7 of the dialogs' font (its box's height), under the picture;
                // the count on its badge in the picture's corner.
                FitLabel("artefact_name_" + n, 0, 84, 100, 14, "center") +
                "    <image_widget id=\"count_circle_" + n + "\" image=\"check_mark\" x=\"66\" y=\"0\"/>\n" +
                FitLabel("count_text_" + n, 66, 0, 24, 24, "center") + "    <image_widget id=\"check_image_" +
                n + "\" image=\"check_mark\" x=\"40\" y=\"40\"/>\n" +
                SizedButton("button_artefact_buy_" + n, "", 0, 104, 56, 30,
                            FitLabel("price_label", 6, 6, 44, 18, "center"), "panel_button") +
                SizedButton("button_magnifer_" + n, "?", 62, 104, 30, 30, "", "panel_button") +
                "    <image_widget id=\"icon_magnifer_" + n +
                "\" image=\"check_mark\" x=\"62\" y=\"104\" "
                "hidden=\"true\"/>\n"
                "    </box_widget>\n";
    }
    body += SizedButton("buy_button_green", "ASSEMBLE", 470, 150, 110, 36, "", "panel_button") +
            SizedButton("superartefact_button", "I", 550, 30, 30, 30) +
            "    <image_widget id=\"super_icon\" x=\"460\" y=\"30\" width=\"80\" height=\"80\"/>\n"
            "    <image_widget id=\"super_count\" image=\"check_mark\" x=\"516\" y=\"86\"/>\n" +
            FitLabel("super_count_text", 516, 86, 24, 24, "center") +
            // The head item's text under the slots, left of the buttons, in two lines at most.
            FitLabel("super_descr", 20, 168, 440, 28, "left", true) + FitLabel("subtitle", 300, 6, 150, 20) +
            "    <box_widget id=\"glow_clip\" x=\"0\" y=\"0\"/>\n";
    if (assembleClip)
        body += "    <box_widget id=\"assemble_clip\" x=\"200\" y=\"20\"/>\n";
    return body + "  </box_widget>\n";
}

std::string ArtefactCollectionsWindow()
{
    // As wide as the design screen: the window centres its main container across itself, in the
    // screen's middle.
    return "  <window id=\"artefact_collections_window\" window_template=\"game_dialog\" width=\"1024\" "
           "height=\"580\" hide_parent=\"true\">\n"
           "    <box_widget id=\"main_container\" x=\"0\" y=\"0\" width=\"640\" height=\"560\">\n"
           "      <artefacts_scroll_widget id=\"scroll_widget\" x=\"20\" y=\"60\" width=\"600\" "
           "height=\"480\"/>\n"
           "    </box_widget>\n" +
           LabelAt("score_number", 40, 12) + ButtonAt("add_gems", "+", 120, 8) +
           ButtonAt("close_button", "X", 960, 8) + "  </window>\n";
}

// The hints window is as wide as its main container, which the window centres across itself: the
// container then stands where its numbers say, on the plate. The top row (the gems, the tokens and
// their buttons) ends above the tabs, each tab's mark of a ready collection stands beside it and its
// selection mark under it, above the pages; the tabs have a size, so that a replay presses their
// middle. A drag over it is its pages' (their lists scroll), so the window itself does not move.
std::string HintCollectionsWindow()
{
    std::string body =
        "  <window id=\"hint_collections_window\" window_template=\"game_dialog\" width=\"640\" "
        "hide_parent=\"true\" moveable=\"false\">\n"
        "    <box_widget id=\"main_container\" x=\"0\" y=\"0\" width=\"640\" height=\"600\">\n";
    for (int k = 1; k <= 3; ++k)
    {
        const std::string n = std::to_string(k);
        const int x = 20 + (k - 1) * 120;
        body += "      <artefacts_scroll_widget id=\"page_" + n +
                "\" x=\"20\" y=\"160\" width=\"600\" height=\"420\"/>\n" +
                SizedButtonAt("tab_button_" + n, "TAB", x, 72, 90, 56) +
                "      <image_widget id=\"tab_select_" + n + "\" image=\"check_mark\" x=\"" + std::to_string(x) +
                "\" y=\"132\" hidden=\"true\"/>\n"
                "      <image_widget id=\"exclamation_" +
                n + "\" image=\"check_mark\" x=\"" + std::to_string(x + 92) + "\" y=\"72\" hidden=\"true\"/>\n";
    }
    return body + "    </box_widget>\n" + LabelAt("gems_count", 40, 12) + LabelAt("tokens_count", 200, 12) +
           ButtonAt("add_gems", "+", 120, 8) + ButtonAt("what_are_tokens", "?", 260, 8) +
           ButtonAt("close_button", "X", 590, 8) + "  </window>\n";
}

std::string HintBuyingHogWindow()
{
    return "  <window id=\"hint_buying_hog_window\" window_template=\"game_dialog\">\n" +
           LabelAt("title", 20, 12) + LabelAt("gems_count", 400, 12) + ButtonAt("add_gems", "+", 480, 8) +
           ButtonAt("close_button", "X", 600, 8) + "  </window>\n";
}

std::string ArtefactWidget()
{
    // The name centred under the picture, shrunk where a language's is longer than the item.
    return "  <box_widget id=\"artefact_widget\" width=\"140\" height=\"120\">\n"
           "    <image_widget id=\"artefact_icon\" x=\"30\" y=\"0\" width=\"80\" height=\"80\"/>\n" +
           FitLabel("artefact_name", 0, 90, 140, 20, "center") + "  </box_widget>\n";
}

// The quest windows: a quest window and a complete window for a line and for a plain quest (the
// sample's three givers in "givers"), the properties panels that each rebuild replaces, a condition
// row, a complete row, the line strip's entries, and the icons of the map's quest list.
// The portrait stands inside the window's left edge (a window centred on a 4:3 screen keeps it on
// the screen); the rest of a quest window starts right of it, at kQuestLeft.
constexpr int kQuestLeft = 140;

std::string QuestGivers()
{
    std::string body = "    <widget id=\"givers\" x=\"8\" y=\"40\" width=\"112\" height=\"172\">\n";
    for (const char* giver : {"old_tom_happy", "old_tom_sad", "librarian_calm"})
        body += std::string("      <image_widget id=\"") + giver + "\" image=\"" + contentgen::GiverPortrait(giver) +
                "\" x=\"0\" y=\"0\" width=\"112\" height=\"172\" hidden=\"true\"/>\n";
    return body + "    </widget>\n";
}

// A plain quest's window is wide enough for two condition rows side by side (the list lays its rows
// in a line from x 20).
std::string QuestWindow(const char* id, bool line)
{
    const std::string width = line ? "" : " width=\"960\"";
    const std::string left = std::to_string(kQuestLeft);
    std::string body =
        std::string("  <window id=\"") + id + "\" window_template=\"game_dialog\"" + width + ">\n" + QuestGivers() +
        LabelAt("name_giver", kQuestLeft, 8) + "    <widget id=\"title_image\" x=\"" + left +
        "\" y=\"36\" width=\"300\" height=\"24\">\n" + LabelAt("title_label", 0, 0) + "    </widget>\n" +
        "    <widget id=\"description_label_back\" x=\"" + left + "\" y=\"62\" width=\"400\" height=\"24\">\n" +
        FitLabel("description_label", 0, 0, 400, 24, "left", true) + "    </widget>\n";
    if (line)
        body += "    <widget id=\"subquest_name_image\" x=\"" + left + "\" y=\"88\" width=\"300\" height=\"24\">\n" +
                LabelAt("subquest_name_label", 0, 0) + "    </widget>\n";
    return body + ButtonAt("accept_button", "OK", kQuestLeft + 180, 420) +
           ButtonAt("close_button", "X", kQuestLeft + (line ? 540 : 764), 8) + "  </window>\n";
}

std::string RewardSlots(int count, int y, int left = 20)
{
    std::string body;
    for (int i = 1; i <= count; ++i)
        body +=
            "    <widget id=\"reward" + std::to_string(i) + "\" x=\"" +
            std::to_string(left + (count - i) * 100) + "\" y=\"" + std::to_string(y) +
            "\" width=\"90\" height=\"90\">\n" +
            "      <image_widget id=\"icon_back\" image=\"dialog_plate\" x=\"0\" y=\"0\" width=\"90\" "
            "height=\"90\"/>\n"
            // The amount under the picture, at the slot's right.
            "      <image_widget id=\"icon_reward\" x=\"13\" y=\"4\" width=\"64\" height=\"64\"/>\n"
            "      <label_widget id=\"amount_reward\" label_template=\"game_text\" justification=\"right\" "
            "x=\"4\" "
            "y=\"68\" width=\"82\" height=\"20\"/>\n" +
            "      <button_widget id=\"reward_artefact_button\" button_template=\"picture_button\" text=\"\" "
            "x=\"0\" y=\"0\" width=\"90\" height=\"90\" hidden=\"true\" disabled=\"true\"/>\n"
            "    </widget>\n";
    return body;
}

// A plain quest's panel spans its wider window: a press lands only inside the panel.
std::string QuestPanel(const char* id, bool line, int slots)
{
    std::string body = std::string("  <widget id=\"") + id + "\" x=\"" + std::to_string(kQuestLeft - 20) +
                       "\" y=\"112\" width=\"" +
                       (line ? "600" : "840") + "\" height=\"300\">\n";
    if (line)
        body += "    <list_box_widget id=\"fenriks_list\" x=\"20\" y=\"0\"/>\n"
                "    <widget id=\"quests_progress_bar\" x=\"20\" y=\"40\" width=\"40\" height=\"16\">\n" +
                FitLabel("quests_progress", 0, 0, 40, 16, "center") + "    </widget>\n";
    return body + "    <list_box_widget id=\"conditions_list\" x=\"20\" y=\"60\"/>\n" +
           RewardSlots(slots, 190) + "  </widget>\n";
}

// A condition row of the quest window: its text over the whole width, the count, the icon, and in
// a line right of the icon the skip (its price, then its text, which for an artefact is the longer
// "$1730") and the way there; the artefact's button top right. Wide enough that the longest texts,
// "ASSEMBLE THE GOLDEN RAKE" and "FIND IT IN A SEARCH", stand clear of the parts beside them.
std::string QuestConditionWidget()
{
    return "  <widget id=\"quest_condition_widget\" width=\"400\" height=\"120\" "
           "background=\"dialog_plate\">\n" +
           FitLabel("description_label", 5, 2, 330, 36, "left", true) +
           "    <image_widget id=\"icon_back\" image=\"dialog_plate\" x=\"5\" y=\"40\" width=\"48\" "
           "height=\"48\"/>\n"
           "    <image_widget id=\"icon\" x=\"5\" y=\"40\" width=\"48\" height=\"48\"/>\n" +
           FitLabel("completed_count_label", 5, 90, 48, 20, "center") +
           "    <image_widget id=\"check_image\" image=\"check_mark\" x=\"60\" y=\"38\"/>\n"
           "    <button_widget id=\"skip_button\" button_template=\"game_button\" text=\"\" x=\"60\" "
           "y=\"62\" width=\"270\" height=\"56\">\n" +
           FitLabel("skip_price", 6, 18, 60, 20, "center") + FitLabel("skip", 70, 18, 194, 20) +
           "    </button_widget>\n" +
           ButtonAt("goto_button", "GO", 340, 62) +
           "    <button_widget id=\"artefact_button\" button_template=\"game_button\" text=\"?\" x=\"340\" "
           "y=\"4\" "
           "hidden=\"true\" disabled=\"true\"/>\n"
           "    <widget id=\"clip_glow_button_for_upgrade\" x=\"60\" y=\"62\" width=\"60\" height=\"30\" "
           "hidden=\"true\"/>\n"
           "  </widget>\n";
}

std::string QuestCompleteWidget()
{
    // The picture on the left, the condition's text wrapped beside it.
    return "  <widget id=\"quest_complete_widget\" width=\"180\" height=\"90\">\n" +
           FitLabel("description_label", 58, 4, 117, 82, "left", true) +
           "    <image_widget id=\"icon_back\" image=\"dialog_plate\" x=\"5\" y=\"4\" width=\"48\" "
           "height=\"48\"/>\n"
           "    <image_widget id=\"icon\" x=\"5\" y=\"4\" width=\"48\" height=\"48\"/>\n"
           "  </widget>\n";
}

// Three states: to do (0), current (1) and done (2).
std::string QuestStateWidget(const char* id)
{
    std::string body = std::string("  <state_widget id=\"") + id + "\">\n";
    for (const char* image : {"dialog_plate", "063_emerald", "check_mark"})
        body += std::string("    <state><box_widget width=\"32\" height=\"32\">\n") +
                "      <image_widget image=\"" + image + "\" x=\"0\" y=\"0\" width=\"32\" height=\"32\"/>\n" +
                LabelAt("quest_num", 10, 8) + "    </box_widget></state>\n";
    return body + "  </state_widget>\n";
}

std::string QuestCompleteWindow(const char* id, bool line)
{
    std::string body = std::string("  <window id=\"") + id + "\" window_template=\"game_dialog\">\n" +
                       QuestGivers() + LabelAt("name_giver", kQuestLeft, 8) + "    <widget id=\"title_image\" x=\"" +
                       std::to_string(kQuestLeft) + "\" y=\"36\" width=\"300\" height=\"24\">\n" +
                       LabelAt("title_label", 0, 0) + "    </widget>\n" +
                       FitLabel("description_label", kQuestLeft, 62, 390, 24, "left", true);
    const std::string left = std::to_string(kQuestLeft);
    if (line)
        body += "    <list_box_widget id=\"fenriks_list\" x=\"" + left + "\" y=\"88\"/>\n" +
                "    <widget id=\"quests_progress_bar\" x=\"" + left + "\" y=\"122\" width=\"40\" height=\"16\">\n" +
                FitLabel("quests_progress", 0, 0, 40, 16, "center") + "    </widget>\n";
    return body + "    <list_box_widget id=\"conditions_list\" x=\"" + left + "\" y=\"142\"/>\n" +
           RewardSlots(4, 260, kQuestLeft) + ButtonAt("ok_button", "OK", kQuestLeft + 180, 400) + "  </window>\n";
}

std::string QuestIcon(const char* id, bool line)
{
    std::string body =
        std::string("  <widget id=\"") + id + "\" width=\"100\" height=\"100\">\n" +
        // The picture clear of the unread mark (top right), the number (top left) and the bar.
        "    <image_widget id=\"small_icon_quest\" x=\"10\" y=\"14\" width=\"66\" height=\"72\"/>\n"
        "    <image_widget id=\"unread_icon\" image=\"check_mark\" x=\"76\" y=\"0\"/>\n"
        "    <progress_bar_widget id=\"progress\" x=\"10\" y=\"86\" width=\"80\" height=\"10\"/>\n"
        "    <clip_widget id=\"shine\" x=\"0\" y=\"0\" hidden=\"true\"/>\n";
    if (line)
        body += FitLabel("number_quest", 4, 0, 70, 14) + "    <clip_widget id=\"glow\" x=\"0\" y=\"0\"/>\n";
    return body + "  </widget>\n";
}

// The sale windows: the in-app sale with its timer, one resource sale, several resource sales with
// their three slots, the bargain after several, the sale button of the services list and the
// download widget.
std::string SaleTimerWindow()
{
    return "  <window id=\"sale_timer_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
           LabelAt("title_label", 20, 12) + FitLabel("label_descr", 20, 36, 352, 22, "left", true) +
           LabelAt("percents_label", 260, 12) +
           "    <image_widget id=\"first_res_image\" x=\"20\" y=\"60\"/>\n" + LabelAt("first_count", 90, 70) +
           "    <image_widget id=\"result_res_image\" x=\"180\" y=\"60\"/>\n" +
           LabelAt("result_count", 250, 70) + LabelAt("timer_time", 20, 110) +
           "    <progress_bar_widget id=\"time_progress\" frame=\"button\" progress=\"check_box\" x=\"120\" "
           "y=\"110\" width=\"180\" height=\"16\"/>\n" +
           Button("buy_button", "...", 0) + Button("close_button", "X", 180) + "  </window>\n";
}

std::string SaleWindow()
{
    return "  <window id=\"sale_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
           LabelAt("title_label", 20, 12) + FitLabel("label_descr", 20, 36, 352, 22, "left", true) +
           LabelAt("percents_label", 260, 12) +
           "    <image_widget id=\"first_res_image\" x=\"20\" y=\"60\"/>\n" +
           LabelAt("first_count", 20, 100) +
           "    <image_widget id=\"second_res_image\" x=\"100\" y=\"60\"/>\n" +
           LabelAt("second_count", 100, 100) +
           "    <image_widget id=\"result_res_image\" x=\"200\" y=\"60\"/>\n" +
           LabelAt("result_count", 200, 100) + LabelAt("buy_price", 120, 130) +
           Button("buy_button", "BUY", 0) + Button("close_button", "X", 180) + "  </window>\n";
}

std::string SaleMultipleWindow()
{
    std::string body =
        "  <window id=\"sale_multiple_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
        FitLabel("label_descr", 20, 12, 352, 24, "left", true);
    for (int slot = 1; slot <= 3; ++slot)
        body += "    <box_widget id=\"result_res" + std::to_string(slot) + "\" x=\"" +
                std::to_string(20 + (slot - 1) * 100) + "\" y=\"40\" width=\"90\" height=\"100\">\n" +
                LabelAt("percents_label", 0, 0) +
                "    <image_widget id=\"result_res_image\" x=\"0\" y=\"20\"/>\n" +
                FitLabel("result_count_old", 0, 70, 42, 20) + FitLabel("result_count_new", 46, 70, 42, 20) +
                "    </box_widget>\n";
    return body + LabelAt("buy_price", 120, 130) + Button("buy_button", "BUY", 0) +
           Button("close_button", "X", 180) + "  </window>\n";
}

std::string BargainMoreWindow()
{
    std::string body =
        "  <window id=\"bargain_more_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n";
    int x = 20;
    for (const char* type : {"food", "gold", "wood"})
    {
        body += std::string("    <box_widget id=\"") + type + "_widget\" x=\"" + std::to_string(x) +
                "\" y=\"40\" width=\"90\" height=\"60\">\n" + LabelAt("value", 0, 0) + "    </box_widget>\n";
        x += 100;
    }
    return body + Button("ok_button", "OK", 100) + "  </window>\n";
}

// The event screen: the HUD along the top (score against the next stage, the stage, the event's fire
// and energy, gems, hints), the side windows' buttons along the bottom, the services column on the
// right, and the testing buttons (closed without "debug"). The event cheat panel's layout comes with
// the same asset.
std::string EventWindow()
{
    std::string body =
        "  <window id=\"event_window\" fullscreen=\"true\">\n"
        "    <widget id=\"event_hud\" x=\"20\" y=\"10\" width=\"1100\" height=\"100\">\n" +
        LabelAt("rating_label", 0, 0) + SizedButtonAt("rating_button", "RATING", 0, 40, 110, 50) +
        "    <progress_bar_widget id=\"rating_progress\" frame=\"button\" progress=\"check_box\" "
        "x=\"140\" y=\"8\" width=\"160\" height=\"12\"/>\n"
        "    <progress_bar_widget id=\"score_progress\" frame=\"button\" progress=\"check_box\" "
        "x=\"140\" y=\"28\" width=\"160\" height=\"12\"/>\n" +
        ButtonAt("witch_icon", "STAGE", 320, 0) + LabelAt("number_checkpoint", 330, 58) +
        ButtonAt("image_energy", "ENERGY", 460, 0) + LabelAt("label_energy", 470, 58) +
        LabelAt("label_eventfire", 600, 58) +
        "    <widget id=\"fire_for_drop\" x=\"600\" y=\"10\" width=\"32\" height=\"32\"/>\n" +
        ButtonAt("gems_image", "GEMS", 720, 0) + LabelAt("label_gems", 730, 58) +
        ButtonAt("add_gems", "+", 850, 0) +
        "    <image_widget id=\"hints_count_circle\" image=\"check_box\" x=\"990\" y=\"40\"/>\n" +
        FitLabel("hints_count_text", 990, 40, 24, 24, "center") + "    </widget>\n" +
        // The bottom bar at the foot, the services column at the right edge, whatever the width.
        // A caption's width apart: the longest, "COLLECTIONS" and "MAP CHEATS", are about 150 wide.
        "    <widget id=\"event_bottom\" anchor=\"0 1, 0 1\" x=\"20\" y=\"-20\" width=\"1400\" "
        "height=\"70\">\n" +
        ButtonAt("collection_button", "COLLECTIONS", 0, 0) +
        ButtonAt("hints_collection_button", "HINTS", 160, 0) +
        ButtonAt("energy_bank_button", "BANK", 320, 0) + ButtonAt("collect_resources", "COLLECT", 480, 0) +
        ButtonAt("settings_button", "SETTINGS", 640, 0) + ButtonAt("cheat_button", "CHEATS", 800, 0) +
        ButtonAt("all_cheats_button", "MAP CHEATS", 960, 0) + ButtonAt("test_button", "ENERGY+", 1120, 0) +
        SizedButtonAt("close", "MAP", 1280, 0, 100, 56) +
        "    </widget>\n"
        "    <widget id=\"second_one\" anchor=\"1 0, 1 0\" x=\"-20\" y=\"120\" width=\"130\" "
        "height=\"490\">\n" +
        ButtonAt("services_list_arrow_up", "^", 0, 0) +
        "      <scrolled_list id=\"services_list\" orient=\"vertical\" x=\"0\" y=\"40\" "
        "width=\"130\" height=\"380\"/>\n" +
        ButtonAt("services_list_arrow_down", "v", 0, 430) + "    </widget>\n  </window>\n";
    body += "  <window id=\"event_cheats_window\" window_template=\"game_dialog\">\n" +
            ButtonAt("cheat_add_score", "SCORE", 20, 20) +
            ButtonAt("cheat_add_resources", "ENERGY", 180, 20) + ButtonAt("cheat_set_hogs", "HOGS", 20, 80) +
            ButtonAt("cheat_set_entities", "ENTITIES", 180, 80) +
            ButtonAt("cheat_finish_event", "FINISH", 20, 140) + ButtonAt("close", "X", 180, 140) +
            "  </window>\n";
    return body;
}

// A services-column button's timer, below its caption, in the label style its button is given.
std::string TimerLabel(const char* id)
{
    return std::string("    <label_widget id=\"") + id +
           "\" label_template=\"font_number_timer\" justification=\"center\" x=\"0\" y=\"44\" width=\"120\" "
           "height=\"28\"/>\n";
}

// The running event's button in the services column: its image is "event_button_" and the event id.
std::string EventInfoButton()
{
    return "  <button_widget id=\"event_info_button\" button_template=\"event_button\" text=\"EVENT\" "
           "width=\"120\" height=\"80\">\n" +
           TimerLabel("event_time") + "  </button_widget>\n";
}

std::string SaleInfoButton()
{
    return "  <button_widget id=\"sale_info_button\" button_template=\"sale_button\" text=\"SALE\" "
           "width=\"120\" height=\"80\">\n" +
           TimerLabel("time_label") + "  </button_widget>\n";
}

std::string DownloadWidget()
{
    return std::string("  <widget id=\"download_widget\" width=\"120\" height=\"80\">\n") +
           // The widget's width is the services column's: the caption shrinks to the button, not the
           // button to the caption.
           "    <button_widget id=\"map_download_button\" button_template=\"game_button\" text=\"\" x=\"0\" "
           "y=\"0\" width=\"120\" height=\"56\">\n" +
           FitLabel("caption", 10, 0, 100, 56, "center", false, "DOWNLOAD") + "    </button_widget>\n" +
           "    <progress_bar_widget id=\"download_progress\" frame=\"button\" progress=\"check_box\" "
           "x=\"0\" y=\"60\" width=\"120\" height=\"12\"/>\n"
           "  </widget>\n";
}

// The cross-promotion quests: the services-list button, the preview with its install button and the
// completion window.
std::string CrossQuestButton()
{
    return "  <widget id=\"crossquest_button_widget\" width=\"120\" height=\"80\">\n"
           "    <avatar_image_widget id=\"icon\" image=\"button\" x=\"0\" y=\"0\" width=\"60\" "
           "height=\"60\"/>\n" +
           PictureButtonAt("button", 0, 0, 60, 60) + "    <box_widget id=\"start\" x=\"60\" y=\"50\"/>\n" +
           FitLabel("timer", 60, 50, 60, 20, "right") + "  </widget>\n";
}

std::string CrossQuestPreviewWindow()
{
    return "  <window id=\"cross_quest_preview_window\" window_template=\"game_dialog\" "
           "hide_parent=\"true\">\n" +
           LabelAt("title_label", 20, 12) +
           "    <avatar_image_widget id=\"banner_game\" image=\"button\" x=\"20\" y=\"40\" width=\"200\" "
           "height=\"80\"/>\n"
           "    <widget id=\"reward_widget\" x=\"240\" y=\"40\" width=\"100\" height=\"40\">\n" +
           LabelAt("number", 0, 0) + "    </widget>\n" + LabelAt("install_label", 20, 130) +
           Button("install_button", "INSTALL", 0) + Button("cancel_button", "X", 180) + "  </window>\n";
}

std::string CrossQuestCompleteWindow()
{
    return "  <window id=\"cross_quest_complete_window\" window_template=\"game_dialog\" "
           "hide_parent=\"true\">\n" +
           FitLabel("message", 20, 12, 320, 40, "left", true) + LabelAt("value", 20, 60) +
           Button("ok_button", "OK", 100) +
           "  </window>\n";
}

// The building windows: the two upgrade windows with the goal house's level marker, the artefact
// store, the blocker dialog, the blocker window with its access-denied panel, the after-blocker
// window, the community window and the boost window.
std::string RequirementsStrip(int x, int y)
{
    return "    <requirements_widget id=\"requirements\" x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\"/>\n";
}

std::string UpgradeGoalHouseWindow()
{
    return "  <window id=\"upgrade_goal_house_window\" window_template=\"game_dialog\" "
           "hide_parent=\"true\">\n"
           "    <widget id=\"title_image\" x=\"20\" y=\"8\" width=\"300\" height=\"24\">\n" +
           LabelAt("title_label", 0, 0) + "    </widget>\n" + LabelAt("upgrade_name_label", 20, 36) +
           LabelAt("desc", 20, 56) + "    <list_box_widget id=\"fenriks_list\" x=\"20\" y=\"80\"/>\n" +
           "    <widget id=\"requirements_header\" x=\"20\" y=\"120\" width=\"200\" height=\"20\">\n" +
           LabelAt("requirements_header_label", 0, 0, "NEEDED") + "    </widget>\n" +
           "    <widget id=\"heart\" x=\"400\" y=\"120\" width=\"100\" height=\"32\">\n"
           "      <image_widget id=\"heart_icon\" image=\"check_mark\" x=\"0\" y=\"0\"/>\n" +
           FitLabel("label_hearts", 28, 6, 68, 20) + "    </widget>\n" + RequirementsStrip(20, 156) +
           ButtonAt("upgrade_button", "UPGRADE", 20, 320) + ButtonAt("goto_button", "QUESTS", 200, 320) +
           ButtonAt("close_button", "X", 560, 8) + "  </window>\n";
}

std::string UpgradeGoalHouseStateWidget()
{
    std::string body = "  <state_widget id=\"upgrade_goal_house_state_widget\">\n";
    for (const char* image : {"dialog_plate", "063_emerald", "check_mark"})
        body += std::string("    <state><box_widget width=\"32\" height=\"32\">\n") +
                "      <image_widget image=\"" + image + "\" x=\"0\" y=\"0\" width=\"32\" height=\"32\"/>\n" +
                LabelAt("num", 10, 8) + "    </box_widget></state>\n";
    return body + "  </state_widget>\n";
}

std::string UpgradeHouseWindow()
{
    return "  <window id=\"upgrade_house_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
           LabelAt("title_label", 20, 8) +
           "    <image_widget id=\"current_upgrade_icon\" x=\"20\" y=\"40\" width=\"64\" height=\"64\"/>\n" +
           LabelAt("current_upgrade_amount", 90, 60) +
           "    <image_widget id=\"next_upgrade_icon\" x=\"200\" y=\"40\" width=\"64\" height=\"64\"/>\n" +
           LabelAt("next_upgrade_amount", 270, 60) +
           "    <widget id=\"upgrade_clock_image\" x=\"380\" y=\"56\" width=\"120\" height=\"20\">\n" +
           LabelAt("upgrade_clock_label", 0, 0, "TIME") + "    </widget>\n" +
           LabelAt("upgrade_clock_time", 380, 80) + RequirementsStrip(20, 120) +
           "    <button_widget id=\"ok_button\" button_template=\"game_button\" text=\"\" x=\"20\" "
           "y=\"300\" width=\"140\" height=\"56\">\n" +
           LabelAt("button_text_label", 12, 18, "UPGRADE") + "    </button_widget>\n" +
           ButtonAt("close_button", "X", 560, 8) + "  </window>\n";
}

std::string StoreArtefactsWindow()
{
    return "  <window id=\"store_artefacts_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n"
           "    <widget id=\"title_image\" x=\"20\" y=\"8\" width=\"300\" height=\"24\">\n" +
           LabelAt("title", 0, 0) + "    </widget>\n" + LabelAt("subtitle", 20, 36, "ARTEFACTS FOR FIRE") +
           // The carousel's spacing ("a") keeps its neighbours a picture apart: the k-th stands
           // sqrt(k x width / a) from the middle.
           "    <carousel_widget id=\"artefacts_list\" x=\"60\" y=\"60\" width=\"480\" height=\"140\" "
           "a=\"0.0012\"/>\n" +
           ButtonAt("left_button", "&gt;", 560, 110) + ButtonAt("right_button", "&lt;", 8, 110) +
           // The price and its currency side by side on the button, which is sized for both.
           "    <button_widget id=\"ok_button\" button_template=\"game_button\" text=\"\" x=\"20\" "
           "y=\"220\" width=\"120\" height=\"56\">\n" +
           LabelAt("price_label", 10, 18) +
           "      <image_widget id=\"currency\" image=\"check_mark\" x=\"84\" y=\"16\"/>\n"
           "    </button_widget>\n" +
           LabelAt("score", 200, 228) +
           "    <widget id=\"buy_info\" x=\"20\" y=\"284\" width=\"560\" height=\"60\">\n" +
           LabelAt("buy_fires_label", 0, 0) + ButtonAt("search_button", "SEARCH", 300, 0) +
           "    </widget>\n" +
           "    <button_widget id=\"skip_button\" button_template=\"game_button\" text=\"\" x=\"80\" "
           "y=\"352\" width=\"120\" height=\"56\">\n" +
           LabelAt("skip_price", 10, 18) + "    </button_widget>\n" + ButtonAt("close_button", "X", 544, 8) +
           "  </window>\n";
}

std::string BlockerDialog()
{
    return "  <window id=\"window_blocker\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
           LabelAt("title", 20, 8) + FitLabel("message", 20, 36, 430, 76, "left", true) +
           "    <image_widget id=\"icon\" x=\"460\" y=\"30\" width=\"80\" height=\"80\"/>\n"
           "    <widget id=\"heart\" x=\"400\" y=\"120\" width=\"100\" height=\"32\">\n"
           "      <image_widget id=\"heart_icon\" image=\"check_mark\" x=\"0\" y=\"0\"/>\n" +
           FitLabel("label_hearts", 28, 6, 68, 20) + "    </widget>\n" + RequirementsStrip(20, 120) +
           ButtonAt("ok_button", "OK", 20, 300) + ButtonAt("cancel_button", "NO", 200, 300) +
           ButtonAt("goto_button", "QUESTS", 380, 300) + "  </window>\n";
}

std::string BlockerLockedWindow()
{
    std::string body =
        "  <window id=\"blocker_locked_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n"
        "    <widget id=\"subtitle_back\" x=\"20\" y=\"36\" width=\"300\" height=\"20\">\n" +
        LabelAt("subtitle", 0, 0, "FIRST SEE TO") + "    </widget>\n" +
        "    <widget id=\"title_image\" x=\"20\" y=\"8\" width=\"300\" height=\"24\">\n" +
        LabelAt("title", 0, 0) +
        "    </widget>\n"
        "    <image_widget id=\"building_icon\" x=\"460\" y=\"30\" width=\"80\" height=\"80\"/>\n" +
        FitLabel("building_descr", 20, 60, 430, 28, "left", true) +
        "    <widget id=\"buildings_area\" x=\"20\" y=\"90\" width=\"400\" height=\"120\">\n";
    for (int i = 0; i < 3; ++i)
        body += "      <widget id=\"building_" + std::to_string(i) + "\" x=\"" + std::to_string(i * 130) +
                "\" y=\"0\" width=\"120\" height=\"120\">\n"
                "        <image_widget id=\"building_icon\" x=\"20\" y=\"0\" width=\"80\" height=\"80\"/>\n" +
                FitLabel("building_label", 0, 90, 120, 20, "center") + "      </widget>\n";
    return body + "    </widget>\n" + LabelAt("access", 20, 220, "TAKE CARE OF THESE FIRST") +
           LabelAt("to_remove_blocker", 20, 240) + ButtonAt("ok_button", "OK", 20, 300) +
           ButtonAt("follow_facebook_button", "FB", 200, 300) +
           ButtonAt("follow_odnoklassniki_button", "OK", 280, 300) +
           ButtonAt("follow_vkontakte_button", "VK", 360, 300) + "  </window>\n";
}

std::string AccessDenied()
{
    return "  <widget id=\"access_denied\" x=\"20\" y=\"220\" width=\"400\" height=\"60\">\n" +
           LabelAt("access_denied_label", 0, 0, "NOT YET") +
           "    <widget id=\"reward_string\" x=\"0\" y=\"24\" width=\"300\" height=\"24\">\n" +
           LabelAt("reward_label", 0, 0, "FOLLOW US FOR") + LabelAt("number", 200, 0) + "    </widget>\n" +
           "  </widget>\n";
}

std::string AfterBlockerWindow()
{
    return "  <window id=\"after_blocker_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
           LabelAt("title_label", 20, 8) + LabelAt("desc", 20, 40) +
           "    <image_widget id=\"icon\" x=\"460\" y=\"30\" width=\"80\" height=\"80\"/>\n" +
           ButtonAt("show_blocker", "SHOW", 20, 300) + ButtonAt("close_button", "X", 560, 8) +
           "  </window>\n";
}

std::string CommunityWindow()
{
    return "  <window id=\"community_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
           LabelAt("title", 20, 8, "JOIN US") +
           "    <widget id=\"reward_string\" x=\"20\" y=\"40\" width=\"300\" height=\"24\">\n" +
           LabelAt("reward_label", 0, 0, "FOLLOW US FOR") + LabelAt("number", 200, 0) + "    </widget>\n" +
           ButtonAt("goto_button_fb", "FB", 20, 300) + ButtonAt("goto_button_ok", "OK", 120, 300) +
           ButtonAt("goto_button_vk", "VK", 220, 300) + ButtonAt("goto_button_gplus", "G+", 320, 300) +
           ButtonAt("close_button", "X", 560, 8) + "  </window>\n";
}

std::string BoostWindow()
{
    return "  <window id=\"boost_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n"
           "    <widget id=\"title_image\" x=\"20\" y=\"8\" width=\"300\" height=\"24\">\n" +
           LabelAt("title_label", 0, 0) +
           "    </widget>\n"
           "    <image_widget id=\"avatar\" x=\"20\" y=\"40\" width=\"100\" height=\"100\"/>\n" +
           LabelAt("hours", 140, 60) + LabelAt("minutes", 200, 60) + LabelAt("seconds", 260, 60) +
           LabelAt("price", 140, 100) + LabelAt("desc_1", 20, 150, "FINISH NOW?") + LabelAt("desc", 20, 170) +
           "    <label_widget id=\"desc_2\" label_template=\"game_text\" text=\"DONE\" x=\"20\" y=\"150\" "
           "hidden=\"true\"/>\n" +
           ButtonAt("continue_button", "BOOST", 20, 300) + ButtonAt("end_button", "NO", 200, 300) +
           "    <button_widget id=\"close_button\" button_template=\"game_button\" text=\"X\" x=\"560\" "
           "y=\"8\" "
           "hidden=\"true\" disabled=\"true\"/>\n"
           "  </window>\n";
}

// The decor quest's finish window: the greenfire thresholds over the two greenfire clips and the
// breakdown.
std::string HogFinishDecorQuestWindow()
{
    std::string body = "  <window id=\"hog_finish_decor_quest_window\" window_template=\"game_dialog\" "
                       "width=\"900\" height=\"600\">\n"
                       "    <box_widget id=\"title_image\" x=\"350\" y=\"10\">\n" +
                       LabelAt("title_label", 0, 0) + "    </box_widget>\n";
    for (int i = 1; i <= 5; ++i)
        body += LabelAt("blue_progress_lables_0" + std::to_string(i), 60 + i * 120, 150, "0");
    return body +
           "    <clip_widget id=\"finish_hidden_full_event\" x=\"40\" y=\"60\"/>\n"
           "    <clip_widget id=\"only_fire_clip\" x=\"100\" y=\"200\"/>\n"
           "    <clip_widget id=\"fire_progress_clip\" x=\"100\" y=\"240\"/>\n" +
           ButtonAt("ok_button", "OK", 760, 520) + "  </window>\n";
}

// The decor panel at the foot of the map: the slide part with its slide widget (up and down, the
// closed panel's drop point), the list with its paging buttons, the open panel's drop point and the
// empty-list notice; a decor's item, an empty slot, and the accept/cancel pair over a place.
std::string DecorPanelWindow()
{
    // Laid out for the 4:3 width; the panel keeps its right-hand parts at the screen's right edge. The
    // plate slides with the rest, so that the closed panel shows only its slide widget; the panel
    // widens both to the screen.
    return "  <widget id=\"decor_panel_widget\" width=\"2048\" height=\"260\">\n"
           "    <widget id=\"slide_part_widget\" x=\"0\" y=\"0\" width=\"2048\" height=\"260\">\n"
           "      <image_widget id=\"panel\" image=\"dialog_plate\" x=\"0\" y=\"60\" width=\"2048\" "
           "height=\"200\"/>\n"
           "      <widget id=\"slide_widget\" x=\"1900\" y=\"0\" width=\"140\" height=\"60\">\n" +
           ButtonAt("up_button", "DECOR", 0, 2) + ButtonAt("down_button", "CLOSE", 0, 2) +
           "      <widget id=\"button_for_drop\" x=\"60\" y=\"20\" width=\"10\" height=\"10\"/>\n"
           "      </widget>\n"
           "      <scrolled_list id=\"list\" x=\"100\" y=\"70\" width=\"1700\" height=\"180\"/>\n" +
           ButtonAt("left_button", "PREV", 20, 140) + ButtonAt("right_button", "NEXT", 1820, 140) +
           "      <widget id=\"list_patch_right\" x=\"1800\" y=\"70\" width=\"20\" height=\"180\"/>\n"
           "      <widget id=\"slot_for_drop\" x=\"940\" y=\"140\" width=\"10\" height=\"10\"/>\n" +
           LabelAt("problem_net", 840, 140, "NO DECORATIONS YET") +
           "    </widget>\n  </widget>\n"
           "  <widget id=\"decor_panel_item_widget\" width=\"255\" height=\"180\">\n"
           "    <image_widget id=\"board_decor\" image=\"check_box\" x=\"0\" y=\"0\" width=\"255\" "
           "height=\"180\" hidden=\"true\"/>\n"
           "    <image_widget id=\"icon\" image=\"063_emerald\" x=\"60\" y=\"8\" width=\"130\" "
           "height=\"92\"/>\n" +
           // The names under the picture, the place button at the item's foot on the right.
           LabelAt("title", 12, 104) + LabelAt("title02", 12, 126) +
           // The picture takes the tap: a clear button over it, not a plate.
           "    <button_widget id=\"icon_button\" button_template=\"tap_area\" text=\"\" x=\"60\" y=\"8\" "
           "width=\"130\" height=\"92\"/>\n" +
           ButtonAt("install_button", "PLACE", 160, 122) +
           "  </widget>\n"
           "  <widget id=\"decor_panel_empty_slot_widget\" width=\"255\" height=\"180\">\n"
           "    <image_widget id=\"slot\" image=\"check_box\" x=\"20\" y=\"20\" width=\"215\" "
           "height=\"140\"/>\n  </widget>\n"
           "  <widget id=\"decor_place_buttons_widget\" width=\"140\" height=\"60\">\n" +
           ButtonAt("decor_accept_button", "OK", 0, 0) + ButtonAt("decor_cancel_button", "X", 80, 0) +
           "  </widget>\n";
}

// The decor quest's window in its four kinds: the three givers, the title and message, the decor's
// preview, the greenfires with their tick, the time left, the time-out's price and buttons.
std::string DecorQuestWindow()
{
    return "  <window id=\"decor_quest_window\" window_template=\"game_dialog\" width=\"700\" "
           "height=\"460\">\n"
           "    <box_widget id=\"title_image\" x=\"250\" y=\"10\">\n" +
           LabelAt("title_label", 0, 0) + "    </box_widget>\n" +
           FitLabel("message", 40, 60, 500, 130, "left", true) +
           "    <clip_widget id=\"giver_clip_decor\" x=\"560\" y=\"80\"/>\n"
           "    <clip_widget id=\"giver_negative_decor\" x=\"560\" y=\"80\" hidden=\"true\"/>\n"
           "    <clip_widget id=\"giver_positive_decor\" x=\"560\" y=\"80\" hidden=\"true\"/>\n"
           "    <clip_widget id=\"preview\" x=\"200\" y=\"200\"/>\n" +
           LabelAt("greenfires", 40, 320) +
           "    <image_widget id=\"check\" image=\"check_mark\" x=\"120\" y=\"316\"/>\n"
           "    <box_widget id=\"time_left\" x=\"40\" y=\"350\" width=\"200\" height=\"30\">\n" +
           LabelAt("time", 0, 0) + "    </box_widget>\n" + ButtonAt("goto_button", "GO", 300, 400) +
           ButtonAt("ok_button", "OK", 560, 400) +
           "    <box_widget id=\"timeout_buttons\" x=\"300\" y=\"340\" width=\"360\" height=\"112\" "
           "hidden=\"true\">\n" +
           LabelAt("price", 0, 0) + LabelAt("continue_hours", 0, 24) +
           ButtonAt("accept_button", "BUY", 0, 56) + ButtonAt("close_button", "NO", 200, 56) +
           "    </box_widget>\n  </window>\n";
}

// The decor quest's entry at the top of the map's quests list: the decor's quest icon, the time left,
// the two arrow clips and the button that shows the quest's window.
std::string DecorQuestWidget()
{
    return "  <widget id=\"decor_quest_widget\" width=\"120\" height=\"120\" hidden=\"true\">\n"
           "    <image_widget id=\"icon\" image=\"063_emerald\" x=\"10\" y=\"0\" width=\"100\" "
           "height=\"90\"/>\n" +
           LabelAt("timer", 10, 94) + PictureButtonAt("decor_quest_button", 10, 0, 100, 90) +
           "    <clip_widget id=\"red_arrow_start\" x=\"60\" y=\"0\" hidden=\"true\"/>\n"
           "    <clip_widget id=\"red_arrow_progress\" x=\"60\" y=\"0\" hidden=\"true\"/>\n"
           "  </widget>\n";
}

// An entity's info window: title, message and reward on top, three requirement slots in a row, the
// apply, leave and testing buttons below.
std::string EntityInfoWindow()
{
    std::string body = "  <window id=\"entity_info_window\" window_template=\"game_dialog\">\n" +
                       // The texts left of the icon and the close button, each in a box of its own.
                       FitLabel("title", 20, 12, 270, 20) +
                       FitLabel("message", 20, 36, 330, 22, "left", true) +
                       FitLabel("entity_req", 20, 62, 270, 20) +
                       "    <image_widget id=\"icon\" image=\"check_box\" x=\"300\" y=\"12\"/>\n" +
                       FitLabel("value_reward", 300, 62, 100, 20) + FitLabel("subtitle", 20, 86, 380, 20);
    for (int slot = 0; slot < 3; ++slot)
    {
        const int x = 20 + slot * 130;
        body += "    <box_widget id=\"gift_widget_" + std::to_string(slot) + "\" x=\"" + std::to_string(x) +
                "\" y=\"130\" width=\"120\" height=\"200\">\n"
                // The cell's plate at the cell's size; the name and amount below the picture and its
                // "?", the buttons at the foot.
                "    <image_widget id=\"icon_back\" image=\"dialog_plate\" x=\"0\" y=\"0\" width=\"120\" "
                "height=\"200\"/>\n"
                "    <image_widget id=\"icon\" image=\"check_box\" x=\"30\" y=\"10\"/>\n"
                "    <image_widget id=\"check\" image=\"check_box\" x=\"92\" y=\"4\"/>\n" +
                FitLabel("name", 4, 96, 112, 18, "center") + FitLabel("amount", 4, 116, 112, 18, "center") +
                ButtonAt("goto_button", "GO", 4, 140) + ButtonAt("request_button", "ASK", 58, 140) +
                ButtonAt("artefact_button", "?", 68, 36) + "    </box_widget>\n";
    }
    return body + SizedButtonAt("apply_button", "APPLY", 20, 340, 140, 56) +
           ButtonAt("cancel_button", "X", 360, 8) + ButtonAt("destroy_cheat", "CHEAT", 200, 340) +
           "  </window>\n";
}

// The event's energy bank: the event's energy, then a row per pack of the "energy" group.
std::string StoreEnergyWindow()
{
    // A row per pack of the sample's bank; the price shows on the buy button, which is wide enough
    // for it.
    std::string body =
        "  <window id=\"store_energy_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
        LabelAt("energy_value", 20, 12) + ButtonAt("close_button", "X", 450, 8);
    for (int id = 1; id <= 2; ++id)
    {
        const std::string key = "energy_" + std::to_string(id);
        const int y = 48 + (id - 1) * 72;
        body += LabelAt("value_" + key, 20, y + 18) + LabelAt("bonus_" + key, 100, y + 18) +
                SizedButtonAt("buy_button_" + key, "BUY", 200, y, 160, 56);
    }
    return body + "  </window>\n";
}

// The energy house's info: its text, the warehouse size and, while empty, the countdown to the next unit.
std::string EnergyHouseInfoWindow()
{
    return "  <window id=\"description_box_resource_window\" window_template=\"game_dialog\" width=\"560\" "
           "height=\"140\">\n" +
           LabelAt("desc_building", 20, 48) + LabelAt("energy_value", 20, 76) +
           "    <box_widget id=\"mode_house_empty\" x=\"20\" y=\"70\" width=\"200\" height=\"40\" "
           "hidden=\"true\">\n"
           "    <image_widget id=\"progress_bar\" image=\"check_box\" x=\"0\" y=\"0\" width=\"160\" "
           "height=\"12\"/>\n" +
           LabelAt("progress_time", 0, 18) + "    </box_widget>\n" + ButtonAt("close_button", "X", 500, 8) +
           "  </window>\n";
}

// The running event's reminder: name, banner, the place and the decoration the rewards grant.
std::string EventBannerWindow()
{
    return "  <window id=\"event_banner_window\" window_template=\"game_dialog\" width=\"640\" "
           "height=\"480\">\n" +
           LabelAt("title_label", 20, 12) + LabelAt("subtitle_label", 20, 36) +
           "    <image_widget id=\"banner\" image=\"dialog_plate\" x=\"20\" y=\"60\"/>\n"
           "    <image_widget id=\"substrate_image\" image=\"check_box\" x=\"400\" y=\"60\"/>\n" +
           LabelAt("your_place", 440, 70, "PLACE: ") +
           // The first prize's places in the prize's words: the rest of the window names no number.
           LabelAt("places_label", 20, 290, "$6382") +
           "    <box_widget id=\"decor_super_widget\" x=\"20\" y=\"310\" width=\"300\" height=\"80\">\n"
           "    <image_widget id=\"banner_decoration\" image=\"check_box\" x=\"0\" y=\"0\"/>\n"
           "    <image_widget id=\"decor_icon\" image=\"check_box\" x=\"60\" y=\"0\"/>\n"
           "    <image_widget id=\"check_availability\" image=\"check_box\" x=\"100\" y=\"0\"/>\n" +
           LabelAt("desc_decor", 140, 0, "%s FOR TOP %i") +
           "    <button_widget id=\"artefact_button\" button_template=\"game_button\" text=\"?\" x=\"60\" "
           "y=\"24\">\n"
           "    <label_widget id=\"artefact_id\" hidden=\"true\"/>\n"
           "    </button_widget>\n"
           "    </box_widget>\n"
           "    <box_widget id=\"hints_widget\" x=\"20\" y=\"310\" width=\"300\" height=\"80\" "
           "hidden=\"true\">\n" +
           LabelAt("hint_text", 0, 8, "WIN ROUNDS, MEND THE FARM,") +
           LabelAt("hint_text_2", 0, 36, "CLIMB THE BOARD FOR GOLD!") + "    </box_widget>\n" +
           ButtonAt("ok_button", "OK", 260, 400) + ButtonAt("close_button", "X", 584, 8) + "  </window>\n";
}

// The notice that the event screen closed for a content update; any press dismisses it.
std::string ReloadEventWindow()
{
    return "  <window id=\"reload_event_window\" window_template=\"game_dialog\">\n" +
           LabelAt("message", 20, 20, "THE EVENT WAS UPDATED") + ButtonAt("ok_button", "OK", 120, 80) +
           "  </window>\n";
}

// While no event can be entered: the next event's banner and countdown, or the content's download.
std::string WaitEventWindow()
{
    return "  <window id=\"wait_event_window\" window_template=\"game_dialog\">\n" +
           // The banner below the close button, the countdown and the progress on it.
           LabelAt("label_small_fest", 20, 12, "NEXT EVENT") + FitLabel("name_fest_small", 20, 36, 270, 20) +
           "    <image_widget id=\"banner_small_fest\" image=\"dialog_plate\" x=\"20\" y=\"64\"/>\n"
           "    <image_widget id=\"banner_decoration\" image=\"check_box\" x=\"240\" y=\"64\"/>\n"
           "    <box_widget id=\"timer_fest\" x=\"20\" y=\"160\" width=\"200\" height=\"30\">\n" +
           LabelAt("timer_time", 0, 0) +
           "    </box_widget>\n"
           "    <box_widget id=\"progess_fest\" x=\"20\" y=\"200\" width=\"280\" height=\"30\">\n"
           "    <progress_bar_widget id=\"progress\" frame=\"button\" progress=\"check_box\" x=\"0\" y=\"0\" "
           "width=\"280\" height=\"20\"/>\n"
           "    </box_widget>\n" +
           ButtonAt("close_button", "X", 300, 8) + "  </window>\n";
}

// The event's collections: the list of entity rows, and the row's template with its three slots. The
// window is as wide as the design screen, as the map's collections window: it centres its main
// container across itself. A row keeps the entity (name, icon, "?", score and
// RESTORE) in its left column and gives each slot room for the longest requirement's name ("FESTIVAL
// FIRE") above its count and magnifier.
std::string EventArtefactCollectionsWindow()
{
    std::string body =
        "  <window id=\"event_artefact_collections_window\" window_template=\"game_dialog\" width=\"1024\" "
        "height=\"480\">\n"
        "    <box_widget id=\"main_container\" x=\"0\" y=\"0\" width=\"640\" height=\"480\">\n"
        "    <alliance_scroll_widget id=\"scroll_widget\" x=\"20\" y=\"40\" width=\"600\" height=\"420\"/>\n" +
        ButtonAt("close_button", "X", 590, 8) + "    </box_widget>\n  </window>\n";
    body += "  <box_widget id=\"standard_event_artefact_collection_widget\" width=\"600\" height=\"176\">\n" +
            FitLabel("subtitle", 4, 4, 112, 16) + FitLabel("entity_name", 4, 20, 112, 16) +
            FitLabel("reward_score", 4, 96, 112, 18) +
            "    <image_widget id=\"entity_icon\" image=\"check_box\" x=\"4\" y=\"40\"/>\n" +
            ButtonAt("entity_button", "?", 60, 36) + ButtonAt("button_green", "RESTORE", 4, 116);
    for (int slot = 1; slot <= 3; ++slot)
    {
        const std::string i = std::to_string(slot);
        body += "    <box_widget id=\"artefact_widget_" + i + "\" x=\"" +
                std::to_string(120 + (slot - 1) * 160) +
                "\" y=\"2\" width=\"160\" height=\"172\">\n"
                "    <image_widget id=\"artefact_back_" +
                i +
                "\" image=\"dialog_plate\" x=\"0\" y=\"0\" width=\"160\" height=\"172\"/>\n"
                "    <image_widget id=\"artefact_icon_" +
                i +
                "\" image=\"check_box\" x=\"8\" y=\"8\"/>\n"
                "    <image_widget id=\"check_image_" +
                i +
                "\" image=\"check_box\" x=\"40\" y=\"8\" "
                "hidden=\"true\"/>\n" +
                ButtonAt("artefact_button_" + i, "?", 104, 8) +
                FitLabel("artefact_name_" + i, 4, 72, 152, 18, "center") + LabelAt("count_text_" + i, 8, 92) +
                ButtonAt("button_magnifer_" + i, "FIND", 8, 112) + "    </box_widget>\n";
    }
    return body + "  </box_widget>\n";
}

// The gift strip of the event's description widgets and its tile.
std::string EventDescriptionScrollList()
{
    return "  <box_widget id=\"event_description_scroll_list\" width=\"400\" height=\"70\">\n"
           "    <scrolled_list id=\"scroll_list\" x=\"0\" y=\"0\" width=\"400\" height=\"70\"/>\n"
           "  </box_widget>\n"
           "  <box_widget id=\"event_description_scroll_item\" width=\"64\" height=\"64\">\n"
           "    <image_widget id=\"frame\" image=\"dialog_plate\" x=\"0\" y=\"0\" width=\"64\" "
           "height=\"64\"/>\n" +
           PictureButtonAt("button", 0, 0, 64, 64) +
           "    <image_widget id=\"icon\" image=\"check_box\" x=\"16\" y=\"8\"/>\n" +
           FitLabel("label", 2, 46, 60, 16, "center") +
           // The count on its badge in the tile's corner; a resource's amount in the name's place.
           "    <image_widget id=\"count_circle\" image=\"check_box\" x=\"40\" y=\"0\" hidden=\"true\"/>\n" +
           FitLabel("art_counter", 40, 0, 24, 24, "center") +
           "    <label_widget id=\"res_counter\" label_template=\"game_text\" justification=\"center\" "
           "x=\"2\" y=\"46\" width=\"60\" height=\"16\" auto_scale=\"minor\" hidden=\"true\"/>\n"
           "  </box_widget>\n";
}

// An event before and while it runs, in three tabs: the description with the top players, the
// checkpoints and the place rewards; then the two list rows.
std::string EventDescriptionWindow()
{
    std::string body =
        "  <window id=\"event_description_window\" window_template=\"game_dialog\" width=\"640\" "
        "height=\"520\">\n"
        "    <box_widget id=\"main_container\" x=\"0\" y=\"0\" width=\"640\" height=\"520\">\n";
    // The selected tab's mark stands in its button's lower left corner, below the caption.
    const char* tabs[] = {"EVENT", "CHECKPOINTS", "REWARDS"};
    for (int tab = 0; tab < 3; ++tab)
        body += "    <button_widget id=\"tab_button_" + std::to_string(tab) +
                "\" button_template=\"game_button\" text=\"" + tabs[tab] + "\" x=\"" +
                std::to_string(20 + 160 * tab) +
                "\" y=\"28\">\n"
                "    <image_widget id=\"select\" image=\"check_box\" x=\"4\" y=\"38\" width=\"16\" "
                "height=\"16\" hidden=\"true\"/>\n"
                "    </button_widget>\n";
    // The banner is drawn at a size of its own, the texts under it; the decoration's parts stand in
    // its icon, so that an event without a decoration closes them with it.
    body += "    <box_widget id=\"page_0\" x=\"0\" y=\"116\" width=\"640\" height=\"320\">\n" +
            LabelAt("event_name", 20, 0) +
            "    <image_widget id=\"event_banner\" image=\"dialog_plate\" x=\"20\" y=\"22\" width=\"220\" "
            "height=\"134\"/>\n"
            "    <image_widget id=\"decor_icon\" image=\"check_box\" x=\"260\" y=\"22\" width=\"134\" "
            "height=\"134\">\n"
            "    <image_widget id=\"banner_decoration\" image=\"check_box\" x=\"4\" y=\"106\"/>\n"
            "    <image_widget id=\"check_availability\" image=\"check_box\" x=\"106\" y=\"4\"/>\n"
            "    <button_widget id=\"artefact_button\" button_template=\"game_button\" text=\"?\" x=\"82\" "
            "y=\"74\">\n"
            "    <label_widget id=\"artefact_id\" hidden=\"true\"/>\n"
            "    </button_widget>\n"
            "    </image_widget>\n" +
            LabelAt("places_label", 20, 162, "TOP %i") + LabelAt("desc_decor", 20, 184, "%s FOR TOP %i") +
            "    <box_widget id=\"hints_widget\" x=\"20\" y=\"162\" width=\"300\" height=\"40\" "
            "hidden=\"true\"/>\n";
    for (int row = 1; row <= 3; ++row)
    {
        const std::string n = std::to_string(row);
        body += "    <box_widget id=\"up_gamer_rating" + n + "\" x=\"20\" y=\"" +
                std::to_string(174 + 36 * row) + "\" width=\"400\" height=\"32\"" +
                (row == 2 ? "" : " hidden=\"true\"") + ">\n" + LabelAt("place_gamer_event" + n, 0, 0) +
                FitLabel("name_gamer_event" + n, 60, 0, 230, 20) +
                FitLabel("score_gamer_event" + n, 300, 0, 96, 20, "right") + "    </box_widget>\n";
    }
    body += "    </box_widget>\n"
            "    <box_widget id=\"page_1\" x=\"0\" y=\"116\" width=\"640\" height=\"320\">\n"
            "    <alliance_scroll_widget id=\"checkpoints_scroll_area\" x=\"20\" y=\"0\" width=\"600\" "
            "height=\"310\"/>\n"
            "    </box_widget>\n"
            "    <box_widget id=\"page_2\" x=\"0\" y=\"116\" width=\"640\" height=\"320\">\n"
            "    <alliance_scroll_widget id=\"rewards_scroll_area\" x=\"20\" y=\"0\" width=\"600\" "
            "height=\"310\"/>\n"
            "    </box_widget>\n"
            "    </box_widget>\n" +
            ButtonAt("go_to_event_button", "GO", 280, 448) + ButtonAt("close_button", "X", 580, 8) +
            "  </window>\n";
    body += "  <box_widget id=\"event_description_checkpoint\" width=\"600\" height=\"80\">\n"
            "    <box_widget id=\"score_widget\" x=\"4\" y=\"4\" width=\"100\" height=\"30\">\n" +
            LabelAt("value", 0, 0) +
            "    </box_widget>\n"
            "    <image_widget id=\"check_widget\" image=\"check_box\" x=\"4\" y=\"4\" hidden=\"true\"/>\n"
            "    <box_widget id=\"gifts_area\" x=\"120\" y=\"4\" width=\"400\" height=\"70\"/>\n"
            "  </box_widget>\n"
            "  <box_widget id=\"event_description_reward\" width=\"600\" height=\"80\">\n" +
            LabelAt("value", 4, 4) +
            "    <box_widget id=\"gifts_area\" x=\"120\" y=\"4\" width=\"400\" height=\"70\"/>\n"
            "  </box_widget>\n";
    return body;
}

// The running event's leaderboard: ten rows around the player and the ten best.
std::string LeaderboardPcWindow()
{
    std::string body = "  <window id=\"leaderboard_pc_window\" window_template=\"game_dialog\" width=\"640\" "
                       "height=\"480\">\n";
    for (const bool top : {false, true})
    {
        body += std::string("    <box_widget id=\"") +
                (top ? "leaderboard_top_10_widget\" x=\"330\"" : "leaderboard_my_place_widget\" x=\"10\"") +
                " y=\"72\" width=\"300\" height=\"400\">\n";
        for (int row = 1; row <= 10; ++row)
        {
            body += "    <box_widget id=\"" + std::string(top ? "panel_top_" : "panel") +
                    std::to_string(row) + "\" x=\"0\" y=\"" + std::to_string(40 * (row - 1)) +
                    "\" width=\"300\" height=\"36\">\n";
            if (!top)
                body += "    <image_widget id=\"glow_panel_pc\" image=\"check_box\" x=\"0\" y=\"0\" "
                        "hidden=\"true\"/>\n";
            body += FitLabel("position", 4, 8, 32, 20, "center", false, "-") +
                    FitLabel("name", 40, 8, 186, 20) + FitLabel("score", 230, 8, 66, 20, "right") +
                    "    </box_widget>\n";
        }
        body += "    </box_widget>\n";
    }
    return body + SizedButtonAt("close_button", "X", 590, 8, 44, 56) + "  </window>\n";
}

// The event's end: the player's place and a paged row of the rewards won, and the row's tile. The
// window spans the screen and centres its "main_container" (a column the screen's height) across it.
std::string EventCompleteWindow()
{
    return "  <window id=\"event_complete_window\" fullscreen=\"true\" width=\"2048\" height=\"1536\">\n"
           "    <box_widget id=\"main_container\" x=\"0\" y=\"0\" width=\"640\" height=\"1536\">\n"
           "    <box_widget id=\"panel\" x=\"0\" y=\"588\" width=\"640\" height=\"360\">\n"
           "    <image_widget id=\"plate\" image=\"dialog_plate\" x=\"0\" y=\"0\" width=\"640\" "
           "height=\"360\"/>\n" +
           LabelAt("title_label", 20, 12, "THE EVENT IS OVER") +
           LabelAt("place_label", 20, 40, "YOUR PLACE") + LabelAt("level_label", 200, 40) +
           "    <scrolled_list id=\"rewards_list\" x=\"70\" y=\"90\" width=\"500\" height=\"100\"/>\n" +
           ButtonAt("list_button_left", "&lt;", 20, 120) + ButtonAt("list_button_right", "&gt;", 590, 120) +
           ButtonAt("ok_button", "OK", 280, 300) + ButtonAt("close_button", "X", 584, 8) +
           "    </box_widget>\n"
           "    </box_widget>\n"
           "  </window>\n"
           "  <box_widget id=\"event_complete_rewards_widget\" width=\"96\" height=\"96\">\n"
           "    <image_widget id=\"back\" image=\"dialog_plate\" x=\"0\" y=\"0\" width=\"96\" "
           "height=\"96\"/>\n"
           "    <image_widget id=\"icon\" image=\"check_box\" x=\"16\" y=\"8\"/>\n"
           "    <image_widget id=\"count_circle\" image=\"check_box\" x=\"64\" y=\"60\" hidden=\"true\"/>\n" +
           FitLabel("count", 64, 60, 24, 24, "center") +
           "    <button_widget id=\"artefact_button\" button_template=\"game_button\" text=\"?\" x=\"48\" "
           "y=\"0\" hidden=\"true\" disabled=\"true\">\n"
           "    <label_widget id=\"artefact_id\" hidden=\"true\"/>\n"
           "    </button_widget>\n"
           "  </box_widget>\n";
}

// A standard event's next checkpoint with its rewards, and the notice that none is left.
std::string EventNextRewardWindow()
{
    return "  <window id=\"event_next_reward_window\" window_template=\"game_dialog\" width=\"480\" "
           "height=\"300\">\n" +
           LabelAt("title", 20, 12) + LabelAt("next_label", 20, 40, "NEXT REWARD AT") +
           LabelAt("score_fest", 200, 40) + RewardSlots(4, 80) + ButtonAt("goto_button", "GO", 120, 232) +
           ButtonAt("ok_button", "OK", 280, 232) + ButtonAt("close_button", "X", 424, 8) + "  </window>\n" +
           "  <window id=\"event_no_reward_window\" window_template=\"game_dialog\" width=\"400\" "
           "height=\"160\">\n" +
           LabelAt("title", 20, 12, "ALL REWARDS TAKEN") + LabelAt("message", 20, 60, "TAP TO CLOSE") +
           "  </window>\n";
}

// A checkpoint just reached: its score and its rewards.
std::string EventStageCompletionWindow()
{
    return "  <window id=\"event_stage_completion_window\" window_template=\"game_dialog\" width=\"480\" "
           "height=\"300\">\n" +
           LabelAt("title", 20, 12) + LabelAt("stage_label", 20, 40, "STAGE REACHED") +
           LabelAt("score_fest", 200, 40) + RewardSlots(4, 80) + ButtonAt("ok_button", "OK", 200, 232) +
           "  </window>\n";
}

// ---- GUI documents. The templates above are written as text; what follows edits them as parsed
// trees. Whitespace is kept and attributes stay in order, so a document is written back as it was
// written, with only the edits in it.

constexpr unsigned kParseKeepingText = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration;

// The generator's own text: a document that does not parse is a fault of this program.
void Parse(pugi::xml_document& doc, const std::string& text)
{
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), kParseKeepingText);
    if (!parsed)
    {
        std::fprintf(stderr, "contentgen: a generated document does not parse (%s at byte %td):\n%s\n",
                     parsed.description(), parsed.offset, text.c_str());
        std::exit(1);
    }
}

// The nodes as written, each top-level one on a line of its own when `lines` is set.
std::string Write(const pugi::xml_node& parent, bool lines)
{
    std::ostringstream out;
    for (const pugi::xml_node& node : parent.children())
    {
        node.print(out, "", pugi::format_raw);
        if (lines)
            out << '\n';
    }
    return out.str();
}

std::vector<pugi::xml_node> Elements(const pugi::xml_node& parent)
{
    std::vector<pugi::xml_node> elements;
    for (const pugi::xml_node& node : parent.children())
        if (node.type() == pugi::node_element)
            elements.push_back(node);
    return elements;
}

bool HasValue(const pugi::xml_node& node, const char* name)
{
    return *node.attribute(name).value() != '\0';
}

double Number(const pugi::xml_node& node, const char* name)
{
    return std::atof(node.attribute(name).value());
}

// The attribute set to value, added after the others when it is absent.
void SetAttribute(pugi::xml_node node, const char* name, const std::string& value)
{
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    attribute.set_value(value.c_str());
}

// A widget the sample templates place by "x" or "y" stands outside its parent's flow: in the flow
// the layout would stack it with its siblings and stretch it across the parent. The boxes, the
// windows (placed by their code) and widgets that say where they stand are left alone.
void PlacePositionedWidgets(pugi::xml_node parent)
{
    static const std::string_view kUnplaced[] = {"window", "vbox",   "hbox",
                                                 "spacer", "insets", "named_object"};
    for (pugi::xml_node node : Elements(parent))
    {
        const std::string_view name = node.name();
        if (std::islower(static_cast<unsigned char>(name.front())) &&
            (node.attribute("x") || node.attribute("y")) && !node.attribute("abs_pos") &&
            std::find(std::begin(kUnplaced), std::end(kUnplaced), name) == std::end(kUnplaced))
            node.prepend_attribute("abs_pos").set_value("true");
        PlacePositionedWidgets(node);
    }
}

// ---- Dialogs at the design height. The dialogs are laid out in the units of a 768-high screen; the
// game's screen is 1536 high, so each dialog window ("game_dialog") is drawn at twice its numbers, or
// at the largest factor that keeps it on a 4:3 screen with a margin, in the dialog text and button
// templates. Pictures a widget would show at their own size get that size, scaled, and stretch to it.

constexpr double kDialogScale = 2.0;
constexpr double kDesignW = 2048, kDesignH = 1536, kDialogMargin = 48;

// The pictures dialogs show at their own size, with that size.
bool OwnSize(const std::string& image, int& w, int& h)
{
    static const std::map<std::string, std::pair<int, int>, std::less<>> kSizes = {
        {"dialog_plate", {kPlateW, kPlateH}},
        {"063_emerald", {48, 48}},
        {"check_mark", {24, 24}},
        {"check_box", {24, 24}},
        {"black_back", {8, 8}},
        {"button", {192, 56}}};
    const auto found = kSizes.find(image);
    if (found == kSizes.end())
        return false;
    w = found->second.first;
    h = found->second.second;
    return true;
}

void ScaleDialogTag(pugi::xml_node node, double factor)
{
    auto scaled = [factor](double value)
    { return std::to_string(static_cast<long>(std::lround(value * factor))); };
    for (const char* length : {"x", "y", "width", "height", "left_offset", "top_offset", "dx", "dy"})
        if (HasValue(node, length))
            SetAttribute(node, length, scaled(Number(node, length)));
    if (std::string_view(node.attribute("label_template").value()) == "game_text")
        SetAttribute(node, "label_template", "dialog_text");
    if (std::string_view(node.attribute("button_template").value()) == "game_button")
        SetAttribute(node, "button_template", "dialog_button");
    if (std::string_view(node.name()) == "image_widget")
    {
        int w = 0, h = 0;
        if (!HasValue(node, "width") && OwnSize(node.attribute("image").value(), w, h))
        {
            SetAttribute(node, "width", scaled(w));
            SetAttribute(node, "height", scaled(h));
        }
        if (!HasValue(node, "stretch_type"))
            SetAttribute(node, "stretch_type", "maximum");
    }
}

// The lower right corner of what a window's own children cover, in its units: a dialog without a
// size of its own gets a plate that holds them (labels are counted by their first line).
std::pair<double, double> ContentExtent(const pugi::xml_node& window)
{
    double right = 0, bottom = 0;
    for (const pugi::xml_node& child : Elements(window))
    {
        const std::string_view name = child.name();
        double w = Number(child, "width"), h = Number(child, "height");
        int ownW = 0, ownH = 0;
        if (w == 0 && name == "button_widget")
            OwnSize("button", ownW, ownH);
        else if (w == 0 && name == "image_widget")
            OwnSize(child.attribute("image").value(), ownW, ownH);
        else if (h == 0 && name == "label_widget")
            ownH = kCellH;
        if (w == 0)
            w = ownW;
        if (h == 0)
            h = ownH;
        right = std::max(right, Number(child, "x") + w);
        bottom = std::max(bottom, Number(child, "y") + h);
    }
    return {right, bottom};
}

// Every element from `element` down at the factor.
void ScaleElement(pugi::xml_node element, double factor)
{
    ScaleDialogTag(element, factor);
    for (pugi::xml_node child : Elements(element))
        ScaleElement(child, factor);
}

struct DialogSize
{
    double w = 0, h = 0, factor = 1;
};

// A dialog's size, its own or the plate that holds its children, and the factor it is drawn at.
DialogSize SizeOfDialog(const pugi::xml_node& window)
{
    constexpr double kEdge = 20;
    const auto [right, bottom] = ContentExtent(window);
    DialogSize size;
    size.w = HasValue(window, "width") ? Number(window, "width") : std::max<double>(kPlateW, right + kEdge);
    size.h =
        HasValue(window, "height") ? Number(window, "height") : std::max<double>(kPlateH, bottom + kEdge);
    // A dialog exactly as wide as the screen at the dialogs' scale spans it (the collections window,
    // which centres its list by the screen's width): it keeps no margin at the sides.
    const double sideMargin = size.w * kDialogScale == kDesignW ? 0 : kDialogMargin;
    size.factor = std::min({kDialogScale, (kDesignW - 2 * sideMargin) / std::max(size.w, 1.0),
                            (kDesignH - 2 * kDialogMargin) / std::max(size.h, 1.0)});
    return size;
}

// The dialogs of a document at their factors, each with its size written out, so that what places
// it (the game, a replay) need not know the plate it is drawn on, and the factor it is drawn at.
// The widget templates beside them (the rows and items their code puts in them) follow at the
// smallest, unless a window that is no dialog shares the document.
void ScaleDialogs(pugi::xml_node root)
{
    auto isWindow = [](const pugi::xml_node& e) { return std::string_view(e.name()) == "window"; };
    auto isDialog = [&](const pugi::xml_node& e)
    {
        return isWindow(e) && std::string_view(e.attribute("window_template").value()) == "game_dialog" &&
               std::string_view(e.attribute("fullscreen").value()) != "true";
    };
    // Template definitions ("button_template", ...) are no widgets.
    auto isTemplate = [](const pugi::xml_node& e)
    {
        const std::string_view name = e.name();
        return name.size() > 9 && name.substr(name.size() - 9) == "_template";
    };
    double widgetFactor = 0;
    bool others = false;
    for (const pugi::xml_node& e : Elements(root))
        if (isDialog(e))
        {
            const double factor = SizeOfDialog(e).factor;
            widgetFactor = widgetFactor == 0 ? factor : std::min(widgetFactor, factor);
        }
        else if (isWindow(e))
            others = true;
    for (pugi::xml_node e : Elements(root))
        if (isDialog(e))
        {
            const DialogSize size = SizeOfDialog(e);
            SetAttribute(e, "width", std::to_string(std::lround(size.w)));
            SetAttribute(e, "height", std::to_string(std::lround(size.h)));
            ScaleElement(e, size.factor);
        }
        else if (!isWindow(e) && !isTemplate(e) && widgetFactor > 0 && !others)
            ScaleElement(e, widgetFactor);
}

// A document of widget templates shown only inside dialogs drawn at twice their numbers (their
// rows, panels and items), scaled as those dialogs are.
std::string DialogWidgets(const std::string& body)
{
    pugi::xml_document doc;
    Parse(doc, "<GUI>" + body + "</GUI>");
    for (pugi::xml_node e : Elements(doc.document_element()))
        ScaleElement(e, kDialogScale);
    return Write(doc.document_element(), false);
}

std::string Gui(const std::string& body)
{
    pugi::xml_document doc;
    Parse(doc, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GUI>\n" + body + "</GUI>\n");
    ScaleDialogs(doc.document_element());
    PlacePositionedWidgets(doc.document_element());
    return Write(doc, true);
}

// The list with more asset elements at the end of its package.
std::string WithAssets(const char* list, const std::string& assets)
{
    pugi::xml_document doc;
    Parse(doc, list);
    pugi::xml_node package = doc.child("package");
    if (!package.append_buffer(assets.data(), assets.size(), kParseKeepingText))
    {
        std::fprintf(stderr, "contentgen: generated assets do not parse:\n%s\n", assets.c_str());
        std::exit(1);
    }
    return Write(doc, true);
}

// ---- The sample world's map: the buildings' pictures, their list, the strings in two languages and
// the map's music and effect sounds.

struct Rgba
{
    uint8_t r, g, b, a = 255;
};

void Put(Image& img, int x, int y, Rgba c)
{
    img.Put(x, y, c.r, c.g, c.b, c.a);
}

// Paints over what is there, weighted by the colour's alpha.
void Blend(Image& img, int x, int y, Rgba c)
{
    if (x < 0 || y < 0 || x >= img.w || y >= img.h || c.a == 0)
        return;
    uint8_t* p = &img.rgba[(size_t(y) * img.w + x) * 4];
    const int a = c.a, keep = 255 - a;
    p[0] = uint8_t((c.r * a + p[0] * keep) / 255);
    p[1] = uint8_t((c.g * a + p[1] * keep) / 255);
    p[2] = uint8_t((c.b * a + p[2] * keep) / 255);
    p[3] = uint8_t(std::min(255, a + p[3] * keep / 255));
}

Rgba Mix(Rgba from, Rgba to, double t)
{
    auto lerp = [t](uint8_t a, uint8_t b) { return uint8_t(a + (b - a) * std::clamp(t, 0.0, 1.0)); };
    return {lerp(from.r, to.r), lerp(from.g, to.g), lerp(from.b, to.b), lerp(from.a, to.a)};
}

// A rectangle shaded from `top` to `bottom`.
void Gradient(Image& img, int x0, int y0, int x1, int y1, Rgba top, Rgba bottom)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Blend(img, x, y, Mix(top, bottom, double(y - y0) / std::max(1, y1 - y0 - 1)));
}

// An ellipse lit from the upper left: `light` at the highlight, `dark` at the far rim.
void Ball(Image& img, double cx, double cy, double rx, double ry, Rgba light, Rgba dark)
{
    for (int y = int(cy - ry); y <= int(cy + ry); ++y)
        for (int x = int(cx - rx); x <= int(cx + rx); ++x)
        {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy > 1.0)
                continue;
            const double hx = (x - (cx - rx * 0.4)) / rx, hy = (y - (cy - ry * 0.4)) / ry;
            Blend(img, x, y, Mix(light, dark, std::sqrt(hx * hx + hy * hy) / 1.4));
        }
}

// A filled triangle, shaded from `top` to `bottom` over its height.
void Triangle(Image& img, double ax, double ay, double bx, double by, double cx, double cy, Rgba top,
              Rgba bottom)
{
    const double minY = std::min({ay, by, cy}), maxY = std::max({ay, by, cy});
    for (int y = int(minY); y <= int(maxY); ++y)
        for (int x = int(std::min({ax, bx, cx})); x <= int(std::max({ax, bx, cx})); ++x)
        {
            auto side = [x, y](double x0, double y0, double x1, double y1)
            { return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0); };
            const double d0 = side(ax, ay, bx, by), d1 = side(bx, by, cx, cy), d2 = side(cx, cy, ax, ay);
            const bool neg = d0 < 0 || d1 < 0 || d2<0, pos = d0> 0 || d1 > 0 || d2 > 0;
            if (!(neg && pos))
                Blend(img, x, y, Mix(top, bottom, (y - minY) / std::max(1.0, maxY - minY)));
        }
}

// A straight stroke of the given width.
void Line(Image& img, double x0, double y0, double x1, double y1, double width, Rgba c)
{
    const double length = std::max(1.0, std::hypot(x1 - x0, y1 - y0));
    for (double s = 0; s <= length; s += 0.5)
    {
        const double x = x0 + (x1 - x0) * s / length, y = y0 + (y1 - y0) * s / length;
        for (int dy = int(-width / 2); dy <= int(width / 2); ++dy)
            for (int dx = int(-width / 2); dx <= int(width / 2); ++dx)
                Put(img, int(x) + dx, int(y) + dy, c);
    }
}

// The signs' painted letters: 5 x 7 glyphs, one byte per row, bit 4 the leftmost column.
struct Glyph
{
    char c;
    uint8_t rows[7];
};
const Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}}, {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}}, {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {'^', {0x04, 0x0A, 0x11, 0x00, 0x00, 0x00, 0x00}}, {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
    {'$', {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04}}, {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
};
// Text in the 5 x 7 font at `scale` pixels per dot, its top left at (x, y).
void Text(Image& img, int x, int y, int scale, const char* text, Rgba c)
{
    for (; *text != '\0'; ++text, x += 6 * scale)
        for (const Glyph& g : kGlyphs)
            if (g.c == *text)
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (g.rows[row] & (0x10 >> col))
                            for (int py = 0; py < scale; ++py)
                                for (int px = 0; px < scale; ++px)
                                    Blend(img, x + col * scale + px, y + row * scale + py, c);
}

int TextWidth(const char* text, int scale)
{
    return int(std::strlen(text)) * 6 * scale - scale;
}

// A wooden plate with a name on it, centred on x.
void Sign(Image& img, int cx, int y, const char* text)
{
    const int w = TextWidth(text, 2) + 16;
    img.Fill(cx - w / 2 - 2, y - 2, cx + w / 2 + 2, y + 22, 60, 35, 15);
    Gradient(img, cx - w / 2, y, cx + w / 2, y + 20, {200, 150, 80}, {150, 100, 45});
    Text(img, cx - TextWidth(text, 2) / 2, y + 3, 2, text, {50, 25, 10});
}

// The same picture, faded to grey and darkened: a building that cannot be used yet.
Image Greyed(const Image& source)
{
    Image img = source;
    for (size_t i = 0; i < img.rgba.size(); i += 4)
    {
        const int grey = (img.rgba[i] * 30 + img.rgba[i + 1] * 59 + img.rgba[i + 2] * 11) / 100;
        img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = uint8_t(grey * 3 / 4);
    }
    return img;
}

constexpr int kBuildingSize = 256;

// Grass under a building.
void Ground(Image& img, double rx = 118, double ry = 30)
{
    Ball(img, 128, 222, rx, ry, {120, 190, 80}, {50, 120, 40});
}

// The old library: stone walls under a red roof, an arched door, four windows (lit when `lit`).
Image Library(bool lit)
{
    Image img(kBuildingSize, kBuildingSize);
    Ground(img);
    Gradient(img, 40, 100, 216, 228, {175, 180, 195}, {110, 115, 135});
    for (int y = 112; y < 228; y += 16)
        Line(img, 40, y, 215, y, 1, {95, 100, 115, 160});
    Triangle(img, 26, 106, 128, 24, 230, 106, {190, 50, 40}, {120, 25, 20});
    const Rgba glass = lit ? Rgba{255, 225, 110} : Rgba{70, 80, 120};
    for (int x : {56, 88, 152, 184})
    {
        img.Fill(x - 2, 124, x + 18, 158, 70, 55, 45);
        Gradient(img, x, 126, x + 16, 156, glass, Mix(glass, {40, 40, 60}, 0.4));
    }
    Ball(img, 128, 182, 20, 20, {120, 75, 40}, {80, 45, 20});
    img.Fill(108, 182, 149, 228, 95, 58, 28);
    Sign(img, 128, 78, "LIBRARY");
    if (lit)
        for (int x : {64, 96, 160, 192})
            Ball(img, x, 140, 22, 22, {255, 240, 150, 70}, {255, 220, 100, 0});
    return img;
}

// The moonlit garden's gate: hedges either side of a stone arch with a wooden gate, a crescent moon
// over it, and two lanterns (lit when `lit`).
Image GardenGate(bool lit)
{
    Image img(kBuildingSize, kBuildingSize);
    Ground(img);
    for (int x : {48, 208})
        Ball(img, x, 170, 46, 56, {80, 150, 70}, {30, 85, 35});
    Gradient(img, 84, 96, 172, 226, {185, 180, 170}, {120, 115, 110});
    Ball(img, 128, 100, 44, 34, {185, 180, 170}, {140, 135, 128});
    Ball(img, 128, 132, 28, 24, {70, 50, 90}, {40, 25, 60});
    img.Fill(100, 132, 157, 226, 55, 40, 75);
    for (int x = 104; x < 154; x += 12)
        Gradient(img, x, 136, x + 9, 224, {160, 110, 60}, {110, 70, 35});
    Ball(img, 128, 44, 22, 22, {255, 245, 190}, {235, 210, 120});
    // The crescent: a disc cut out of the full moon.
    for (int y = 18; y < 58; ++y)
        for (int x = 118; x < 160; ++x)
            if (std::hypot(x - 139.0, y - 37.0) < 18.0)
                img.Put(x, y, 0, 0, 0, 0);
    for (int x : {72, 184})
    {
        Line(img, x, 150, x, 200, 4, {60, 50, 40});
        Ball(img, x, 144, 9, 11, lit ? Rgba{255, 230, 120} : Rgba{120, 110, 90},
             lit ? Rgba{240, 170, 60} : Rgba{80, 70, 60});
        if (lit)
            Ball(img, x, 144, 24, 24, {255, 240, 150, 80}, {255, 220, 100, 0});
    }
    Sign(img, 128, 66, "GARDEN");
    return img;
}

// The market square's stall: a striped awning on two posts over a counter of crates and baskets,
// a lamp on each post (lit when `lit`).
Image MarketStall(bool lit)
{
    Image img(kBuildingSize, kBuildingSize);
    Ground(img);
    for (int x : {50, 206})
        Line(img, x, 96, x, 222, 6, {110, 70, 35});
    Gradient(img, 56, 150, 200, 222, {170, 115, 60}, {115, 75, 35});
    for (int x = 64; x < 196; x += 44)
        Ball(img, x + 18, 146, 20, 12, {240, 200, 80}, {190, 130, 40});
    Ball(img, 96, 142, 10, 9, {220, 60, 40}, {150, 30, 20});
    Ball(img, 150, 140, 10, 9, {120, 190, 60}, {60, 120, 30});
    for (int i = 0; i < 6; ++i)
    {
        const int x = 34 + i * 32;
        const Rgba stripe = i % 2 == 0 ? Rgba{220, 60, 60} : Rgba{245, 240, 230};
        Triangle(img, x, 106, x + 32, 106, x + 16, 70, stripe, Mix(stripe, {60, 40, 40}, 0.3));
        Gradient(img, x, 104, x + 32, 124, stripe, Mix(stripe, {60, 40, 40}, 0.3));
    }
    for (int x : {50, 206})
    {
        Ball(img, x, 132, 8, 10, lit ? Rgba{255, 230, 120} : Rgba{120, 110, 90},
             lit ? Rgba{240, 170, 60} : Rgba{80, 70, 60});
        if (lit)
            Ball(img, x, 132, 24, 24, {255, 240, 150, 80}, {255, 220, 100, 0});
    }
    Sign(img, 128, 52, "SQUARE");
    return img;
}

// The sawmill's place before it is built: a cleared plot and a sign.
Image SawmillPlot()
{
    Image img(kBuildingSize, kBuildingSize);
    Ground(img);
    Ball(img, 128, 210, 90, 24, {170, 130, 80}, {120, 85, 45});
    Line(img, 128, 150, 128, 214, 5, {100, 60, 25});
    Sign(img, 128, 130, "SAWMILL");
    return img;
}

// The sawmill: plank walls and roof, a saw blade on the side; logs ahead when `logs`, smoke from
// the chimney while it works.
Image Sawmill(bool logs, bool smoke)
{
    Image img(kBuildingSize, kBuildingSize);
    Ground(img);
    for (int x = 50; x < 190; x += 14)
        Gradient(img, x, 110, x + 13, 220, {190, 125, 60}, {130, 80, 35});
    Triangle(img, 36, 114, 120, 50, 204, 114, {150, 95, 45}, {95, 55, 25});
    img.Fill(150, 52, 166, 92, 120, 70, 50);
    img.Fill(96, 160, 136, 220, 70, 40, 20);
    // The blade and its teeth.
    for (int i = 0; i < 16; ++i)
    {
        const double a = i * 3.14159265 / 8;
        Triangle(img, 205 + 34 * std::cos(a), 170 + 34 * std::sin(a), 205 + 28 * std::cos(a + 0.2),
                 170 + 28 * std::sin(a + 0.2), 205 + 28 * std::cos(a - 0.2), 170 + 28 * std::sin(a - 0.2),
                 {200, 205, 215}, {150, 155, 165});
    }
    Ball(img, 205, 170, 29, 29, {230, 232, 240}, {140, 145, 155});
    Ball(img, 205, 170, 6, 6, {80, 80, 90}, {40, 40, 50});
    if (logs)
        for (int i = 0; i < 3; ++i)
        {
            Ball(img, 40 + i * 18, 214 - (i % 2) * 10, 11, 11, {205, 160, 95}, {140, 95, 45});
            Ball(img, 40 + i * 18, 214 - (i % 2) * 10, 4, 4, {150, 105, 55}, {120, 80, 40});
        }
    if (smoke)
        for (int i = 0; i < 3; ++i)
            Ball(img, 160 + i * 12, 40 - i * 14, 9 + i * 3, 8 + i * 3, {235, 235, 235, 210},
                 {170, 170, 175, 160});
    Sign(img, 120, 120, "SAWMILL");
    return img;
}

// The sawmill being built: the plot with its frame of beams.
Image SawmillBuilding()
{
    Image img = SawmillPlot();
    const Rgba beam{150, 100, 50};
    for (int x : {56, 120, 184})
        Line(img, x, 110, x, 214, 6, beam);
    Line(img, 56, 112, 184, 112, 6, beam);
    Line(img, 56, 112, 120, 60, 5, beam);
    Line(img, 184, 112, 120, 60, 5, beam);
    Line(img, 56, 214, 120, 112, 3, beam);
    Line(img, 184, 214, 120, 112, 3, beam);
    return img;
}

// The fallen rocks on the road (`cleared` leaves pebbles; `work` shows the pick at them).
Image Rocks(bool cleared, bool work)
{
    Image img(kBuildingSize, kBuildingSize);
    Ground(img);
    if (cleared)
    {
        Ball(img, 128, 214, 70, 16, {190, 165, 120}, {150, 125, 85});
        for (int i = 0; i < 5; ++i)
            Ball(img, 80 + i * 24, 210 + (i % 2) * 6, 6, 5, {180, 180, 185}, {110, 110, 120});
        Ball(img, 190, 196, 7, 7, {255, 220, 60}, {230, 150, 30});
        return img;
    }
    const double scale = work ? 0.75 : 1.0;
    Ball(img, 80, 200 - 20 * scale, 50 * scale, 42 * scale, {190, 190, 195}, {95, 95, 105});
    Ball(img, 170, 196 - 24 * scale, 58 * scale, 50 * scale, {200, 198, 200}, {100, 98, 105});
    Ball(img, 125, 170 - 50 * scale, 46 * scale, 40 * scale, {210, 208, 210}, {110, 108, 115});
    if (work)
    {
        Line(img, 60, 90, 130, 40, 5, {120, 75, 35});
        Triangle(img, 110, 30, 150, 52, 124, 44, {170, 175, 185}, {110, 115, 125});
    }
    return img;
}

// The signpost by the road east, whose tap tells of the lands beyond (the map's script).
Image Signpost()
{
    Image img(kBuildingSize, kBuildingSize);
    Ground(img, 60, 16);
    Line(img, 128, 230, 128, 70, 10, {120, 80, 40});
    Triangle(img, 60, 70, 200, 70, 200, 120, {200, 160, 90}, {150, 110, 60});
    Triangle(img, 60, 70, 60, 120, 200, 120, {200, 160, 90}, {150, 110, 60});
    Triangle(img, 200, 70, 230, 95, 200, 120, {200, 160, 90}, {150, 110, 60});
    Line(img, 80, 95, 190, 95, 4, {90, 60, 30});
    return img;
}

// The bar of a building's progress: its back and its fill.
Image BarBack()
{
    Image img(124, 18);
    img.Fill(0, 0, 124, 18, 40, 30, 20);
    img.Fill(2, 2, 122, 16, 80, 70, 55);
    return img;
}

Image BarFill()
{
    Image img(120, 14);
    Gradient(img, 0, 0, 120, 14, {140, 230, 90}, {50, 150, 40});
    return img;
}

// The round plate a level number sits on.
Image LevelBadge()
{
    Image img(44, 44);
    Ball(img, 22, 22, 21, 21, {255, 225, 110}, {200, 130, 30});
    Ball(img, 22, 22, 15, 15, {120, 70, 20}, {80, 45, 10});
    return img;
}

Image Star()
{
    Image img(28, 28);
    for (int i = 0; i < 5; ++i)
    {
        const double a = -3.14159265 / 2 + i * 2 * 3.14159265 / 5;
        Triangle(img, 14 + 13 * std::cos(a), 14 + 13 * std::sin(a), 14 + 5 * std::cos(a + 1.26),
                 14 + 5 * std::sin(a + 1.26), 14 + 5 * std::cos(a - 1.26), 14 + 5 * std::sin(a - 1.26),
                 {255, 240, 120}, {240, 170, 30});
    }
    Ball(img, 14, 14, 6, 6, {255, 240, 120}, {240, 180, 40});
    return img;
}

// The search mode's mark over an entry: a letter for words, a ring for outlines, dots for groups.
Image ModeIcon(int mode)
{
    Image img(36, 36);
    Ball(img, 18, 18, 17, 17, {250, 245, 230}, {190, 180, 160});
    if (mode == 0)
        Text(img, 13, 11, 2, "A", {60, 40, 120});
    else if (mode == 1)
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x)
                if (std::abs(std::hypot(x - 17.5, y - 17.5) - 9.0) < 2.0)
                    Put(img, x, y, {60, 40, 120});
    if (mode == 2)
        for (int i = 0; i < 3; ++i)
            Ball(img, 10 + i * 8, 18, 3, 3, {90, 70, 160}, {50, 30, 110});
    return img;
}

// A product to collect over its house: a log on a white bubble; with a red rim while an occupier
// holds the house.
Image WoodIcon(bool red = false)
{
    Image img(48, 48);
    if (red)
        Ball(img, 24, 24, 23, 23, {240, 90, 80}, {170, 30, 30});
    Ball(img, 24, 24, red ? 20 : 23, red ? 20 : 23, {255, 255, 255}, {210, 215, 225});
    Line(img, 12, 28, 36, 20, 10, {170, 110, 50});
    Ball(img, 36, 20, 6, 6, {220, 180, 120}, {160, 115, 60});
    return img;
}

// A house at work on itself: a hammer on a white bubble.
Image ToolsIcon()
{
    Image img(48, 48);
    Ball(img, 24, 24, 23, 23, {255, 255, 255}, {210, 215, 225});
    Line(img, 15, 35, 30, 20, 5, {150, 95, 45});
    Line(img, 24, 14, 36, 26, 8, {120, 125, 135});
    return img;
}

// The arrow that points a player at a building: a gold arrow head over its shaft, pointing down.
Image MapArrow()
{
    Image img(32, 48);
    Line(img, 16, 2, 16, 26, 10, {230, 170, 40});
    Triangle(img, 1, 24, 31, 24, 16, 46, {250, 200, 60}, {200, 130, 20});
    return img;
}

// A clip of one w x h picture, keyed in time: its scale, its rise and its alpha. The clip's frame
// is the picture's with a margin all round (a clip shows nothing outside its frame), so the
// picture can swell and rise inside it; the frame's own coordinates start at its top left corner.
// repeat 0 plays once, 1 loops, 2 plays forth and back.
struct ClipKey
{
    int t;
    double scale, rise, alpha;
};

std::string PictureClip(const char* image, int w, int h, int margin, int repeat,
                        const std::vector<ClipKey>& keys)
{
    const auto quad = [w, h](double scale)
    {
        const std::string x = std::to_string(int(w * scale / 2)), y = std::to_string(int(h * scale / 2));
        return "-" + x + " -" + y + " " + x + " -" + y + " " + x + " " + y + " -" + x + " " + y;
    };
    const int cx = w / 2 + margin, cy = h / 2 + margin;
    const auto at = [cx, cy](double rise)
    { return std::to_string(cx) + " " + std::to_string(cy - int(rise)); };
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clip w=\"" +
                      std::to_string(w + 2 * margin) + "\" h=\"" + std::to_string(h + 2 * margin) +
                      "\">\n  <image id=\"picture\" vis=\"true\" i_id=\"" + image + "\" at=\"" +
                      std::to_string(repeat) + "\" p=\"" + at(0) + "\" py=\"" + quad(1.0) + "\">\n";
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const ClipKey& k = keys[i];
        // The colour is the signed value of 0xAARRGGBB: white at the key's alpha.
        const int32_t colour = int32_t((uint32_t(k.alpha * 255.0 + 0.5) << 24) | 0xFFFFFFu);
        xml += "    <kp t=\"" + std::to_string(k.t) + "\"" + (i + 1 < keys.size() ? " itpl=\"true\"" : "") +
               " p=\"" + at(k.rise) + "\" py=\"" + quad(k.scale) + "\" c=\"" + std::to_string(colour) +
               "\"/>\n";
    }
    return xml + "  </image>\n</Clip>\n";
}

// The houses' bubbles and the buildings' arrow, in scene units (a bubble's picture 96 across in a
// frame of 144, the arrow's 64 x 96 in one of 96 x 128): a bubble pops up over its house and then
// bobs until its product is taken, when it swells and fades; the arrow bobs over its building.
std::vector<std::pair<std::string, std::string>> MapClips()
{
    const std::vector<ClipKey> pop = {{0, 0.2, 0, 0}, {200, 1.15, 0, 1}, {320, 1.0, 0, 1}};
    const std::vector<ClipKey> bob = {{0, 1.0, 0, 1}, {700, 1.0, 12, 1}};
    const std::vector<ClipKey> fade = {{0, 1.0, 0, 1}, {300, 1.4, 0, 0}};
    const auto bubble = [](const char* image, int repeat, const std::vector<ClipKey>& keys)
    { return PictureClip(image, 96, 96, 24, repeat, keys); };
    return {
        {"house_bubble_wood_show", bubble("map_wood_bubble", 0, pop)},
        {"house_bubble_wood_quiet", bubble("map_wood_bubble", 2, bob)},
        {"house_bubble_wood_show_red", bubble("map_wood_bubble_red", 0, pop)},
        {"house_bubble_wood_quiet_red", bubble("map_wood_bubble_red", 2, bob)},
        {"house_bubble_tools_show", bubble("map_tools_bubble", 0, pop)},
        {"house_bubble_tools_quiet", bubble("map_tools_bubble", 2, bob)},
        {"house_bubble_dissolve", bubble("map_wood_bubble", 0, fade)},
        {"map_arrow_bounce", PictureClip("map_arrow", 64, 96, 16, 2, {{0, 1.0, 0, 1}, {500, 1.0, 14, 1}})},
    };
}

// The island under the map: a strip of forest on the hills, the meadow, the river in the west, the
// road from the library past the sawmill to the rocks, and trees and flowers about. Drawn at half
// the scene's size; the scene shows it twice as large.
Image MapLand()
{
    Image img(1366, 768);
    Gradient(img, 0, 0, 1366, 150, {110, 170, 230}, {190, 220, 240});
    for (int i = 0; i < 9; ++i)
        Ball(img, 80 + i * 160, 190, 150, 80, {90, 150, 80}, {50, 105, 55});
    Gradient(img, 0, 170, 1366, 768, {110, 185, 85}, {70, 150, 60});
    // The river, bending down the western edge.
    for (int y = 150; y < 768; ++y)
    {
        const double x = 70 + 30 * std::sin(y / 90.0);
        for (int dx = -28; dx <= 28; ++dx)
            Blend(img, int(x) + dx, y, Mix({90, 160, 225}, {50, 110, 190}, std::abs(dx) / 28.0));
    }
    // The road: wide pale strokes between its bends.
    const double road[][2] = {{120, 600}, {230, 520}, {380, 540}, {520, 580},
                              {700, 590}, {960, 600}, {1366, 560}};
    for (size_t i = 0; i + 1 < std::size(road); ++i)
    {
        Line(img, road[i][0], road[i][1], road[i + 1][0], road[i + 1][1], 34, {150, 120, 75});
        Line(img, road[i][0], road[i][1], road[i + 1][0], road[i + 1][1], 26, {205, 175, 120});
    }
    // Trees away from the buildings, and flowers: each one's place follows from its number.
    const int trees[][2] = {{160, 300}, {330, 270}, {620, 300}, {760, 260},  {1100, 300}, {1250, 380},
                            {190, 700}, {660, 720}, {880, 700}, {1180, 690}, {1300, 250}, {420, 690}};
    for (const auto& t : trees)
    {
        img.Fill(t[0] - 5, t[1], t[0] + 5, t[1] + 36, 110, 70, 35);
        Ball(img, t[0], t[1] - 10, 34, 38, {90, 170, 70}, {35, 100, 40});
    }
    for (int i = 0; i < 120; ++i)
    {
        const int x = 150 + (i * 433) % 1200, y = 330 + (i * 211) % 430;
        const Rgba petal = i % 3 == 0   ? Rgba{250, 240, 120}
                           : i % 3 == 1 ? Rgba{250, 160, 190}
                                        : Rgba{255, 255, 255};
        Ball(img, x, y, 3, 3, petal, Mix(petal, {0, 0, 0}, 0.2));
    }
    return img;
}

// The intro's title: dusk over the hollow's hills, the game's name and the road in.
Image IntroPicture()
{
    Image img(1024, 768);
    Gradient(img, 0, 0, 1024, 520, {30, 40, 90}, {230, 140, 90});
    Ball(img, 760, 380, 70, 70, {255, 240, 170}, {250, 190, 90});
    Ball(img, 250, 700, 520, 260, {70, 140, 70}, {30, 80, 40});
    Ball(img, 800, 720, 480, 230, {90, 160, 80}, {40, 100, 45});
    Triangle(img, 512, 470, 440, 768, 584, 768, {200, 170, 120}, {150, 120, 80});
    const char* title = "FERNHOLLOW";
    Text(img, 512 - TextWidth(title, 10) / 2, 140, 10, title, {60, 30, 20, 160});
    Text(img, 512 - TextWidth(title, 10) / 2 - 4, 136, 10, title, {255, 235, 180});
    return img;
}

const char kWorldList[] = R"(<?xml version="1.0" encoding="utf-8"?>
<package name="world_map">
  <profile name="profile1"/>
  <asset id="map_land" type="Image"><Image id="profile1" file="world/land.png"/></asset>
  <asset id="intro_picture" type="Image"><Image id="profile1" file="world/intro.png"/></asset>
  <asset id="map_library" type="Image"><Image id="profile1" file="world/library.png"/></asset>
  <asset id="map_library_lit" type="Image"><Image id="profile1" file="world/library_lit.png"/></asset>
  <asset id="map_library_off" type="Image"><Image id="profile1" file="world/library_off.png"/></asset>
  <asset id="map_garden" type="Image"><Image id="profile1" file="world/garden.png"/></asset>
  <asset id="map_garden_lit" type="Image"><Image id="profile1" file="world/garden_lit.png"/></asset>
  <asset id="map_garden_off" type="Image"><Image id="profile1" file="world/garden_off.png"/></asset>
  <asset id="map_square" type="Image"><Image id="profile1" file="world/square.png"/></asset>
  <asset id="map_square_lit" type="Image"><Image id="profile1" file="world/square_lit.png"/></asset>
  <asset id="map_square_off" type="Image"><Image id="profile1" file="world/square_off.png"/></asset>
  <asset id="map_sawmill_plot" type="Image"><Image id="profile1" file="world/sawmill_plot.png"/></asset>
  <asset id="map_sawmill_plot_off" type="Image"><Image id="profile1" file="world/sawmill_plot_off.png"/></asset>
  <asset id="map_sawmill_building" type="Image"><Image id="profile1" file="world/sawmill_building.png"/></asset>
  <asset id="map_sawmill_work" type="Image"><Image id="profile1" file="world/sawmill_work.png"/></asset>
  <asset id="map_sawmill_idle" type="Image"><Image id="profile1" file="world/sawmill_idle.png"/></asset>
  <asset id="map_rocks" type="Image"><Image id="profile1" file="world/rocks.png"/></asset>
  <asset id="map_rocks_off" type="Image"><Image id="profile1" file="world/rocks_off.png"/></asset>
  <asset id="map_rocks_work" type="Image"><Image id="profile1" file="world/rocks_work.png"/></asset>
  <asset id="map_rocks_cleared" type="Image"><Image id="profile1" file="world/rocks_cleared.png"/></asset>
  <asset id="map_signpost" type="Image"><Image id="profile1" file="world/signpost.png"/></asset>
  <asset id="map_bar_back" type="Image"><Image id="profile1" file="world/bar_back.png"/></asset>
  <asset id="map_bar_fill" type="Image"><Image id="profile1" file="world/bar_fill.png"/></asset>
  <asset id="map_level_badge" type="Image"><Image id="profile1" file="world/level_badge.png"/></asset>
  <asset id="map_star" type="Image"><Image id="profile1" file="world/star.png"/></asset>
  <asset id="map_mode_text" type="Image"><Image id="profile1" file="world/mode_text.png"/></asset>
  <asset id="map_mode_shape" type="Image"><Image id="profile1" file="world/mode_shape.png"/></asset>
  <asset id="map_mode_group" type="Image"><Image id="profile1" file="world/mode_group.png"/></asset>
  <asset id="map_wood_bubble" type="Image"><Image id="profile1" file="world/wood_bubble.png"/></asset>
  <asset id="map_wood_bubble_red" type="Image"><Image id="profile1" file="world/wood_bubble_red.png"/></asset>
  <asset id="map_tools_bubble" type="Image"><Image id="profile1" file="world/tools_bubble.png"/></asset>
  <asset id="map_arrow" type="Image"><Image id="profile1" file="world/arrow.png"/></asset>
  <asset id="house_bubble_wood_show" type="Clip"><Clip id="profile1" file="world/house_bubble_wood_show.xml"/></asset>
  <asset id="house_bubble_wood_quiet" type="Clip"><Clip id="profile1" file="world/house_bubble_wood_quiet.xml"/></asset>
  <asset id="house_bubble_wood_show_red" type="Clip"><Clip id="profile1" file="world/house_bubble_wood_show_red.xml"/></asset>
  <asset id="house_bubble_wood_quiet_red" type="Clip"><Clip id="profile1" file="world/house_bubble_wood_quiet_red.xml"/></asset>
  <asset id="house_bubble_tools_show" type="Clip"><Clip id="profile1" file="world/house_bubble_tools_show.xml"/></asset>
  <asset id="house_bubble_tools_quiet" type="Clip"><Clip id="profile1" file="world/house_bubble_tools_quiet.xml"/></asset>
  <asset id="house_bubble_dissolve" type="Clip"><Clip id="profile1" file="world/house_bubble_dissolve.xml"/></asset>
  <asset id="map_arrow_bounce" type="Clip"><Clip id="profile1" file="world/map_arrow_bounce.xml"/></asset>
  <asset id="game_strings" type="Strings.2"><Strings id="profile1">
    <language code="en" file="strings/game_en.xml"/>
    <language code="de" file="strings/game_de.xml"/>
  </Strings></asset>
  <asset id="track_map" type="Sound"><Sound id="profile1" file="sounds/track_map.ogg" type="MUSIC" volume="70"/></asset>
  <asset id="sound_click" type="Sound"><Sound id="profile1" file="sounds/click.ogg" max_concurrent_sound_play="2"/></asset>
  <asset id="sound_window_open" type="Sound"><Sound id="profile1" file="sounds/window_open.ogg"/></asset>
  <asset id="sound_window_close" type="Sound"><Sound id="profile1" file="sounds/window_close.ogg"/></asset>
  <asset id="sound_quest" type="Sound"><Sound id="profile1" file="sounds/quest.ogg"/></asset>
</package>
)";

// One text of the game in both languages. The font has capitals, digits and ":!.,-" only, so the
// German texts spell umlauts out.
struct GameString
{
    int id;
    const char* en;
    const char* de;
};
const GameString kGameStrings[] = {
    {22, "OLD TOM", "DER ALTE TOM"},
    {82, "THE SAVED GAME OF THE SERVER IS LOADED. THE GAME CLOSES NOW.",
     "DER SPIELSTAND DES SERVERS IST GELADEN. DAS SPIEL WIRD JETZT BEENDET."},
    {101, "CLEAR", "RÄUMEN"},
    {108, "THAT DID NOT WORK. PLEASE TRY AGAIN.", "DAS HAT NICHT GEKLAPPT. BITTE NOCHMAL."},
    {454, "COLLECTED:", "EINGESAMMELT:"},
    {455, "NOTHING TO COLLECT YET.", "NOCH NICHTS ZUM EINSAMMELN."},
    {472, "SKIP", "ÜBERSPRINGEN"},
    {796, "FERNHOLLOW", "FERNHOLLOW"},
    {1101, "WOOD", "HOLZ"},
    {1102, "FOR BUILDING AND CLEARING THE ROADS.", "ZUM BAUEN UND ZUM RÄUMEN DER WEGE."},
    {1103, "FOOD", "ESSEN"},
    {1104, "PAYS FOR A SEARCH IN THE LIBRARY.", "BEZAHLT EINE SUCHE IN DER BIBLIOTHEK."},
    {1105, "GOLD", "GOLD"},
    {1106, "THE VILLAGE COIN.", "DIE MÜNZE DES DORFES."},
    // The day and hour units of a time left of a day or more ("02D 05H"); the fire's texts are 1123, 1124.
    {1107, "D", "T"},
    {1108, "H", "STD"},
    {1123, "FIRE", "FEUER"},
    {1124, "EARNED BY FAST SEARCHES.", "VERDIENT MIT SCHNELLEN SUCHEN."},
    {1109, "ENERGY", "ENERGIE"},
    {1110, "SPENT IN THE FESTIVAL ROUNDS.", "FÜR DIE RUNDEN DES FESTES."},
    {1111, "HEARTS", "HERZEN"},
    {1112, "GIFTS FROM YOUR FRIENDS.", "GESCHENKE DEINER FREUNDE."},
    {1113, "FESTIVAL FIRE", "FESTFEUER"},
    {1114, "EARNED IN THE FESTIVAL.", "VERDIENT BEIM FEST."},
    {1115, "FESTIVAL ENERGY", "FESTENERGIE"},
    {1119, "FESTIVAL SCORE", "FESTPUNKTE"},
    {1120, "RESTORE THE FARM TO SCORE.", "REPARIERE DEN HOF FÜR PUNKTE."},
    {1116, "BOUGHT ENERGY FOR THE FESTIVAL.", "GEKAUFTE ENERGIE FÜR DAS FEST."},
    {1121, "TOKENS", "MARKEN"},
    {1122, "TRADED FOR THE HINTS.", "GETAUSCHT GEGEN HINWEISE."},
    {1117, "EXPERIENCE", "ERFAHRUNG"},
    {1118, "EARNED IN EVERY SEARCH.", "VERDIENT IN JEDER SUCHE."},
    {1069, "PAY", "BEZAHLEN"},
    {1726, "UPGRADE THE OTHER BUILDINGS FIRST.", "ERST DIE ANDEREN GEBÄUDE AUSBAUEN."},
    {1730, "FIND IT IN A SEARCH", "IN EINER SUCHE FINDEN"},
    {1829, "BUILD", "BAUEN"},
    {2001, "GARDEN TOOLS", "GARTENGERÄTE"},
    {2002, "THE TOOLS OF THE OLD GARDENER.", "DIE GERÄTE DES ALTEN GÄRTNERS."},
    {2003, "GOLDEN RAKE", "GOLDENER RECHEN"},
    {2004, "MADE OF THE GARDEN TOOLS.", "AUS DEN GARTENGERÄTEN."},
    {2005, "TROWEL", "KELLE"},
    {2006, "A SMALL GARDEN TROWEL.", "EINE KLEINE GARTENKELLE."},
    {2007, "WATERING CAN", "GIESSKANNE"},
    {2008, "AN OLD TIN WATERING CAN.", "EINE ALTE BLECHKANNE."},
    {2009, "SEED BAG", "SAMENBEUTEL"},
    {2010, "A BAG OF FLOWER SEEDS.", "EIN BEUTEL BLUMENSAMEN."},
    {2011, "OLD COINS", "ALTE MÜNZEN"},
    {2012, "THE COINS OF THE OLD VILLAGE.", "DIE MÜNZEN DES ALTEN DORFES."},
    {2013, "COIN PURSE", "GELDBEUTEL"},
    {2014, "MADE OF THE OLD COINS.", "AUS DEN ALTEN MÜNZEN."},
    {2015, "COPPER", "KUPFER"},
    {2016, "SILVER", "SILBER"},
    {2017, "GOLD", "GOLD"},
    // The hints window's "?" beside the event tokens.
    {2144, "TOKENS ARE WON IN EVENTS.", "MARKEN GIBT ES IN EVENTS."},
    {2714, "%s OPENS WHEN %s IS DONE.", "%s ÖFFNET, SOBALD %s FERTIG IST."},
    {2716, "%s OPENS WHEN %s IS DONE.", "%s ÖFFNET, SOBALD %s FERTIG IST."},
    {3567, "NEW!", "NEU!"},
    {3568, "DONE!", "FERTIG!"},
    {3569, "INFO", "INFO"},
    {3693, "THE SAVED GAME CANNOT BE READ.", "DER SPIELSTAND KANN NICHT GELESEN WERDEN."},
    {3694, "THE GAME COULD NOT BE SAVED.", "DAS SPIEL KONNTE NICHT GESPEICHERT WERDEN."},
    {3698, "FIRE: EARN IT WITH FAST SEARCHES.", "FEUER: MIT SCHNELLEN SUCHEN VERDIENEN."},
    {3773, "GO", "LOS"},
    // Texts the game's code names itself: the quest windows' condition rows, the guidance's boxes,
    // the downloading window, the chest's and the sales' windows.
    {43, "ASSEMBLE THE %s", "SETZE %s ZUSAMMEN"},
    {44, "FIND THE %s", "FINDE %s"},
    {1694, "FIND %s FOR THE HINTS", "FINDE %s FÜR DIE HINWEISE"},
    {1849, "USE THE %s", "BENUTZE %s"},
    {1707, "NO ONE IS IN THE WAY HERE.", "HIER STEHT NIEMAND IM WEG."},
    {2727, "DRIVE THE VISITOR OFF THIS BUILDING FIRST.", "VERTREIBE ERST DEN BESUCHER VON DIESEM GEBÄUDE."},
    {6141, "DOUBLE-CLICK TO ZOOM THE MAP", "DOPPELKLICK ZOOMT DIE KARTE"},
    {6142, "SCROLL TO ZOOM THE MAP", "SCROLLEN ZOOMT DIE KARTE"},
    {6189, "DOUBLE-CLICK ON THE MAP TO ZOOM IN OR OUT.",
     "DOPPELKLICK AUF DIE KARTE ZOOMT HINEIN ODER HINAUS."},
    {6190, "SCROLL ON THE MAP TO ZOOM IN OR OUT.", "SCROLLEN AUF DER KARTE ZOOMT HINEIN ODER HINAUS."},
    {100, "INSTALL NOW", "JETZT INSTALLIEREN"},
    {107, "THE GAME NEEDS THIS DOWNLOAD TO GO ON.", "DAS SPIEL BRAUCHT DIESEN DOWNLOAD, UM WEITERZUGEHEN."},
    {1076, "QUIT", "BEENDEN"},
    {2342, "NO CONNECTION. CHECK THE NETWORK AND TRY AGAIN.", "KEINE VERBINDUNG. NETZ PRÜFEN UND NOCHMAL."},
    {2344, "THE DOWNLOAD IS DONE. START THE GAME AGAIN TO USE IT.",
     "DER DOWNLOAD IST FERTIG. STARTE DAS SPIEL NEU, UM IHN ZU NUTZEN."},
    {2741, "THE CONNECTION IS LOST. THE DOWNLOAD GOES ON LATER.",
     "DIE VERBINDUNG IST WEG. DER DOWNLOAD GEHT SPÄTER WEITER."},
    {2431, "A CHEST PRIZE", "EIN TRUHENPREIS"},
    {5163, "THE CHEST BOOSTER IS YOURS.", "DER VERSTÄRKER DER TRUHE GEHÖRT DIR."},
    {4981, "A CHEST IS HIDDEN ON THE MAP", "EINE TRUHE IST AUF DER KARTE VERSTECKT"},
    // The chest's prize boosters (properties/map_boosters.xml); "%i" is the booster's value.
    {4991, "CHEAPER SEARCHES", "GÜNSTIGERE SUCHEN"},
    {4992, "SEARCHES COST %i PERCENT LESS FOR AN HOUR.",
     "SUCHEN KOSTEN EINE STUNDE LANG %i PROZENT WENIGER."},
    {4997, "HIGHER SCORES", "HÖHERE PUNKTE"},
    {4998, "SEARCHES SCORE %i PERCENT MORE FOR AN HOUR.",
     "SUCHEN BRINGEN EINE STUNDE LANG %i PROZENT MEHR PUNKTE."},
    // The sale windows' own texts, each formatted with the sale's discount, and the sample sales'
    // titles and descriptions (serverdata/game/res/sales.xml).
    {4993, "EVERY PACK %i PERCENT OFF", "JEDES PAKET %i PROZENT GÜNSTIGER"},
    {4994, "%i PERCENT OFF", "%i PROZENT GÜNSTIGER"},
    {5010, "A PILE OF WOOD", "EIN STAPEL HOLZ"},
    {5011, "HALF AS MUCH WOOD AGAIN, %i PERCENT OFF", "DIE HÄLFTE HOLZ DAZU, %i PROZENT GÜNSTIGER"},
    {5012, "A HEAP OF GEMS", "EIN HAUFEN EDELSTEINE"},
    {5013, "HALF AS MANY GEMS AGAIN, %i PERCENT OFF", "DIE HÄLFTE EDELSTEINE DAZU, %i PROZENT GÜNSTIGER"},
    {5014, "A BASKET OF FOOD", "EIN KORB ESSEN"},
    {5015, "HALF AS MUCH FOOD AGAIN, %i PERCENT OFF", "DIE HÄLFTE ESSEN DAZU, %i PROZENT GÜNSTIGER"},
    // The energy booster's info window (properties/map_boosters.xml).
    {4995, "DOUBLE ENERGY", "DOPPELTE ENERGIE"},
    {4996, "FESTIVAL ENERGY COUNTS TWICE FOR HALF AN HOUR.", "FESTENERGIE ZÄHLT EINE HALBE STUNDE DOPPELT."},
    {5002, "LEAVE THIS OFFER", "DIESES ANGEBOT VERLASSEN"},
    {5003, "LEAVE", "VERLASSEN"},
    {5004, "STAY", "BLEIBEN"},
    // The running event's own texts: the energy house's info, the rating, the entities.
    {3721, "THE HOUSE IS FILLING. NEXT ENERGY IN:", "DAS HAUS FÜLLT SICH. NÄCHSTE ENERGIE IN:"},
    {3847, "YOUR ENERGY IS FULL. COME BACK WHEN LOW.", "DEINE ENERGIE IST VOLL. KOMM ZURÜCK, WENN WENIG."},
    {3851, "PLACE", "PLATZ"},
    {4236, "YOU ARE IN THE RACE!", "DU BIST IM RENNEN!"},
    {6117, "%s IS NOT ON THE FIELD NOW.", "%s IST GERADE NICHT AUF DEM FELD."},
    {6382, "TOP %i WIN A PRIZE", "DIE BESTEN %i GEWINNEN"},
    {3873, "THE FESTIVAL IS STILL LOADING.", "DAS FEST WIRD NOCH GELADEN."},
    {3874, "NO CONNECTION. PLEASE TRY LATER.", "KEINE VERBINDUNG. BITTE SPÄTER."},
    {3875, "NO FESTIVAL RIGHT NOW.", "GERADE KEIN FEST."},
    {3935, "HEARTS: GIFTS FROM YOUR FRIENDS.", "HERZEN: GESCHENKE DEINER FREUNDE."},
    {4978, "BOOSTERS FOR THIS ROUND", "VERSTÄRKER FÜR DIESE RUNDE"},
    {4979, "BOOSTERS FOR THE FESTIVAL ROUND", "VERSTÄRKER FÜR DIE FESTRUNDE"},
    {4980, "BOOSTERS FOR THE CHEST ROUND", "VERSTÄRKER FÜR DIE TRUHENRUNDE"},
    {5160, "QUIT THE GAME!", "SPIEL BEENDEN!"},
    {5884, "THIS WORKS ONLY DURING THE FESTIVAL.", "DAS GEHT NUR WÄHREND DES FESTES."},
    {6118, "YOU HAVE HELPED HERE ALREADY.", "DU HAST HIER SCHON GEHOLFEN."},
    {6119, "NO HELPS LEFT TODAY.", "HEUTE KEINE HILFE MEHR."},
    {6133, "BOOSTERS FOR THE DECORATION ROUND", "VERSTÄRKER FÜR DIE RUNDE DER DEKORATION"},
    {6201, "FOUNTAIN", "BRUNNEN"},
    {6202, "A STONE FOUNTAIN FOR THE SQUARE.", "EIN STEINBRUNNEN FÜR DEN PLATZ."},
    {6203, "LANTERN", "LATERNE"},
    {6204, "A LANTERN FOR THE EVENINGS.", "EINE LATERNE FÜR DIE ABENDE."},
    // The decor quest's windows and the decor's places.
    {255, "WELL DONE!", "GUT GEMACHT!"},
    {3212, "THIS PLACE IS NOT OPEN YET.", "DIESER PLATZ IST NOCH NICHT OFFEN."},
    {4990, "TIME IS UP", "DIE ZEIT IST UM"},
    {6129, "A DECORATION QUEST", "EINE DEKORATIONSAUFGABE"},
    {6130, "GATHER GREENFIRES IN THE SEARCHES TO EARN A DECORATION: %s.",
     "SAMMLE GRÜNFEUER IN DEN SUCHEN FÜR EINE DEKORATION: %s."},
    {6132, "KEEP GATHERING GREENFIRES FOR YOUR DECORATION: %s.",
     "SAMMLE WEITER GRÜNFEUER FÜR DEINE DEKORATION: %s."},
    {6134, "BUY %i HOURS MORE TO KEEP YOUR GREENFIRES?",
     "%i STUNDEN MEHR KAUFEN UND DIE GRÜNFEUER BEHALTEN?"},
    {6136, "THE DECORATION IS YOURS: PLACE IT ON THE MAP.",
     "DIE DEKORATION GEHÖRT DIR: STELL SIE AUF DIE KARTE."},
    {6176, "%i HOURS", "%i STUNDEN"},
    {6205, "GREENFIRE", "GRÜNFEUER"},
    {6206, "EARNED IN THE DECORATION ROUNDS.", "VERDIENT IN DEN RUNDEN DER DEKORATION."},
    {6207, "THE GAME DATA IS DAMAGED. PLEASE INSTALL THE GAME AGAIN.",
     "DIE SPIELDATEN SIND BESCHÄDIGT. BITTE NEU INSTALLIEREN."},
    {6346, "PLAYER", "SPIELER"},
    {6385, "A NEW VERSION OF THE GAME IS OUT.", "EINE NEUE VERSION DES SPIELS IST DA."},
    {7001, "SAWMILL", "SÄGEWERK"},
    {7002, "MAKES WOOD. TAP IT TO COLLECT.", "MACHT HOLZ. ANTIPPEN ZUM EINSAMMELN."},
    {7011, "FALLEN ROCKS", "GEFALLENE FELSEN"},
    {7012, "THEY BLOCK THE ROAD EAST. CLEAR THEM WITH WOOD AND GOLD.",
     "SIE VERSPERREN DEN WEG NACH OSTEN. MIT HOLZ UND GOLD RÄUMEN."},
    {7013, "THE OLD BRIDGE", "DIE ALTE BRÜCKE"},
    {7014, "SEARCH THE LIBRARY TEN TIMES AND FELL TIMBER FIRST.",
     "DURCHSUCHE ZUERST ZEHNMAL DIE BIBLIOTHEK UND SCHLAG HOLZ."},
    {7015, "THE MOUNTAIN PASS", "DER BERGPASS"},
    {7016, "THE ROAD NORTH IS BURIED. NEWS OF IT COMES ON OUR PAGES.",
     "DER WEG NACH NORDEN IST VERSCHÜTTET. NEUES DAZU AUF UNSEREN SEITEN."},
    {7021, "THE OLD LIBRARY", "DIE ALTE BIBLIOTHEK"},
    {7022, "FIND THE HIDDEN OBJECTS AMONG THE SHELVES.", "FINDE DIE VERSTECKTEN DINGE ZWISCHEN DEN REGALEN."},
    {7023, "THE MOONLIT GARDEN", "DER MONDGARTEN"},
    {7024, "SEARCH THE GARDEN BY MOONLIGHT.", "DURCHSUCHE DEN GARTEN IM MONDLICHT."},
    {7025, "THE MARKET SQUARE", "DER MARKTPLATZ"},
    {7026, "SEARCH THE STALLS OF THE MARKET.", "DURCHSUCHE DIE STÄNDE DES MARKTES."},
};

std::string StringsXml(bool german)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<strings>\n";
    for (const GameString& s : kGameStrings)
        xml += "  <string id=\"" + std::to_string(s.id) + "\">" + (german ? s.de : s.en) + "</string>\n";
    for (const contentgen::Text& s : contentgen::MapBuildingTexts())
        xml += "  <string id=\"" + std::to_string(s.id) + "\">" + (german ? s.de : s.en) + "</string>\n";
    return xml + "</strings>\n";
}

// Every loaded string table shares one number space, and a number two tables define shows the text
// of whichever loaded last: each number may be defined once across the demo's, the map's and the
// round's tables.
bool StringIdsUnique()
{
    std::map<int, const char*> owners;
    bool unique = true;
    const auto claim = [&](int id, const char* table)
    {
        const auto [at, added] = owners.emplace(id, table);
        if (!added)
        {
            std::fprintf(stderr, "contentgen: string %d is defined by %s and by %s\n", id, at->second, table);
            unique = false;
        }
    };
    const std::string_view demo = kStrings;
    for (size_t at = demo.find("id=\""); at != std::string_view::npos; at = demo.find("id=\"", at + 1))
        claim(std::atoi(demo.data() + at + 4), "demo_strings");
    for (const GameString& s : kGameStrings)
        claim(s.id, "game_strings");
    for (const contentgen::Text& text : contentgen::MapBuildingTexts())
        claim(text.id, "game_strings");
    for (const contentgen::Text& text : contentgen::HogSceneTexts())
        claim(text.id, "hog_strings");
    return unique;
}

// A note of `hz` for `seconds`, its loudness rising over 5 ms and falling away exponentially.
struct Note
{
    double start, seconds, hz, gain;
};

std::vector<uint8_t> Tones(int rate, double total, const std::vector<Note>& notes)
{
    const size_t frames = size_t(total * rate);
    std::vector<float> mix(frames, 0.0f);
    for (const Note& n : notes)
        for (size_t i = 0; i < size_t(n.seconds * rate); ++i)
        {
            const size_t at = size_t(n.start * rate) + i;
            if (at >= frames)
                break;
            const double t = double(i) / rate;
            const double envelope = std::min(1.0, t / 0.005) * std::exp(-3.0 * t / n.seconds);
            // A touch of the octave above makes it less of a bare sine.
            const double wave =
                std::sin(2 * 3.14159265 * n.hz * t) + 0.3 * std::sin(4 * 3.14159265 * n.hz * t);
            mix[at] += float(n.gain * envelope * wave);
        }
    return ob::sound::fixtures::MakeOggVorbis(1, rate, frames,
                                              [&mix](int, size_t frame) { return mix[frame]; });
}

// The map's tune: a slow walk through C major over a bass, eight bars that loop.
std::vector<uint8_t> MapTrack()
{
    static const double kMelody[] = {523.3, 659.3, 784.0, 659.3, 698.5, 880.0, 784.0, 659.3,
                                     587.3, 698.5, 880.0, 698.5, 659.3, 587.3, 523.3, 392.0};
    static const double kBass[] = {130.8, 174.6, 146.8, 196.0};
    std::vector<Note> notes;
    for (int i = 0; i < 16; ++i)
        notes.push_back({i * 0.5, 0.5, kMelody[i], 0.25});
    for (int i = 0; i < 4; ++i)
        notes.push_back({i * 2.0, 2.0, kBass[i], 0.2});
    return Tones(22050, 8.0, notes);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return os::WriteFileAtomic(path, bytes.data(), bytes.size());
}

bool WriteWorldMap(const std::string& out)
{
    if (!os::CreateFolders(out + "/world", 0755) || !os::CreateFolders(out + "/sounds", 0755) ||
        !os::CreateFolders(out + "/strings", 0755))
        return false;
    const std::pair<const char*, Image> pictures[] = {
        {"library", Library(false)},
        {"library_lit", Library(true)},
        {"library_off", Greyed(Library(false))},
        {"garden", GardenGate(false)},
        {"garden_lit", GardenGate(true)},
        {"garden_off", Greyed(GardenGate(false))},
        {"square", MarketStall(false)},
        {"square_lit", MarketStall(true)},
        {"square_off", Greyed(MarketStall(false))},
        {"sawmill_plot", SawmillPlot()},
        {"sawmill_plot_off", Greyed(SawmillPlot())},
        {"sawmill_building", SawmillBuilding()},
        {"sawmill_work", Sawmill(false, true)},
        {"sawmill_idle", Sawmill(true, false)},
        {"rocks", Rocks(false, false)},
        {"rocks_off", Greyed(Rocks(false, false))},
        {"rocks_work", Rocks(false, true)},
        {"rocks_cleared", Rocks(true, false)},
        {"signpost", Signpost()},
        {"bar_back", BarBack()},
        {"bar_fill", BarFill()},
        {"level_badge", LevelBadge()},
        {"star", Star()},
        {"mode_text", ModeIcon(0)},
        {"mode_shape", ModeIcon(1)},
        {"mode_group", ModeIcon(2)},
        {"wood_bubble", WoodIcon()},
        {"wood_bubble_red", WoodIcon(true)},
        {"tools_bubble", ToolsIcon()},
        {"arrow", MapArrow()},
        {"intro", IntroPicture()},
        {"land", MapLand()},
    };
    for (const auto& [name, image] : pictures)
        if (!WritePng(out + "/world/" + name + ".png", image))
            return false;
    for (const contentgen::Picture& picture : contentgen::DrawMapBuildingPictures())
    {
        Image image(picture.w, picture.h);
        image.rgba = picture.rgba;
        if (!WritePng(out + "/" + picture.file, image))
            return false;
    }
    const int rate = 22050;
    const std::pair<const char*, std::vector<uint8_t>> sounds[] = {
        {"track_map", MapTrack()},
        {"click", Tones(rate, 0.08, {{0, 0.08, 1200, 0.5}})},
        {"window_open", Tones(rate, 0.3, {{0, 0.15, 660, 0.4}, {0.12, 0.18, 990, 0.4}})},
        {"window_close", Tones(rate, 0.3, {{0, 0.15, 990, 0.4}, {0.12, 0.18, 660, 0.4}})},
        {"quest",
         Tones(rate, 0.8, {{0, 0.25, 523.3, 0.35}, {0.2, 0.25, 659.3, 0.35}, {0.4, 0.4, 784.0, 0.35}})},
    };
    for (const auto& [name, bytes] : sounds)
        if (!WriteBytes(out + "/sounds/" + name + ".ogg", bytes))
            return false;
    for (const auto& [name, xml] : MapClips())
        if (!os::WriteFileAtomic(out + "/world/" + name + ".xml", xml.data(), xml.size()))
            return false;
    const std::string list = WithAssets(kWorldList, contentgen::MapBuildingAssets() + WorldFontAssets()),
                      en = StringsXml(false), de = StringsXml(true);
    return os::WriteFileAtomic(out + "/world.xml", list.data(), list.size()) &&
           os::WriteFileAtomic(out + "/strings/game_en.xml", en.data(), en.size()) &&
           os::WriteFileAtomic(out + "/strings/game_de.xml", de.data(), de.size());
}

} // namespace

// Every text the strings and the windows give has its letters in the fonts: a letter without a glyph
// would be drawn as nothing.
bool TextsHaveGlyphs(const std::string& out)
{
    bool ok = true;
    for (const char* folder : {"strings", "gui"})
    {
        std::vector<os::FolderEntry> entries;
        if (!os::ListFolder(out + "/" + folder, entries))
            return false;
        for (const os::FolderEntry& entry : entries)
        {
            std::string text;
            const std::string path = out + "/" + folder + "/" + entry.name;
            if (entry.isFolder || !os::ReadWholeFile(path, text))
                continue;
            for (const char32_t c : contentgen::CharactersWithoutGlyph(text))
            {
                std::fprintf(stderr, "contentgen: %s holds U+%04X, which the fonts have no glyph for\n",
                             path.c_str(), unsigned(c));
                ok = false;
            }
        }
    }
    return ok;
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--events")
        return WriteEventSample(argv[2], argv[3]);
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: contentgen <output folder>\n       contentgen --events <content folder> "
                             "<server data folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    if (!StringIdsUnique())
        return 1;
    bool ok = os::CreateFolders(out + "/images", 0755) && os::CreateFolders(out + "/fonts", 0755) &&
              os::CreateFolders(out + "/strings", 0755) && os::CreateFolders(out + "/gui", 0755);
    ok = ok && WritePng(out + "/images/picture.png", Picture()) &&
         WritePng(out + "/images/button.png", Button(false)) &&
         WritePng(out + "/images/button_pressed.png", Button(true)) &&
         WritePng(out + "/images/dialog_button.png", Button(false, 2)) &&
         WritePng(out + "/images/panel_button.png", PanelButton());
    for (const contentgen::FontSpec& font : kFonts)
    {
        contentgen::BitmapFont rendered;
        std::string error;
        if (!contentgen::RenderFont(font, rendered, error))
        {
            std::fprintf(stderr, "contentgen: font \"%s\": %s\n", font.name.c_str(), error.c_str());
            return 1;
        }
        ok = ok && WritePictures(out, {rendered.texture}) &&
             os::WriteFileAtomic(out + "/fonts/" + font.name + ".xml", rendered.geometry.data(),
                                 rendered.geometry.size());
        RenderedFonts().push_back(std::move(rendered));
    }
    Image black(8, 8);
    black.Fill(0, 0, 8, 8, 0, 0, 0);
    // A shop offer's back: a lighter brown than the dialogs' plate, tiled over the offer's box.
    Image offer(8, 8);
    offer.Fill(0, 0, 8, 8, 140, 95, 55);
    Image box(24, 24);
    box.Fill(0, 0, 24, 24, 240, 230, 200);
    box.Fill(2, 2, 22, 22, 60, 40, 20);
    Image mark(24, 24);
    mark.Fill(6, 6, 18, 18, 60, 220, 60);
    ok = ok && WritePng(out + "/images/black_back.png", black) &&
         WritePng(out + "/images/offer_tile.png", offer) &&
         WritePng(out + "/images/cursor_normal.png", Cursor(0, 255, 255, 255)) &&
         WritePng(out + "/images/cursor_hand.png", Cursor(1, 255, 230, 180)) &&
         WritePng(out + "/images/cursor_hand_pressed.png", Cursor(1, 200, 150, 90)) &&
         WritePng(out + "/images/cursor_loading.png", Cursor(2, 255, 255, 255)) &&
         WritePng(out + "/images/emerald.png", Emerald()) &&
         WritePng(out + "/images/dialog_plate.png", DialogPlate()) &&
         WritePng(out + "/images/parchment.png", Parchment()) &&
         WritePng(out + "/images/check_box.png", box) && WritePng(out + "/images/check_mark.png", mark);
    auto write = [](const std::string& path, const std::string& text)
    { return os::WriteFileAtomic(path, text.data(), text.size()); };
    ok = ok &&
         write(out + "/list.xml",
               WithAssets(kList, contentgen::HogSceneAssets() + contentgen::FriendsHintAssets() +
                                     contentgen::NamedPictureAssets() + contentgen::TreasureAssets() +
                                     contentgen::EventSceneAssets() + contentgen::QuestPictureAssets() +
                                     contentgen::EngineMediaAssets() + FontTextureAssets())) &&
         write(out + "/fonts.xml", WithAssets(kFontList, UiFontAssets() + kHogStringsAsset +
                                                             contentgen::MapBoosterGuiAssets() +
                                                             contentgen::MapMaskAssets())) &&
         write(out + "/strings/en.xml", kStrings) && write(out + "/gui/demo.xml", kGui) &&
         write(out + "/gui/templates.xml", kTemplates);
    ok =
        ok && write(out + "/gui/windows_templates.xml", kWindowsTemplates) &&
        write(
            out + "/gui/message_box_window.xml",
            Gui(MessageBox("message_box_ok", Button("ok_button", "OK", 100).c_str()) +
                MessageBox("message_box_ok_cancel",
                           (Button("ok_button", "OK", 0) + Button("cancel_button", "CANCEL", 180)).c_str()) +
                MessageBox("message_box_yes_no",
                           (Button("yes_button", "YES", 0) + Button("no_button", "NO", 180)).c_str()))) &&
        write(out + "/gui/dialog_box.xml",
              Gui("  <window id=\"dialog_box\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
                  Button("ok_button", "OK", 0) + Button("cancel_button", "CANCEL", 180) + "  </window>\n")) &&
        write(out + "/gui/info_window.xml",
              Gui("  <window id=\"info_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n"
                  "    <image_widget id=\"title_image\" image=\"button\" x=\"0\" y=\"0\" "
                  "orient=\"horizontal\"/>\n" +
                  FitLabel("title_label", 10, 16, 172, 24, "center") +
                  "    <image_widget id=\"icon\" image=\"063_emerald\" x=\"20\" y=\"60\"/>\n"
                  "    <label_widget id=\"desc\" label_template=\"game_text\" x=\"90\" y=\"70\"/>\n" +
                  Button("ok_button", "OK", 100) + "  </window>\n")) &&
        write(out + "/gui/bargain_window.xml",
              Gui("  <window id=\"bargain_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n"
                  "    <image_widget id=\"frame\" image=\"063_emerald\" x=\"20\" y=\"40\"/>\n"
                  "    <image_widget id=\"icon\" image=\"063_emerald\" x=\"20\" y=\"40\"/>\n"
                  "    <label_widget id=\"value\" label_template=\"game_text\" x=\"90\" y=\"56\"/>\n" +
                  Button("ok_button", "OK", 0) + Button("close_button", "CLOSE", 180) + "  </window>\n")) &&
        write(out + "/gui/purchase_confirm_window.xml",
              Gui("  <window id=\"purchase_confirm_window\" window_template=\"game_dialog\" "
                  "hide_parent=\"true\">\n"
                  "    <label_widget id=\"price_label\" label_template=\"game_text\" x=\"20\" y=\"24\"/>\n"
                  "    <image_widget id=\"crystal_icon\" image=\"063_emerald\" x=\"120\" y=\"12\"/>\n"
                  "    <label_widget id=\"crystals\" label_template=\"game_text\" x=\"180\" y=\"24\"/>\n"
                  "    <checkbox_widget id=\"check_purchase_confirm\" checkbox_template=\"game_check\" "
                  "x=\"20\" y=\"100\"/>\n" +
                  Button("buy_button", "BUY", 0) + Button("no_button", "NO", 180) + "  </window>\n"));
    // The chest's windows: one layout for the start and the time-out window (each hides the other's
    // parts; the title is a label box the window fits to its text), the chest window with its requirements,
    // the appear window's two clips and the services-list button. The appear window is the screen's size, so
    // the chest it shows stands in the middle (a window without a size moved its clip off the screen's
    // corner).
    ok = ok &&
         write(out + "/gui/chest_start_end_window.xml",
               Gui("  <window id=\"chest_start_end_window\" window_template=\"game_dialog\" "
                   "hide_parent=\"true\">\n"
                   "    <box_widget id=\"title_image\" x=\"20\" y=\"10\">\n"
                   "      <label_widget id=\"title_label\" label_template=\"game_text\" x=\"0\" y=\"0\"/>\n"
                   "    </box_widget>\n"
                   "    <image_widget id=\"image_chest_01\" x=\"20\" y=\"40\"/>\n" +
                   FitLabel("label_descr", 120, 40, 252, 28, "left", true) +
                   "    <label_widget id=\"label_descr1\" label_template=\"game_text\" x=\"120\" y=\"40\" "
                   "text=\"TIME IS UP FOR %s\"/>\n"
                   "    <box_widget id=\"start_chest_text\" x=\"120\" y=\"70\"/>\n"
                   "    <label_widget id=\"timer_time\" label_template=\"game_text\" x=\"120\" y=\"70\"/>\n"
                   "    <box_widget id=\"timer_chest_end\" x=\"120\" y=\"70\"/>\n"
                   "    <box_widget id=\"timeout_chest_text\" x=\"120\" y=\"70\"/>\n"
                   "    <label_widget id=\"price\" label_template=\"game_text\" x=\"120\" y=\"100\"/>\n"
                   "    <box_widget id=\"buttons_chest_buy\" x=\"0\" y=\"0\"/>\n"
                   "    <box_widget id=\"button_chest_show\" x=\"0\" y=\"0\"/>\n" +
                   Button("go_button", "GO", 0) + Button("accept_button", "BUY", 0) +
                   Button("close_button", "CLOSE", 180) + "  </window>\n")) &&
         write(out + "/gui/chest_window.xml",
               Gui("  <window id=\"chest_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n"
                   "    <image_widget id=\"icon\" x=\"20\" y=\"12\"/>\n"
                   "    <label_widget id=\"message1\" label_template=\"game_text\" x=\"120\" y=\"12\" "
                   "text=\"OPEN THE CHEST FOR %s\"/>\n" +
                   FitLabel("message2", 120, 40, 252, 28, "left", true) + RequirementsStrip(20, 70) +
                   Button("ok_button", "OPEN", 0) + Button("cancel_button", "NO", 180) + "  </window>\n")) &&
         write(out + "/gui/chest_appear_window.xml",
               Gui("  <window id=\"chest_appear_window\" width=\"2048\" height=\"1536\">\n"
                   "    <clip_widget id=\"clip1\" clip=\"chest_appear_show\" "
                   "x=\"824\" y=\"568\" width=\"400\" height=\"400\"/>\n"
                   "    <clip_widget id=\"clip2\" clip=\"chest_appear_open\" hidden=\"true\"/>\n"
                   "  </window>\n")) &&
         // The chest's button in the services column, the size of the column's other buttons (the
         // event's, a sale's): a window without a size of its own stood its button below its slot.
         write(out + "/gui/chest_button_widget.xml",
               Gui("  <window id=\"chest_button_widget\" width=\"120\" height=\"80\">\n"
                   "    <box_widget id=\"start\" x=\"0\" y=\"0\"/>\n" +
                   SizedButtonAt("button", "CHEST", 0, 0, 120, 80) + LabelAt("timer", 10, 50) +
                   "  </window>\n"));
    // The session windows: the intro, the loading screen, the settings, the quit confirmation and
    // the overlay of a window waiting for the network.
    ok =
        ok &&
        write(out + "/gui/intro_window.xml",
              Gui("  <window id=\"intro_window\" fullscreen=\"true\">\n" + contentgen::IntroMoonWidget() +
                  contentgen::IntroSkipButton() + "  </window>\n")) &&
        write(out + "/gui/load_game_window.xml",
              Gui("  <window id=\"load_game_window\" fullscreen=\"true\">\n"
                  "    <clip_widget id=\"clip\" x=\"0\" y=\"0\"/>\n  </window>\n")) &&
        write(
            out + "/gui/settings_pc_window.xml",
            // Each slider and check box with its caption. A slider is as high as its track's picture
            // (56, 28 at the dialogs' scale), whatever its template says: written so, a replay presses
            // its thumb's row.
            Gui("  <window id=\"settings_pc_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n" +
                FitLabel("sound_caption", 20, 20, 60, 28, "left", false, "SOUND") +
                "    <slider_widget id=\"sound_volume_slider\" slider_template=\"game_slider\" x=\"92\" "
                "y=\"20\" width=\"150\" height=\"28\"/>\n" +
                FitLabel("music_caption", 20, 56, 60, 28, "left", false, "MUSIC") +
                "    <slider_widget id=\"music_volume_slider\" slider_template=\"game_slider\" x=\"92\" "
                "y=\"56\" width=\"150\" height=\"28\"/>\n"
                "    <checkbox_widget id=\"check_window_mode\" checkbox_template=\"game_check\" x=\"258\" "
                "y=\"28\"/>\n" +
                FitLabel("window_mode_caption", 274, 20, 110, 28, "left", false, "FULL SCREEN") +
                "    <checkbox_widget id=\"check_purchase\" checkbox_template=\"game_check\" x=\"258\" "
                "y=\"64\"/>\n" +
                FitLabel("purchase_caption", 274, 56, 110, 28, "left", false, "ASK TO BUY") +
                "    <label_widget id=\"support_guid\" label_template=\"game_text\" text=\"ID\" x=\"20\" "
                "y=\"100\"/>\n" +
                ButtonAt("ok_button", "OK", 20, 150) + ButtonAt("exit_button", "QUIT", 298, 150) +
                "  </window>\n")) &&
        write(
            out + "/gui/want_to_quit_window.xml",
            Gui("  <window id=\"want_to_quit_window\" window_template=\"game_dialog\" hide_parent=\"true\">\n"
                "    <label_widget id=\"message\" label_template=\"game_text\" text=\"QUIT?\" x=\"20\" "
                "y=\"64\"/>\n" +
                Button("ok_button", "YES", 0) + Button("no_button", "NO", 180) + "  </window>\n")) &&
        write(out + "/gui/disconnect_window_new.xml",
              Gui("  <widget id=\"network_pending_widget\" width=\"200\" height=\"216\">\n"
                  "    <image_widget id=\"network_pending_icon\" image=\"cursor_loading\" x=\"20\" "
                  "y=\"20\"/>\n" +
                  Button("network_pending_cancel_button", "CANCEL", 100) + "  </widget>\n")) &&
        write(out + "/gui/bank_window.xml", Gui(BankWindow())) &&
        write(out + "/gui/shop_window.xml", Gui(ShopWindow())) &&
        write(out + "/gui/shop_item_widget.xml", Gui(DialogWidgets(ShopItemWidget()))) &&
        write(out + "/gui/occupier_info_window.xml", Gui(OccupierInfoWindow())) &&
        write(out + "/gui/hog_window.xml", Gui(HogWindow())) &&
        write(out + "/gui/hog_window_templates.xml", HogWindowTemplates()) &&
        write(out + "/gui/hog_start_clip_window.xml",
              Gui("  <window id=\"hog_start_clip_window\" width=\"1366\" height=\"768\">\n"
                  "    <clip_widget id=\"hog_start_clip_widget\" width=\"400\" height=\"200\"/>\n"
                  "  </window>\n")) &&
        write(out + "/gui/hog_pause_window.xml",
              Gui("  <window id=\"hog_pause_window\" window_template=\"game_dialog\">\n"
                  "    <image_widget id=\"avatar\" x=\"20\" y=\"20\" width=\"120\" height=\"120\"/>\n" +
                  ButtonAt("continue_hog_button", "CONTINUE", 160, 40) +
                  ButtonAt("end_hog_button", "END", 160, 100) + "  </window>\n")) &&
        write(out + "/gui/hog_punishment_window.xml",
              Gui("  <window id=\"hog_punishment_window\" width=\"1366\" height=\"768\">\n"
                  "    <clip_widget id=\"punishment_clip_widget\" clip=\"hog_punishment\" width=\"400\" "
                  "height=\"200\"/>\n" +
                  ButtonAt("close", "X", 1310, 8) + "  </window>\n")) &&
        write(out + "/gui/save_window.xml", Gui(SaveWindow())) &&
        write(out + "/gui/window_download_content.xml", Gui(DownloadContentWindow())) &&
        write(out + "/gui/event_hint_buy_window.xml", Gui(BoosterPurchaseWindow())) &&
        write(out + "/gui/purchase_time_window.xml", Gui(TimePurchaseWindow())) &&
        write(out + "/gui/hog_finish_window_02.xml", Gui(HogFinishWindows())) &&
        write(out + "/gui/hog_finish_event_window.xml", Gui(HogFinishEventWindow())) &&
        write(out + "/gui/hog_finish_decor_quest_window.xml", Gui(HogFinishDecorQuestWindow())) &&
        write(out + "/gui/decor_panel_window.xml", Gui(DecorPanelWindow())) &&
        write(out + "/gui/decor_quest_window.xml", Gui(DecorQuestWindow())) &&
        write(out + "/gui/decor_quest_widget.xml", Gui(DecorQuestWidget())) &&
        write(out + "/gui/hog_start_window_02.xml", Gui(HogStartWindows())) &&
        write(out + "/gui/buy_in_addition_window.xml", Gui(BuyInAdditionWindow())) &&
        write(out + "/gui/hog_friends_hint_window.xml", Gui(FriendsHintWindow())) &&
        write(out + "/gui/overtake_point_window_new.xml", Gui(OvertakeWindow())) &&
        write(out + "/gui/map_window.xml", Gui(MapWindow())) &&
        write(out + "/gui/friend_location_quilo_window.xml", Gui(FriendLocationWindow())) &&
        write(out + "/gui/friend_location_conn_window.xml", Gui(FriendLocationConnectionWindow())) &&
        write(out + "/gui/map_cheats_window.xml", Gui(MapCheatsWindow())) &&
        write(out + "/gui/sale_timer_window.xml", Gui(SaleTimerWindow())) &&
        write(out + "/gui/sale_window.xml", Gui(SaleWindow())) &&
        write(out + "/gui/sale_multiple_window.xml", Gui(SaleMultipleWindow())) &&
        write(out + "/gui/bargain_more_window.xml", Gui(BargainMoreWindow())) &&
        write(out + "/gui/sale_info_button.xml", Gui(SaleInfoButton())) &&
        write(out + "/gui/event_window.xml", Gui(EventWindow())) &&
        write(out + "/gui/event_info_button.xml", Gui(EventInfoButton())) &&
        write(out + "/gui/entity_info_window.xml", Gui(EntityInfoWindow())) &&
        write(out + "/gui/store_energy_window.xml", Gui(StoreEnergyWindow())) &&
        write(out + "/gui/description_box_resource_window.xml", Gui(EnergyHouseInfoWindow())) &&
        write(out + "/gui/event_banner_window.xml", Gui(EventBannerWindow())) &&
        write(out + "/gui/reload_event_window.xml", Gui(ReloadEventWindow())) &&
        write(out + "/gui/wait_event_window.xml", Gui(WaitEventWindow())) &&
        write(out + "/gui/event_complete_window.xml", Gui(EventCompleteWindow())) &&
        write(out + "/gui/event_next_reward_window.xml", Gui(EventNextRewardWindow())) &&
        write(out + "/gui/event_stage_completion_window.xml", Gui(EventStageCompletionWindow())) &&
        write(out + "/gui/event_artefact_collections_window.xml", Gui(EventArtefactCollectionsWindow())) &&
        write(out + "/gui/event_description_scroll_list.xml",
              Gui(DialogWidgets(EventDescriptionScrollList()))) &&
        write(out + "/gui/event_description_window.xml", Gui(EventDescriptionWindow())) &&
        write(out + "/gui/leaderboard_pc_window.xml", Gui(LeaderboardPcWindow())) &&
        write(out + "/gui/download_widget.xml", Gui(DownloadWidget())) &&
        write(out + "/gui/crossquest_button_widget.xml", Gui(CrossQuestButton())) &&
        write(out + "/gui/cross_quest_preview_window.xml", Gui(CrossQuestPreviewWindow())) &&
        write(out + "/gui/cross_quest_complete_window.xml", Gui(CrossQuestCompleteWindow())) &&
        write(out + "/gui/house_info_widget_pc.xml", Gui(HouseInfoWidget())) &&
        write(out + "/gui/requirement_widget.xml", Gui(DialogWidgets(RequirementWidget()))) &&
        write(out + "/gui/artefact_info_window.xml", Gui(ArtefactInfoWindow())) &&
        write(out + "/gui/artefact_collection_widget.xml",
              Gui(DialogWidgets(CollectionPanel("artefact_collection_widget", true)))) &&
        write(out + "/gui/hint_collection_widget.xml",
              Gui(DialogWidgets(CollectionPanel("hint_collection_widget", true)))) &&
        write(out + "/gui/hint_buying_widget.xml",
              Gui(DialogWidgets(CollectionPanel("hint_buying_widget", true)))) &&
        write(out + "/gui/artefact_collections_window.xml", Gui(ArtefactCollectionsWindow())) &&
        write(out + "/gui/hint_collections_window.xml", Gui(HintCollectionsWindow())) &&
        write(out + "/gui/hint_buying_hog_window.xml", Gui(HintBuyingHogWindow())) &&
        write(out + "/gui/quest_window.xml", Gui(QuestWindow("quest_window", true))) &&
        write(out + "/gui/quest_simple_window.xml", Gui(QuestWindow("quest_simple_window", false))) &&
        write(out + "/gui/quest_properties_widget.xml",
              Gui(DialogWidgets(QuestPanel("quest_properties_widget", true, 5)))) &&
        write(out + "/gui/simple_quest_properties_widget.xml",
              Gui(DialogWidgets(QuestPanel("simple_quest_properties_widget", false, 5)))) &&
        write(out + "/gui/quest_condition_widget.xml", Gui(DialogWidgets(QuestConditionWidget()))) &&
        write(out + "/gui/quest_state_widget.xml",
              Gui(DialogWidgets(QuestStateWidget("quest_state_widget")))) &&
        write(out + "/gui/quest_complete_window.xml",
              Gui(QuestCompleteWindow("quest_complete_window", true))) &&
        write(out + "/gui/quest_simple_end_window.xml",
              Gui(QuestCompleteWindow("quest_simple_end_window", false))) &&
        write(out + "/gui/quest_complete_widget.xml", Gui(DialogWidgets(QuestCompleteWidget()))) &&
        write(out + "/gui/quest_complete_state_widget.xml",
              Gui(DialogWidgets(QuestStateWidget("quest_complete_state_widget")))) &&
        write(out + "/gui/quest_widget.xml", Gui(QuestIcon("quest_widget", false))) &&
        write(out + "/gui/line_quest_widget.xml", Gui(QuestIcon("line_quest_widget", true))) &&
        write(out + "/gui/artefact_widget.xml", Gui(ArtefactWidget())) &&
        write(out + "/gui/upgrade_goal_house_window.xml", Gui(UpgradeGoalHouseWindow())) &&
        write(out + "/gui/upgrade_goal_house_state_widget.xml", Gui(UpgradeGoalHouseStateWidget())) &&
        write(out + "/gui/upgrade_house_window.xml", Gui(UpgradeHouseWindow())) &&
        write(out + "/gui/store_artefacts_window.xml", Gui(StoreArtefactsWindow())) &&
        write(out + "/gui/window_blocker.xml", Gui(BlockerDialog())) &&
        write(out + "/gui/blocker_locked_window.xml", Gui(BlockerLockedWindow())) &&
        write(out + "/gui/access_denied.xml", Gui(AccessDenied())) &&
        write(out + "/gui/after_blocker_window.xml", Gui(AfterBlockerWindow())) &&
        write(out + "/gui/community_window.xml", Gui(CommunityWindow())) &&
        write(out + "/gui/boost_window.xml", Gui(BoostWindow())) &&
        write(out + "/gui/save_game_wait_window.xml",
              Gui("  <window id=\"save_game_wait_window\" window_template=\"game_dialog\" "
                  "hide_parent=\"true\">\n"
                  "    <label_widget id=\"message\" label_template=\"game_text\" text=\"NO CONNECTION\" "
                  "x=\"20\" y=\"64\"/>\n" +
                  Button("ok_button", "QUIT", 100) + "  </window>\n"));
    // The map boosters' services-list buttons and their info window.
    for (const contentgen::GuiFile& file : contentgen::MapBoosterGuiFiles())
        ok = ok && write(out + "/gui/" + file.id + ".xml", Gui(file.body));
    // The hidden-object scenes' pictures and texts.
    std::vector<contentgen::Picture> pictures = contentgen::DrawHogScenePictures();
    for (contentgen::Picture& picture : contentgen::DrawTreasurePictures())
        pictures.push_back(std::move(picture));
    for (contentgen::Picture& picture : contentgen::DrawEventScenePictures())
        pictures.push_back(std::move(picture));
    for (contentgen::Picture& picture : contentgen::DrawFriendsHintPictures())
        pictures.push_back(std::move(picture));
    for (const contentgen::Picture& picture : pictures)
    {
        Image image(picture.w, picture.h);
        image.rgba = picture.rgba;
        ok = ok && WritePng(out + "/" + picture.file, image);
    }
    for (const contentgen::Picture& picture : contentgen::DrawQuestPictures())
    {
        Image image(picture.w, picture.h);
        image.rgba = picture.rgba;
        ok = ok && WritePng(out + "/" + picture.file, image);
    }
    ok = ok && os::CreateFolders(out + "/clips", 0755);
    for (const contentgen::ClipFile& clip : contentgen::HogRoundClips())
        ok = ok && write(out + "/" + clip.file, clip.xml);
    ok = ok && os::CreateFolders(out + "/particles", 0755);
    for (const contentgen::ClipFile& particles : contentgen::HogHintParticles())
        ok = ok && write(out + "/" + particles.file, particles.xml);
    ok = ok && WritePictures(out, contentgen::DrawNamedPictures());
    for (const contentgen::ClipFile& clip : contentgen::NamedPictureClips())
        ok = ok && write(out + "/" + clip.file, clip.xml);
    for (const contentgen::ClipFile& clip : contentgen::TreasureClips())
        ok = ok && write(out + "/" + clip.file, clip.xml);
    for (const contentgen::ClipFile& clip : contentgen::EventSceneClips())
        ok = ok && write(out + "/" + clip.file, clip.xml);
    for (const contentgen::ClipFile& clip : contentgen::FriendsHintClips())
        ok = ok && write(out + "/" + clip.file, clip.xml);
    ok = ok && os::CreateFolders(out + "/particles", 0755);
    for (const contentgen::ParticleFile& particles : contentgen::FriendsHintParticles())
        ok = ok && write(out + "/" + particles.file, particles.xml);
    ok = ok && write(out + "/strings/hog_en.xml", contentgen::HogSceneStrings(false)) &&
         write(out + "/strings/hog_de.xml", contentgen::HogSceneStrings(true));
    ok = ok && WriteWorldMap(out) && contentgen::WriteEngineMedia(out);
    if (!ok)
    {
        std::fprintf(stderr, "contentgen: cannot write into %s\n", out.c_str());
        return 1;
    }
    return TextsHaveGlyphs(out) ? 0 : 1;
}
