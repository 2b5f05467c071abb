#pragma once
// ob::gui::CCursorManager: which mouse cursor the user sees. A table of up to 32 cursors by code,
// each with an image the engine draws and a system cursor. In system mode (the start) the shell
// shows the system cursor of the current code; in engine-drawn mode the system cursor is hidden
// while the application has the focus and the engine draws the image at the pointer every frame.
//
// Codes: 100 pointer, 101 hand (buttons), 102 text (edit fields), 103 busy. Every pointer move
// starts again from 100 unless the busy cursor is set; a code without an entry changes nothing.
//
// Main thread only.

#include "engine/ObString.h"
#include "engine/core/app/CSystemIntegration.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/Vectors.h"

#include <functional>
#include <memory>
#include <vector>

namespace ob::graphics
{
class CRenderer;
}

namespace ob::gui
{

struct CursorEntry
{
    int32_t m_Code = 0;
    String<char, 88> m_ImageName;
    String<char, 88> m_SecondImageName; // empty in every table of this engine
    core::SystemCursor m_SystemCursor;
    bool m_Loaded = false;
    std::shared_ptr<graphics::CImage> m_Image;
    std::shared_ptr<graphics::CImage> m_SecondImage;
    std::shared_ptr<graphics::CImage> m_AccImage; // the image name + "_acc"
};

class CCursorManager
{
public:
    static constexpr size_t kMaxEntries = 32;
    static constexpr int32_t kPointer = 100;
    static constexpr int32_t kBusy = 103;

    // The process-wide manager, made on first use with the built-in table loaded.
    static CCursorManager& Instance();

    // The built-in table, loaded at once.
    CCursorManager();

    // Where the manager reaches the shell and asks whether the application is active and not
    // minimised (both optional: without a shell nothing is shown, without the query it is).
    void SetShell(core::CSystemIntegration* shell) { m_Shell = shell; }
    void SetFocusQuery(std::function<bool()> activeAndShown) { m_ActiveAndShown = std::move(activeAndShown); }

    void LoadCursors();
    // Replaces the whole table (at most 32 entries are kept), then loads it.
    void SetTable(const std::vector<CursorEntry>& entries);
    void SetEngineDrawn(bool engineDrawn) { m_EngineDrawn = engineDrawn; }
    void SetCursor(int32_t code) { m_CurrentCode = code; }
    // The pointer in source units, on every pointer move.
    void SetPosition(const misc::IntVector& point);
    void Apply();
    void Draw(graphics::CRenderer& renderer);
    // Where Draw puts the cursor for a pointer in client pixels: false when it draws nothing (a
    // window whose pointer is outside the view rectangle {left, top, width, height}).
    static bool DrawPoint(const core::WinPoint& pointer, const float view[4], bool fullscreen, float scaleX,
                          float scaleY, misc::IntVector& out);

    int32_t CurrentCode() const { return m_CurrentCode; }
    bool IsEngineDrawn() const { return m_EngineDrawn; }
    bool IsLoaded() const { return m_IsLoaded; }
    const misc::IntVector& Position() const { return m_Position; }
    const graphics::CImage* DrawnImage() const { return m_DrawnImage; }
    const std::vector<CursorEntry>& Entries() const { return m_Entries; }
    // The index of the last entry (-1: empty table).
    int32_t LastIndex() const { return static_cast<int32_t>(m_Entries.size()) - 1; }

private:
    CursorEntry* Find(int32_t code);
    void Load(CursorEntry& entry);

    bool m_IsLoaded = false;
    std::vector<CursorEntry> m_Entries;
    int32_t m_CurrentCode = kPointer;
    const graphics::CImage* m_DrawnImage = nullptr;
    bool m_EngineDrawn = false;
    misc::IntVector m_Position;
    core::CSystemIntegration* m_Shell = nullptr;
    std::function<bool()> m_ActiveAndShown;
};

} // namespace ob::gui
