/*
 * Draws what is still to be found in a round, as names, as pair titles or as silhouettes. Each
 * form keeps a row of cells with a current entry, a previous entry, a fire clip and a fade
 * counter. The Set call fills the cells and takes the fade time from the fire clip; a Replace call
 * moves the found entry to previous and starts the fade, Update counts it down, and Draw shows the
 * previous entry until the counter reaches 0 and the current one afterwards. The silhouettes add
 * flashes per slot, whose fade-out length is a value shared by the whole program.
 */
#include "Game/Hog/HogHuds.h"

#include "Game/Hog/CHogSceneEffects.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/HogObjects.h"
#include "Game/Misc/Misc.h"

#include "engine/TextConv.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CTextRender.h"
#include "engine/graphics/CTexture.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/misc/anim/CClipObject.h"
#include "engine/res/CStringsFactory.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace game
{

using ob::misc::Color;
using ob::misc::FloatVector;
using ob::misc::anim::CClip;

namespace
{

// The text grid of the names and pairs HUDs.
constexpr float kTextOriginX = 60.0f;
constexpr float kTextOriginY = 46.0f;
constexpr float kAreaWidth = 1418.0f;
constexpr float kAreaHeight = 190.0f;
constexpr float kGapX = 20.0f;
// The negative gap enters the cell height too: (190 + 50) / 2 = 120, so a second row starts 120 -
// 50 = 70 below the first.
constexpr float kGapY = -50.0f; // rows overlap
// Three columns with two gaps: (1418 - 40) / 3 = 459.33. The text box below uses the whole-number
// part, 459, so change the two together.
constexpr float kTextCellWidth = (kAreaWidth - 2.0f * kGapX) / 3.0f;
constexpr float kTextCellHeight = (kAreaHeight - kGapY) * 0.5f;
constexpr int32_t kTextBoxWidth = 459;
constexpr int32_t kTextBoxHeight = 120;
constexpr uint32_t kTextFlags = 0x248; // centred both ways, word wrap
// The silhouette row.
constexpr float kShapesOriginX = 60.0f;
constexpr float kShapesOriginY = 70.0f;
constexpr float kFlashFrontScale = 2.5f;
constexpr float kFlashBackScale = 2.8f;
constexpr int32_t kMinFlashDuration = 1000;
// Objects scrolled out of view fade to this share.
constexpr float kHiddenShare = 0.4f;
// Flag bits 0 to 2: input disabled or hidden.
constexpr uint16_t kUnavailableFlags = 7;

const ob::ShortString kWordFire("hog_fire_word");
const ob::ShortString kSilhouetteFire("hog_fire_siluette");
const ob::ShortString kSubtitleFont("font_subtitle");

// Used until a silhouette HUD loads a fire clip with a length of its own. It is one value for all
// HUDs, so the latest writer decides.
int32_t g_SilhouetteFireDuration = 1100;

bool Unavailable(const qe::CSceneObject* object)
{
    // A null object counts as available, so a name that is not found in the scene does not turn an
    // entry red.
    return object != nullptr && (object->m_Flags & kUnavailableFlags) != 0;
}

// Maps a visible share of 0 to 1 onto 40% to 100% of the strength. At strength 255 a hidden object
// gets 102, a half visible one 178 and a fully visible one 255.
int32_t Alpha(float visible, int32_t strength)
{
    return static_cast<int32_t>((visible * (1.0f - kHiddenShare) + kHiddenShare) *
                                static_cast<float>(strength));
}

// The counter runs down from the fade time, so the strength falls from 255 to 0: 600 of 1200 ms
// left gives 127. The test keeps a missing fade time from becoming a division by zero.
int32_t FadeStrength(int32_t counter, int32_t fadeTime)
{
    if (fadeTime <= 0)
        return 0;
    return static_cast<int32_t>(static_cast<float>(counter) / static_cast<float>(fadeTime) * 255.0f);
}

// Id 0 means no text, and a missing string factory also gives the empty text, so callers can draw
// the result without a test.
ob::WString StringById(int32_t id)
{
    if (id == 0)
        return {};
    ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance();
    if (strings == nullptr)
        return {};
    return ob::WString(strings->GetString(id));
}

// Loads the fire clips, one per cell, each at its cell's centre; the fade time is the first one's
// length (0 when it has none).
template <class Cells, class Corner>
int32_t BuildFireClips(Cells& cells, const ob::ShortString& id, const FloatVector& cellSize, Corner corner)
{
    // The corner function is passed in because the text grid and the silhouette row place their
    // cells differently, while clips are set by their centre.
    for (size_t i = 0; i < cells.size(); ++i)
    {
        CClip& clip = cells[i].fire;
        clip.Load(id);
        const FloatVector at = corner(i);
        clip.SetPosition({at.x + cellSize.x * 0.5f, at.y + cellSize.y * 0.5f});
    }
    // All cells load the same clip, so the first one's length holds for the row.
    return cells.empty() ? 0 : GetClipLength(cells[0].fire);
}

void RestartFire(CClip& clip)
{
    // Plays the clip that BuildFireClips has already loaded and placed, so a replacement needs no
    // loading during the round.
    clip.Play(0);
    const auto& objects = clip.Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->Resume();
}

// Counts each running fade down and calls clear once, in the step that reaches 0; idle cells are
// skipped, so their fire clips stand still.
template <class Cells, class Clear> void StepFades(Cells& cells, int32_t elapsedMs, Clear clear)
{
    const int32_t elapsed = std::max(elapsedMs, 0);
    for (size_t i = 0; i < cells.size(); ++i)
    {
        auto& cell = cells[i];
        if (cell.fade <= 0)
            continue;
        // Subtracting at most what is left makes the counter hit 0 exactly: 40 ms left and a step
        // of 100 ms gives 0, not -60, and the test below relies on it.
        cell.fade -= std::min(cell.fade, elapsed);
        if (cell.fade == 0)
            clear(cell);
        cell.fire.Update();
    }
}

void DrawCellText(ob::graphics::CRenderer& renderer, ob::graphics::CFont* font, size_t cell,
                  const ob::WString& text, const Color& colour, int32_t alpha)
{
    // One text renderer serves all names and titles, so text has to be drawn from a single thread.
    static ob::graphics::CTextRender render;
    const FloatVector at = HogHudTextCell(cell);
    const int32_t box[4] = {static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), kTextBoxWidth,
                            kTextBoxHeight};
    Color c = colour;
    // The given colour supplies only red, green and blue; its own alpha is replaced.
    c.a = static_cast<int16_t>(std::clamp(alpha, 0, 255));
    const Color none{0, 0, 0, 0};
    render.DrawText(renderer, font, text.c_str(), box, kTextFlags, c, none, c, none, -1, -1);
}

} // namespace

int32_t GetSilhouetteFireDuration()
{
    return g_SilhouetteFireDuration;
}

void SetSilhouetteFireDuration(int32_t ms)
{
    g_SilhouetteFireDuration = ms;
}

// Fills rows of three from left to right. Index 4 is column 1, row 1: x = 60 + 459.33 + 20 =
// 539.33 and y = 46 + 70 = 116. There is no upper bound, so index 6 opens a third row at y = 186.
FloatVector HogHudTextCell(size_t index)
{
    return {kTextOriginX + static_cast<float>(index % 3) * (kTextCellWidth + kGapX),
            kTextOriginY + static_cast<float>(index / 3) * (kTextCellHeight + kGapY)};
}

std::unique_ptr<IHogHud> CreateHogHud(int32_t kind, CHogView* view)
{
    switch (kind)
    {
    case kHogHudNames:
        return std::make_unique<CHogHudNames>(view);
    case kHogHudShapes:
        return std::make_unique<CHogHudShapes>(view);
    case kHogHudPairs:
        return std::make_unique<CHogHudPairs>(view);
    default:
        // An unknown kind gives no HUD, so the result needs a null test before use.
        return nullptr;
    }
}

// ---- names ----

CHogHudNames::CHogHudNames(CHogView* view) : CHogHudNames(view, ob::gui::FindGuiFont(kSubtitleFont)) {}

// Takes the font from the caller instead of looking it up. A null font is accepted: the cells
// still work and Draw shows nothing.
CHogHudNames::CHogHudNames(CHogView* view, std::shared_ptr<ob::graphics::CFont> font)
    : m_Font(std::move(font)), m_View(view)
{
}

ob::WString CHogHudNames::NameOf(const qe::CSceneObject* object)
{
    if (object == nullptr || object->GetRecord().IsNull())
        return {};
    const char* label = object->GetRecord().Label();
    // A label such as "123_lamp" gives string 123. One without leading digits gives 0, which
    // StringById turns into the empty text.
    const long id = std::strtol(label, nullptr, 10); // leading digits; anything else reads 0
    return StringById(static_cast<int32_t>(id));
}

void CHogHudNames::SetObjects(qe::CSceneObject* const* first, qe::CSceneObject* const* last)
{
    // Builds a new row, so a fade still running in the old one is dropped. The object pointers are
    // stored, not owned, and have to stay valid while their cells show them.
    m_Cells = std::vector<HogHudCell<qe::CSceneObject*>>(static_cast<size_t>(last - first));
    for (size_t i = 0; i < m_Cells.size(); ++i)
    {
        m_Cells[i].current = first[i];
        m_Cells[i].currentText = NameOf(first[i]);
    }
    // Every replacement fades for the length of the fire clip, so the old name is gone when the
    // fire ends.
    m_FadeTime =
        std::max(BuildFireClips(m_Cells, kWordFire, {kTextCellWidth, kTextCellHeight}, HogHudTextCell), 0);
}

void CHogHudNames::ReplaceObject(qe::CSceneObject* found, qe::CSceneObject* replacement)
{
    auto it = std::find_if(m_Cells.begin(), m_Cells.end(), [&](const auto& c) { return c.current == found; });
    // The test for null matters because an emptied cell has a null current object: without it, a
    // call with null would match such a cell and fill it.
    if (found == nullptr || it == m_Cells.end())
        return;
    // The old entry is saved before the new one overwrites it, as Draw needs the old name and
    // object for the fade. A null replacement leaves an empty cell that keeps its place in the
    // grid.
    it->previous = found;
    it->previousText = std::move(it->currentText);
    it->current = replacement;
    it->currentText = NameOf(replacement);
    RestartFire(it->fire);
    it->fade = m_FadeTime;
}

// At the end of a fade the previous object is forgotten, so the HUD holds no pointer to a found
// object longer than it draws it.
void CHogHudNames::Update(int32_t elapsedMs)
{
    StepFades(m_Cells, elapsedMs,
              [](HogHudCell<qe::CSceneObject*>& cell)
              {
                  cell.previous = nullptr;
                  cell.previousText.clear();
              });
}

void CHogHudNames::Draw(ob::graphics::CRenderer& renderer)
{
    if (!m_Font)
        return;
    for (size_t i = 0; i < m_Cells.size(); ++i)
    {
        HogHudCell<qe::CSceneObject*>& cell = m_Cells[i];
        // The replacement stays unseen during the fade: only the old name and the fire over it are
        // drawn, and the new name appears when the counter is at 0.
        if (cell.fade <= 0)
        {
            if (cell.current != nullptr)
                DrawName(renderer, i, cell.current, cell.currentText, 255);
            continue;
        }
        if (cell.previous != nullptr)
            DrawName(renderer, i, cell.previous, cell.previousText, FadeStrength(cell.fade, m_FadeTime));
        cell.fire.Draw(renderer);
    }
}

void CHogHudNames::DrawName(ob::graphics::CRenderer& renderer, size_t cell, const qe::CSceneObject* object,
                            const ob::WString& text, int32_t strength)
{
    // Without a view the object counts as fully visible. The cast only fits the view's signature,
    // which takes a non-const object.
    const float visible =
        m_View != nullptr ? m_View->GetVisibleFraction(const_cast<qe::CSceneObject*>(object)) : 1.0f;
    DrawCellText(renderer, m_Font.get(), cell, text, Unavailable(object) ? kHudNameRed : kHudNameBrown,
                 Alpha(visible, strength));
}

// ---- pairs ----

CHogHudPairs::CHogHudPairs(CHogView* view) : CHogHudPairs(view, ob::gui::FindGuiFont(kSubtitleFont)) {}

CHogHudPairs::CHogHudPairs(CHogView* view, std::shared_ptr<ob::graphics::CFont> font)
    : m_Font(std::move(font)), m_View(view)
{
}

// Title text, " x " and the number of objects, so a pair ends in " x 2". The digits are appended
// one by one because std::to_string yields narrow characters and the text is wide.
ob::WString CHogHudPairs::TitleOf(const HogPairsTask& task)
{
    ob::WString text = StringById(task.titleId);
    text += ob::WString(u" x ");
    for (char c : std::to_string(task.objects.size()))
        text.push_back(static_cast<ob::WChar>(c));
    return text;
}

void CHogHudPairs::SetTitles(const HogPairsTask* first, const HogPairsTask* last)
{
    m_Cells = std::vector<HogHudCell<HogPairsTask>>(static_cast<size_t>(last - first));
    for (size_t i = 0; i < m_Cells.size(); ++i)
    {
        // The cell stores the task itself and not a pointer to it, so the caller's array may go
        // after the call.
        m_Cells[i].current = first[i];
        m_Cells[i].currentText = TitleOf(first[i]);
    }
    m_FadeTime =
        std::max(BuildFireClips(m_Cells, kWordFire, {kTextCellWidth, kTextCellHeight}, HogHudTextCell), 0);
}

void CHogHudPairs::ReplaceTitle(const HogPairsTask& found, const HogPairsTask* replacement)
{
    // Tasks are matched by title id, and the first cell with that id is taken, so titles shown
    // together need different ids.
    auto it = std::find_if(m_Cells.begin(), m_Cells.end(),
                           [&](const auto& c) { return c.current.titleId == found.titleId; });
    if (it == m_Cells.end())
        return;
    it->previous = std::move(it->current);
    it->previousText = std::move(it->currentText);
    // Without a replacement the cell gets an empty task, which Draw recognises by title id 0 and
    // no objects.
    it->current = replacement != nullptr ? *replacement : HogPairsTask{};
    it->currentText = replacement != nullptr ? TitleOf(*replacement) : ob::WString();
    RestartFire(it->fire);
    it->fade = m_FadeTime;
}

void CHogHudPairs::Update(int32_t elapsedMs)
{
    StepFades(m_Cells, elapsedMs,
              [](HogHudCell<HogPairsTask>& cell)
              {
                  // Brings the previous task back to the empty form that Draw tests for, title id
                  // 0 and no objects.
                  cell.previous.titleId = 0;
                  cell.previous.objects.clear();
                  cell.previousText.clear();
              });
}

qe::CSceneObject* CHogHudPairs::Find(const ob::ShortString& name) const
{
    qe::CScene* scene = m_View != nullptr ? m_View->GetScene() : nullptr;
    return scene != nullptr ? scene->FindObject(name) : nullptr;
}

// Decides how strongly a pair's title shows. With the objects visible by 0.2 and 0.9, the title
// uses 0.9 while neither is selected; once the second is selected it uses 0.2, since the first is
// the one still to be found.
float CHogHudPairs::VisibilityOf(const HogPairsTask& task) const
{
    // The pair rule fits exactly two objects; a task of any other size is shown as fully visible.
    if (task.objects.size() != 2 || m_View == nullptr)
        return 1.0f;
    qe::CSceneObject* a = Find(task.objects[0]);
    qe::CSceneObject* b = Find(task.objects[1]);
    // An object missing from the scene counts as hidden, so it dims the title instead of stopping
    // the drawing.
    auto fraction = [&](qe::CSceneObject* o) { return o != nullptr ? m_View->GetVisibleFraction(o) : 0.0f; };
    const bool aSelected = m_Mechanics != nullptr && a != nullptr && m_Mechanics->IsSelected(a);
    const bool bSelected = m_Mechanics != nullptr && b != nullptr && m_Mechanics->IsSelected(b);
    if (aSelected)
        return fraction(b);
    if (bSelected)
        return fraction(a);
    return std::max(fraction(a), fraction(b));
}

void CHogHudPairs::Draw(ob::graphics::CRenderer& renderer)
{
    if (!m_Font || m_Cells.empty())
        return;
    for (size_t i = 0; i < m_Cells.size(); ++i)
    {
        HogHudCell<HogPairsTask>& cell = m_Cells[i];
        if (cell.fade <= 0)
        {
            if (cell.current.titleId != 0 || !cell.current.objects.empty())
                DrawTitle(renderer, i, cell.current, cell.currentText, 255);
            continue;
        }
        if (cell.previous.titleId != 0 || !cell.previous.objects.empty())
            DrawTitle(renderer, i, cell.previous, cell.previousText, FadeStrength(cell.fade, m_FadeTime));
        cell.fire.Draw(renderer);
    }
}

void CHogHudPairs::DrawTitle(ob::graphics::CRenderer& renderer, size_t cell, const HogPairsTask& task,
                             const ob::WString& text, int32_t strength)
{
    // The tests against 0 keep "nothing selected" and "nothing hinted" from matching a task
    // without a title id.
    const bool selected = (m_SelectedTitle != 0 && m_SelectedTitle == task.titleId) ||
                          (m_HintedPair != 0 && m_HintedPair == task.titleId);
    bool available = true;
    // One unavailable object is enough to mark the whole pair.
    for (const ob::ShortString& name : task.objects)
        if (Unavailable(Find(name)))
            available = false;
    // Selection and availability give four colours: green or blue for a selected or hinted title,
    // brown or red for the others, the first of each when all its objects are available.
    const Color& colour = selected ? (available ? kHudSelectedGreen : kHudSelectedBlue)
                                   : (available ? kHudNameBrown : kHudNameRed);
    DrawCellText(renderer, m_Font.get(), cell, text, colour, Alpha(VisibilityOf(task), strength));
}

// ---- shapes ----

CHogHudShapes::CHogHudShapes(CHogView* view) : m_View(view) {}

CHogHudShapes::~CHogHudShapes() = default;

// Null when no silhouette could be made for the object; DrawFitted then draws nothing.
ob::graphics::CTexture* CHogHudShapes::ImageOf(const qe::CSceneObject* object) const
{
    auto it = m_Images.find(object);
    return it != m_Images.end() ? it->second.get() : nullptr;
}

void CHogHudShapes::AddImage(qe::CSceneObject* object)
{
    // An image is built once per object and reused. A failed attempt is not recorded, so a later
    // call for the same object tries again.
    if (object == nullptr || m_Images.count(object) != 0)
        return;
    if (std::shared_ptr<ob::graphics::CTexture> image = MakeSilhouetteImage(GetHogObjectImage(object, false)))
        m_Images[object] = std::move(image);
}

// Centres the row in the area, using the number of cells rather than of filled ones: an emptied
// slot keeps its place and the others do not shift during a round.
FloatVector CHogHudShapes::GetSlotPosition(size_t slot) const
{
    const float n = static_cast<float>(m_Cells.size());
    const float row = n * kCellSize + (n - 1.0f) * kGapX;
    return {kShapesOriginX + (kAreaWidth - row) * 0.5f + static_cast<float>(slot) * (kCellSize + kGapX),
            kShapesOriginY};
}

void CHogHudShapes::SetObjects(qe::CSceneObject* const* first, qe::CSceneObject* const* last)
{
    const size_t count = static_cast<size_t>(last - first);
    for (size_t i = 0; i < count; ++i)
        AddImage(first[i]);
    // The cells must have their final number before the fire clips are placed, because
    // GetSlotPosition reads it to centre the row.
    m_Cells = std::vector<HogHudCell<qe::CSceneObject*>>(count);
    for (size_t i = 0; i < count; ++i)
        m_Cells[i].current = first[i];
    m_FadeTime = std::max(BuildFireClips(m_Cells, kSilhouetteFire, {kCellSize, kCellSize},
                                         [this](size_t i) { return GetSlotPosition(i); }),
                          0);
    // Publishes the length of the loaded clip for StopSlotFlash and for readers outside; a clip
    // without a length leaves the earlier value.
    if (!m_Cells.empty() && GetClipLength(m_Cells[0].fire) > 0)
        g_SilhouetteFireDuration = GetClipLength(m_Cells[0].fire);
    // Record i belongs to slot i; records already there stay.
    while (m_Flashes.size() < count)
        m_Flashes.push_back(std::make_unique<SlotFlash>());
}

// Works as in the names HUD, with the silhouettes to keep in step: the replacement's image is made
// now, while the found object's image has to stay for the fade.
void CHogHudShapes::ReplaceObject(qe::CSceneObject* found, qe::CSceneObject* replacement)
{
    auto it = std::find_if(m_Cells.begin(), m_Cells.end(), [&](const auto& c) { return c.current == found; });
    if (found == nullptr || it == m_Cells.end())
        return;
    it->current = replacement;
    RestartFire(it->fire);
    it->fade = m_FadeTime;
    it->previous = found;
    AddImage(replacement);
    // With no fade time StepFades skips the cell and would not release the old image, so it is
    // done here.
    if (m_FadeTime <= 0)
    {
        // Replaced at once: the found object's silhouette is done with.
        it->previous = nullptr;
        // The image is kept while another cell still shows the same object.
        if (std::none_of(m_Cells.begin(), m_Cells.end(), [&](const auto& c) { return c.current == found; }))
            m_Images.erase(found);
    }
}

void CHogHudShapes::Update(int32_t elapsedMs)
{
    StepFades(m_Cells, elapsedMs,
              [this](HogHudCell<qe::CSceneObject*>& cell)
              {
                  // The image goes only now, as Draw needed it during the fade. A flash on this
                  // slot holds a reference of its own and is not affected.
                  m_Images.erase(cell.previous);
                  cell.previous = nullptr;
              });
    // Flashes step in the same call, and there a flash whose object has been replaced is turned to
    // its fade-out.
    StepFlashes(elapsedMs);
}

// Begins a white flash over a slot's silhouette. Refused for a slot out of range, an empty one, or
// one whose flash is still active, its fade-out included.
bool CHogHudShapes::StartSlotFlash(size_t slot, const ob::ShortString& frontClip,
                                   const ob::ShortString& backClip)
{
    if (slot >= m_Cells.size() || slot >= m_Flashes.size() || m_Cells[slot].current == nullptr ||
        m_Flashes[slot]->active)
        return false;
    SlotFlash& flash = *m_Flashes[slot];
    flash.object = m_Cells[slot].current;
    auto image = m_Images.find(flash.object);
    // Sharing ownership of the image lets the flash go on drawing the silhouette after a
    // replacement has removed it from the map.
    flash.image = image != m_Images.end() ? image->second : nullptr;
    const FloatVector corner = GetSlotPosition(slot);
    const FloatVector centre{corner.x + kCellSize * 0.5f, corner.y + kCellSize * 0.5f};
    flash.front.Load(frontClip);
    flash.front.ResumeAll();
    flash.front.SetPosition(centre);
    flash.front.SetScale({kFlashFrontScale * kCellSize, kFlashFrontScale * kCellSize});
    // The rise lasts as long as the front clip but at least 1000 ms, so a short clip or one
    // without a length still gives a gradual flash.
    flash.duration = std::max(GetClipLength(flash.front), kMinFlashDuration);
    flash.back.Load(backClip);
    flash.back.ResumeAll();
    flash.back.SetPosition(centre);
    flash.back.SetScale({kFlashBackScale * kCellSize, kFlashBackScale * kCellSize});
    // State 0 brightens, state 1 holds at full strength until it is stopped, and state 2 fades
    // out.
    flash.state = 0;
    flash.elapsed = 0;
    flash.alpha = 0.0f;
    flash.active = true;
    return true;
}

bool CHogHudShapes::StopSlotFlash(size_t slot)
{
    // A flash already fading out is refused, so repeated stops do not restart its fade.
    if (slot >= m_Flashes.size() || !m_Flashes[slot]->active || m_Flashes[slot]->state == 2)
        return false;
    SlotFlash& flash = *m_Flashes[slot];
    // The fade-out takes the length of the silhouette fire, so the flash of a found object
    // disappears along with its fire.
    flash.duration = g_SilhouetteFireDuration;
    flash.state = 2;
    flash.elapsed = 0;
    return true;
}

// The indices returned pass StartSlotFlash's range and empty-slot tests, as long as the row does
// not change in between.
std::vector<size_t> CHogHudShapes::GetFilledSlots() const
{
    std::vector<size_t> out;
    for (size_t i = 0; i < m_Cells.size(); ++i)
        if (m_Cells[i].current != nullptr)
            out.push_back(i);
    return out;
}

void CHogHudShapes::StepFlashes(int32_t elapsedMs)
{
    // There may be more flash records than cells, since records of an earlier, longer row are
    // kept; only slots that exist can be compared.
    const size_t n = std::min(m_Cells.size(), m_Flashes.size());
    for (size_t i = 0; i < n; ++i)
    {
        const SlotFlash& flash = *m_Flashes[i];
        // The object remembered at the start is compared with the slot's present one, so a flash
        // ends by itself when its object is found.
        if (flash.active && flash.state != 2 && flash.object != m_Cells[i].current)
            StopSlotFlash(i);
    }
    for (auto& record : m_Flashes)
    {
        SlotFlash& flash = *record;
        if (!flash.active)
            continue;
        // Holding the time at the duration keeps the alpha within 0 to 255 and makes the end tests
        // below reliable.
        flash.elapsed = std::min(flash.elapsed + std::max(elapsedMs, 0), flash.duration);
        if (flash.state == 0)
        {
            // Rises in whole steps: 500 of 1000 ms gives 500 * 255 / 1000 = 127.
            flash.alpha =
                flash.duration > 0 ? static_cast<float>(flash.elapsed * 255 / flash.duration) : 255.0f;
            if (flash.elapsed >= flash.duration)
            {
                // From here the alpha stays at 255 and only the back clip goes on; the front clip
                // is emptied, and Draw leaves it out in this state.
                flash.state = 1;
                flash.front.ClearAll();
            }
        }
        else if (flash.state == 2)
        {
            // At least 1, because the value can be set from outside and is used as a divisor.
            const int32_t fire = std::max(g_SilhouetteFireDuration, 1);
            // Falls from 255: with a fire of 1100 ms, 550 ms gives 255 - 127 = 128.
            flash.alpha = static_cast<float>(std::max(0, 255 - flash.elapsed * 255 / fire));
            // Releasing the record lets StartSlotFlash use the slot again.
            if (flash.elapsed >= flash.duration)
                flash.active = false;
        }
        flash.front.Update();
        flash.back.Update();
    }
}

void CHogHudShapes::DrawFitted(ob::graphics::CRenderer& renderer, size_t slot, ob::graphics::CTexture* image,
                               const Color& color)
{
    if (image == nullptr)
        return;
    const float w = static_cast<float>(image->GetWidth());
    const float h = static_cast<float>(image->GetHeight());
    // An image without a width or height is skipped, as the ratios below would divide by zero.
    if (!(w > 0.0f) || !(h > 0.0f))
        return;
    // The longer side fills the cell and the other keeps the proportions: an image of 200 by 100
    // takes the full cell width and half its height, and is centred below.
    const FloatVector size =
        w > h ? FloatVector{kCellSize, h / w * kCellSize} : FloatVector{w / h * kCellSize, kCellSize};
    const FloatVector corner = GetSlotPosition(slot);
    const ob::graphics::FloatRect rect{corner.x + (kCellSize - size.x) * 0.5f,
                                       corner.y + (kCellSize - size.y) * 0.5f, size.x, size.y};
    renderer.DrawImageFrame(image, rect, 0, color);
}

void CHogHudShapes::DrawSilhouette(ob::graphics::CRenderer& renderer, size_t slot,
                                   const qe::CSceneObject* object, int32_t strength)
{
    const float visible =
        m_View != nullptr ? m_View->GetVisibleFraction(const_cast<qe::CSceneObject*>(object)) : 1.0f;
    Color color = Unavailable(object) ? kHudNameRed : kHudNameBrown;
    color.a = static_cast<int16_t>(std::clamp(Alpha(visible, strength), 0, 255));
    DrawFitted(renderer, slot, ImageOf(object), color);
}

// Layers each slot from back to front: the flash's back clip, the silhouette, the fire while a
// fade runs, the white copy of the silhouette, and the front clip.
void CHogHudShapes::Draw(ob::graphics::CRenderer& renderer)
{
    if (m_Cells.empty())
        return;
    for (size_t i = 0; i < m_Cells.size(); ++i)
    {
        HogHudCell<qe::CSceneObject*>& cell = m_Cells[i];
        SlotFlash* flash = i < m_Flashes.size() ? m_Flashes[i].get() : nullptr;
        const bool active = flash != nullptr && flash->active;
        const int32_t c = cell.fade;
        int32_t d = 255;
        // The silhouette gives way as the white copy gains: a flash alpha of 200 leaves it 55.
        // When a found object's flash fades out during the fire, the silhouette is left at 0, so
        // the object disappears through the flash alone instead of showing up again beneath it.
        if (active)
            d = flash->state == 2 && c > 0 ? 0 : 255 - static_cast<int32_t>(flash->alpha);
        else if (c != 0)
            d = FadeStrength(c, m_FadeTime);
        if (active)
        {
            flash->back.m_Color = {255, 255, 255, static_cast<int16_t>(flash->alpha)};
            flash->back.Draw(renderer);
        }
        // With no fade running the current object is drawn; during one the previous object is
        // drawn and the fire goes over it.
        if (c < 1)
        {
            if (cell.current != nullptr)
                DrawSilhouette(renderer, i, cell.current, d);
        }
        else
        {
            if (cell.previous != nullptr)
                DrawSilhouette(renderer, i, cell.previous, d);
            cell.fire.Draw(renderer);
        }
        if (active)
        {
            Color white = kHudFlashWhite;
            white.a = static_cast<int16_t>(flash->alpha);
            // Uses the image kept by the flash, so after a replacement the white shape is still
            // that of the found object and not of the new one.
            DrawFitted(renderer, i, flash->image.get(), white);
            if (flash->state != 1)
                flash->front.Draw(renderer);
        }
    }
}

} // namespace game
