#pragma once
// InputReplay: plays back recorded mouse and keyboard events (the file "replay" in the working
// folder) as if the user made them, timed by game time. A developer tool, toggled with Ctrl+Alt+P
// or Ctrl+Alt+F1; while it plays, real input is ignored. The engine only reads such files.
//
// File, little-endian: version (int32, must be 16), record count (uint32), then 16-byte records:
// time (int32, ms of game time since the start), kind in the low nibble with the modifiers
// (1 Shift, 2 Ctrl, 4 Alt) in the high nibble, one unused byte, value (uint16: button, wheel
// notches as signed, key code or character), then x and y (int16 each) for mouse kinds or the key
// data (uint32) for key kinds, then 4 unused bytes. Kinds 8 to 15 are skipped. The replay writer
// (tools/replaygen) puts the run's random seed in the key data's place of a kind 8 record, which
// playback skips like any other (HeadlessRun.h).
//
// Main thread only.

#include "engine/core/app/CSystemIntegration.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ob::gui
{
class CInputManager;
}

namespace ob::core
{

class CTimeGroup;

class InputReplay
{
public:
    static constexpr int32_t kVersion = 16;
    static constexpr size_t kHeaderSize = 8;
    static constexpr size_t kRecordSize = 16;
    // No event: its key data is the seed of a replay run (RunSeed).
    static constexpr uint8_t kSeedKind = 8;

    struct Record
    {
        int32_t time = 0;
        uint8_t kind = 0;
        uint8_t modifiers = 0;
        uint16_t value = 0;
        int16_t x = 0;
        int16_t y = 0;
        uint32_t keyData = 0;
    };

    // The one replay of the process, created on first use.
    static InputReplay& Instance();

    // Replaces the records with the file's. A wrong version, or a count whose records the file does
    // not hold, shows the "damaged file" message (a log line at level 1) and leaves no records.
    bool Load(const std::vector<uint8_t>& file);
    bool LoadFile(const std::string& path);
    // Plays from the first record, timed from the root group's time now.
    void Start(const CTimeGroup& root);
    void Stop() { m_Playing = false; }
    // Sends every record whose time is below the game time since the start, then stops after the
    // last. shell (may be null) moves the system cursor for pointer moves.
    void Step(gui::CInputManager& input, const CTimeGroup& root, CSystemIntegration* shell);
    bool IsPlaying() const { return m_Playing; }

    // The hot key: stop while playing; otherwise load "replay" from the working folder when it
    // opens, and start in any case (a missing file replays the previous records).
    void Toggle(const CTimeGroup& root, const std::string& path = "replay");

    const std::vector<Record>& Records() const { return m_Records; }
    uint32_t NextIndex() const { return m_Next; }
    // The time of the last record sent (0 before the first): a clock that moves with the replay
    // alone, whatever the frame rate.
    int32_t PlayedTime() const
    {
        return m_Next > 0 && m_Next <= m_Records.size() ? m_Records[m_Next - 1].time : 0;
    }

private:
    void Send(const Record& record, gui::CInputManager& input, CSystemIntegration* shell);

    bool m_Playing = false;
    std::vector<Record> m_Records;
    uint32_t m_Next = 0;
    float m_StartTime = 0.0f;
};

} // namespace ob::core
