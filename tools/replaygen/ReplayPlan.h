#pragma once
// The replay writer: turns a plan of named steps into an input replay file (the engine's format,
// engine/core/app/InputReplay.h), with every point read from the content the plan names: a scene
// object's tap area from its level file, a button's place from its window's GUI template. A name
// that is not in the content is an error that names it; nothing is guessed.
//
// Plan (XML; files are relative to the content folder):
//
//   <replay screen="2732 1536" start="1000" pause="800" seed="4711">
//     <scene name="map" file="levels/main_level/map.xml" at="0 0" scale="1"/>
//     <gui name="start" file="gui/hog_start_window.xml"/>
//     <gui name="round" file="gui/hog_window.xml" at="0 0"/>   a window the game puts at 0 0
//     <gui name="hud" file="gui/hud.xml" fullscreen="true"/>  a window the size of the screen
//     <click scene="map" object="hog_old_library"/>      tap area's centre of a top-level object
//     <click gui="start" window="hog_start_window" button="play"/>
//     <find_all scene="library"/>                         every top-level object with a tap area
//     <click scene="library" point="1000 650" pause="200"/>  a point of the scene; its own pause after it
//     <key code="10014"/>                                 key down and up (the engine's key code, here
//     Escape)
//     <drag scene="library" object="0_key" ms="1000"/>    press at the screen's middle, move to the
//                                                         object's tap area centre over ms, release
//     <wheel scene="map" point="700 1250" notches="-3"/>  a move there, then the wheel turned by
//                                                         notches (signed; negative towards the player)
//     <drag gui="hints" window="w" widget="page_2" by="0 -300" ms="600"/>  press at a widget's
//                                                         centre, move by the offset over ms, release
//     <wheel gui="hints" window="w" widget="page_2" notches="-2"/>  a move to a widget's centre and
//                                                         the wheel turned there (up positive)
//     <wait ms="3000"/>
//   </replay>
//
// "seed" is the run's random seed (0 to 4294967295; without it, the hash of the plan's name): the
// replay's first record, of kind 8, carries it, and the run seeds its draws with it (the engine's
// RunSeed), so that a tap moved with its button moves where the replay taps, not what the run draws.
//
// "at" and "scale" place a scene's points on the screen (screen = at + point x scale); at="centre" is
// where a camera centred on the scene puts it (the scene's "size" middle on the screen's). A window is
// centred on the screen unless its template places it; a button needs a fixed place in its window
// (abs_pos with anchor, x, y, width, height), as a laid-out flow has no place before the engine
// lays it out.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tools::replaygen
{

struct Point
{
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// A record of the replay file.
struct Record
{
    int32_t time = 0;
    uint8_t kind = 0;   // 0 down, 1 up, 2 move, 4 wheel, 5 key down, 6 key up, 8 the run's seed
    uint16_t value = 0; // the button, the key code, or the wheel's notches as a signed number
    int16_t x = 0, y = 0;
    uint32_t data = 0; // kinds 5 and up: the key data, or the seed, in the place of x and y
};

constexpr uint8_t kSeedKind = 8;

// FNV-1a of the text's bytes: the seed of a plan that states none, from its name.
uint32_t NameSeed(const std::string& name);

// The file's bytes: version 16, the count, 16 bytes a record.
std::vector<uint8_t> Serialise(const std::vector<Record>& records);

// The centre of each top-level object's tap area ("area" child's points) in scene coordinates, in
// file order; objects without one are left out. False with error when the file does not read.
struct SceneObject
{
    std::string id;
    Point centre;
};
bool ReadSceneObjects(const std::string& text, std::vector<SceneObject>& objects, std::string& error);

// The centre of button inside window (a template of a "GUI" document), in screen coordinates. place,
// when given, is the window's top-left (a window the game puts in place itself, such as a full-screen
// one at the corner) instead of its template's place or the centre. fullScreen: the window covers the
// screen (at 0 0, the screen's size), so that what it anchors to its edges is at the screen's.
bool FindButton(const std::string& text, const std::string& window, const std::string& button, Point screen,
                Point& centre, std::string& error, const Point* place = nullptr, bool fullScreen = false);

// Reads a file of the content folder; the tool's own and the tests' reader.
using ContentReader = std::function<bool(const std::string& path, std::string& text)>;

// The records of the plan, its seed record first. name (the plan's file name without ".xml") gives the
// seed when the plan states none; with neither there is no seed record (the run then hashes the
// file). False with an error naming the step, the file or the name that failed.
bool BuildReplay(const std::string& plan, const ContentReader& read, std::vector<Record>& records,
                 std::string& error, const std::string& name = {});

} // namespace tools::replaygen
