/*
 * Keeps a table of cursor codes and shows the current one either as a system cursor or as an image
 * painted by the engine. A pointer move calls SetPosition, which falls back to the pointer code;
 * SetCursor may then choose another, and Apply looks the code up and acts on it. In engine-drawn
 * mode Apply only remembers the image, and Draw paints it. The two share m_DrawnImage, a plain
 * pointer to an image that the table's entries keep alive.
 */
#include "engine/core/app/CCursorManager.h"

#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CTexture.h"

#include <algorithm>

namespace ob::gui
{

namespace
{

CursorEntry BuiltIn(int32_t code, const char* image, int32_t systemCursor)
{
    CursorEntry entry;
    entry.m_Code = code;
    entry.m_ImageName = String<char, 88>(image);
    entry.m_SystemCursor.m_Id = systemCursor;
    return entry;
}

} // namespace

CCursorManager& CCursorManager::Instance()
{
    static CCursorManager manager;
    return manager;
}

CCursorManager::CCursorManager()
{
    m_Entries = {BuiltIn(100, "gui_cursors_pointer", os::kCursorArrow),
                 BuiltIn(101, "gui_cursors_hand", os::kCursorHand),
                 BuiltIn(102, "gui_cursors_text", os::kCursorIBeam),
                 BuiltIn(103, "gui_cursors_hourglass", os::kCursorWait)};
    LoadCursors();
}

// The image's size is read right after its construction, and the shift is half of it: a 32 by 32
// image moves by (-16, -16).
void CCursorManager::Load(CursorEntry& entry)
{
    entry.m_Image = std::make_shared<graphics::CImage>(ShortString(entry.m_ImageName.c_str()));
    // Drawn centred on the pointer.
    entry.m_Image->m_Transform.SetTranslation(-entry.m_Image->m_DestRect.width / 2.0f,
                                              -entry.m_Image->m_DestRect.height / 2.0f);
    entry.m_SecondImage = std::make_shared<graphics::CImage>(ShortString(entry.m_SecondImageName.c_str()));
    std::string acc = entry.m_ImageName.c_str();
    acc += "_acc";
    entry.m_AccImage = std::make_shared<graphics::CImage>(ShortString(acc.c_str()));
    entry.m_Loaded = true;
}

void CCursorManager::LoadCursors()
{
    // Entries already marked as loaded are skipped, so a repeated call does not build their images
    // again.
    for (CursorEntry& entry : m_Entries)
        if (!entry.m_Loaded)
            Load(entry);
    m_IsLoaded = true;
}

void CCursorManager::SetTable(const std::vector<CursorEntry>& entries)
{
    m_Entries.assign(entries.begin(),
                     entries.begin() + static_cast<ptrdiff_t>(std::min(entries.size(), kMaxEntries)));
    // Entries copied from the caller may arrive marked as loaded and sharing the caller's images;
    // clearing the mark makes LoadCursors build new ones.
    for (CursorEntry& entry : m_Entries)
        entry.m_Loaded = false;
    // Loading replaces the images this pointer may refer to, so it is cleared first. Draw then
    // paints nothing until the next Apply.
    m_DrawnImage = nullptr;
    LoadCursors();
}

CursorEntry* CCursorManager::Find(int32_t code)
{
    for (CursorEntry& entry : m_Entries)
        if (entry.m_Code == code)
            return &entry;
    return nullptr;
}

void CCursorManager::SetPosition(const misc::IntVector& point)
{
    // The busy code survives pointer moves and stays until SetCursor replaces it.
    if (m_CurrentCode != kBusy)
    {
        if (!m_IsLoaded)
            LoadCursors();
        m_CurrentCode = kPointer;
    }
    m_Position = point;
}

void CCursorManager::Apply()
{
    CursorEntry* entry = Find(m_CurrentCode);
    if (entry == nullptr)
        return;
    if (m_EngineDrawn)
    {
        // While the application is inactive or minimised, the system cursor and the remembered
        // image are left as they were.
        if (m_ActiveAndShown && !m_ActiveAndShown())
            return;
        if (m_Shell != nullptr)
            m_Shell->ShowSystemCursor(false);
        m_DrawnImage = entry->m_Image.get();
        return;
    }
    if (m_Shell != nullptr)
        m_Shell->SetSystemCursor(entry->m_SystemCursor, true);
}

bool CCursorManager::DrawPoint(const core::WinPoint& pointer, const float view[4], bool fullscreen,
                               float scaleX, float scaleY, misc::IntVector& out)
{
    const float left = view[0];
    const float top = view[1];
    const float right = view[0] + view[2];
    const float bottom = view[1] + view[3];
    const float x = static_cast<float>(pointer.x);
    const float y = static_cast<float>(pointer.y);
    if (!fullscreen && (x < left || x > right || y < top || y > bottom))
        return false;
    // In full screen a pointer in the bars sticks to the nearest edge. With left 100, width 800
    // and scale 2, x = 300 gives 100 and x = 20 gives 0. The max keeps the clamp's bounds in
    // order, which std::clamp requires, even for a negative width.
    const int32_t cx = static_cast<int32_t>(std::clamp(x, left, std::max(left, right)));
    const int32_t cy = static_cast<int32_t>(std::clamp(y, top, std::max(top, bottom)));
    out = {static_cast<int32_t>(static_cast<float>(cx - static_cast<int32_t>(left)) / scaleX),
           static_cast<int32_t>(static_cast<float>(cy - static_cast<int32_t>(top)) / scaleY)};
    return true;
}

void CCursorManager::Draw(graphics::CRenderer& renderer)
{
    if (!m_EngineDrawn || m_DrawnImage == nullptr || m_Shell == nullptr)
        return;
    // The position is read from the shell at drawing time, not taken from m_Position, which is in
    // source units and only as recent as the last move message.
    core::WinPoint pointer;
    m_Shell->GetCursorPos(pointer);
    m_Shell->ScreenToClient(pointer);
    float view[4];
    renderer.GetViewRect(view);
    misc::IntVector at;
    if (!DrawPoint(pointer, view, renderer.m_IsFullscreen, renderer.m_AspectK.x, renderer.m_AspectK.y, at))
        return;
    const graphics::FloatRect& size = m_DrawnImage->m_DestRect;
    m_DrawnImage->Draw(renderer,
                       {static_cast<float>(at.x), static_cast<float>(at.y), size.width, size.height},
                       m_DrawnImage->m_Transform);
}

} // namespace ob::gui
