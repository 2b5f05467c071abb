/*
 * Parses a replay file into records and passes those that are due to the input manager as mouse,
 * touch and key events. Load fills the list, Start goes back to its first record and notes the
 * game time, and repeated calls of Step send records through Send until the list runs out. The
 * records stay after the end, so a later Start can play them again.
 */
#include "engine/core/app/InputReplay.h"

#include "engine/core/CTimeSystem.h"
#include "engine/core/app/CInputManager.h"
#include "engine/diag/CLog.h"
#include "os/file.h"

#include <cstring>

namespace ob::core
{
namespace
{

// Copies the bytes, since an offset into the file need not suit T's alignment. The caller makes
// sure that the whole value lies within the file.
template <typename T> T ReadAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

void ReportDamaged()
{
    diag::ShowMessage(
        1, "Ошибка", "%s",
        "Невозможно загрузить файл с данными!\n Файл испорчен либо сохранен другой версией движка");
}

} // namespace

InputReplay& InputReplay::Instance()
{
    static InputReplay replay;
    return replay;
}

bool InputReplay::Load(const std::vector<uint8_t>& file)
{
    m_Records.clear();
    // The order of the tests matters: the version may be read only once its 4 bytes are known to
    // be there.
    if (file.size() < 4 || ReadAt<int32_t>(file, 0) != kVersion || file.size() < kHeaderSize)
    {
        ReportDamaged();
        return false;
    }
    const uint32_t count = ReadAt<uint32_t>(file, 4);
    // Checked before anything is allocated: the records must all be in the file.
    if (uint64_t(count) * kRecordSize > file.size() - kHeaderSize)
    {
        ReportDamaged();
        return false;
    }
    m_Records.resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const size_t at = kHeaderSize + size_t(i) * kRecordSize;
        Record& r = m_Records[i];
        r.time = ReadAt<int32_t>(file, at);
        // For example 0x25 is kind 5, a key down, with modifiers 2, Ctrl.
        const uint8_t kindByte = file[at + 4];
        r.kind = kindByte & 0x0F;
        r.modifiers = kindByte >> 4;
        r.value = ReadAt<uint16_t>(file, at + 6);
        r.x = ReadAt<int16_t>(file, at + 8);
        r.y = ReadAt<int16_t>(file, at + 10);
        // The key data shares bytes 8 to 11 with x and y; both readings are kept, and the kind
        // decides in Send which one is used.
        r.keyData = ReadAt<uint32_t>(file, at + 8);
    }
    return true;
}

bool InputReplay::LoadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!os::ReadWholeFile(path, bytes))
        return false;
    return Load(bytes);
}

void InputReplay::Start(const CTimeGroup& root)
{
    m_Playing = true;
    m_Next = 0;
    m_StartTime = float(root.m_Time);
}

void InputReplay::Toggle(const CTimeGroup& root, const std::string& path)
{
    if (m_Playing)
    {
        Stop();
        return;
    }
    std::vector<uint8_t> bytes;
    // A damaged file leaves the list empty, so the play started below ends at its first step.
    if (os::ReadWholeFile(path, bytes))
        Load(bytes);
    Start(root);
}

void InputReplay::Step(gui::CInputManager& input, const CTimeGroup& root, CSystemIntegration* shell)
{
    if (!m_Playing)
        return;
    const int32_t elapsed = int32_t(float(root.m_Time) - m_StartTime);
    // A record at 100 ms waits while 100 ms have passed and goes out at 101. The list is played in
    // file order, so a late record holds back those behind it.
    while (m_Next < m_Records.size() && m_Records[m_Next].time < elapsed)
        Send(m_Records[m_Next++], input, shell);
    if (m_Next >= m_Records.size())
        m_Playing = false;
}

void InputReplay::Send(const Record& r, gui::CInputManager& input, CSystemIntegration* shell)
{
    const misc::IntVector point{r.x, r.y};
    const uint32_t mods = r.modifiers;
    switch (r.kind)
    {
    case 0:
        input.OnMouseDown(point, r.value, mods);
        if (r.value == 0)
            input.ReplayTouch(0, point, r.time);
        break;
    case 1:
        input.OnMouseUp(point, r.value, mods);
        if (r.value == 0)
            input.ReplayTouch(2, point, r.time);
        break;
    case 2:
        input.OnMouseMove(point, mods);
        input.ReplayTouch(1, point, r.time);
        if (shell)
        {
            // From replay units to client pixels: with a scale of 2 and a view starting at 10, an
            // x of 100 gives 210.
            WinPoint at{int32_t(float(r.x) * input.m_ScaleX) + int32_t(input.m_ViewLeft),
                        int32_t(float(r.y) * input.m_ScaleY) + int32_t(input.m_ViewTop)};
            shell->ClientToScreen(at);
            shell->SetCursorPos(at);
        }
        break;
    case 3:
        input.OnDoubleClick(point, mods);
        break;
    case 4:
        input.OnMouseWheel(point, int16_t(r.value), mods);
        break;
    case 5:
        input.OnKeyDown(r.value, mods, r.keyData);
        break;
    case 6:
        input.OnKeyUp(r.value, mods, r.keyData);
        break;
    case 7:
        input.OnChar(r.value, mods, r.keyData);
        break;
    default:
        break; // kinds 8 to 15 carry no event
    }
}

} // namespace ob::core
