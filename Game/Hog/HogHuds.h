#pragma once
// The HUDs of a hidden-object round: the strip under the scene that shows what is still to be
// found, as names (game::CHogHudNames), silhouettes (game::CHogHudShapes) or pair titles
// (game::CHogHudPairs). The round's mechanics set the entries and report finds; a found entry fades
// out under a fire clip, then its cell shows the replacement or stays empty. Texts and silhouettes
// are made when entries are set or replaced, so drawing allocates nothing. Main thread only.

#include "engine/ObString.h"
#include "engine/WChar.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Vectors.h"
#include "engine/misc/anim/CClip.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ob::graphics
{
class CFont;
class CRenderer;
class CTexture;
} // namespace ob::graphics
namespace qe
{
class CSceneObject;
}

namespace game
{

class CHogView;

// HUD kinds, one per search mode that has a HUD.
enum HogHudKind : int32_t
{
    kHogHudNames = 0,
    kHogHudShapes = 1,
    kHogHudPairs = 2,
};

inline const ob::misc::Color kHudNameBrown{54, 24, 6, 255};
inline const ob::misc::Color kHudNameRed{182, 2, 2, 255};
inline const ob::misc::Color kHudSelectedGreen{0, 100, 60, 255};
inline const ob::misc::Color kHudSelectedBlue{0, 75, 130, 255};
inline const ob::misc::Color kHudFlashWhite{255, 255, 255, 255};

// The length of the silhouettes' fire clip, shared with the sphere hint's view; 1100 ms until a
// shapes HUD measures a clip longer than 0.
int32_t GetSilhouetteFireDuration();
void SetSilhouetteFireDuration(int32_t ms);

class IHogHud
{
public:
    virtual ~IHogHud() = default;
    virtual void Update(int32_t elapsedMs) = 0;
    virtual void Draw(ob::graphics::CRenderer& renderer) = 0;
    // A true answer would keep the input from the mechanics; no HUD takes any.
    virtual bool OnTap(const ob::misc::IntVector& /*point*/) { return false; }
    virtual bool OnMouseMove(const ob::misc::IntVector& /*point*/) { return false; }
    virtual void SetScreenSize(const ob::misc::FloatVector& /*size*/, float /*scale*/) {}
};

class IHogHudSceneObjects : public IHogHud
{
public:
    // Unknown found objects are ignored; a null replacement leaves the cell empty.
    virtual void ReplaceObject(qe::CSceneObject* found, qe::CSceneObject* replacement) = 0;
    virtual void SetObjects(qe::CSceneObject* const* first, qe::CSceneObject* const* last) = 0;
};

// What the pairs HUD takes of one of the pairs mechanics' tasks.
struct HogPairsTask
{
    int32_t titleId = 0; // a strings id; 0 none
    std::vector<ob::ShortString> objects;
};

// The pairs mechanics' selection: the objects tapped for the current task.
class IHogPairsSelection
{
public:
    virtual ~IHogPairsSelection() = default;
    virtual bool IsSelected(const qe::CSceneObject* object) const = 0;
};

class IHogHudPairsTitles : public IHogHud
{
public:
    // The cell showing the found task's title takes the replacement, or is emptied without one.
    virtual void ReplaceTitle(const HogPairsTask& found, const HogPairsTask* replacement) = 0;
    virtual void SetTitles(const HogPairsTask* first, const HogPairsTask* last) = 0;
    // 0 selects none.
    virtual void SetSelectedTitle(int32_t titleId) = 0;
    // Not owned.
    virtual void SetPairsMechanics(const IHogPairsSelection* mechanics) = 0;
    // The pair a running hint points out, shown as the selected one is; 0 selects none.
    virtual void SetHintedPair(int32_t /*titleId*/) {}
};

// Kinds 0 to 2; null for any other (a night-text round has no HUD).
std::unique_ptr<IHogHud> CreateHogHud(int32_t kind, CHogView* view);

// Layout of the names and pairs grids: three columns of cells 459.333 x 120, rows 70 apart.
ob::misc::FloatVector HogHudTextCell(size_t index);

// One fire clip and fade per cell; the entry type is what a cell shows.
template <class Entry> struct HogHudCell
{
    Entry current{};
    Entry previous{};
    ob::WString currentText;
    ob::WString previousText;
    int32_t fade = 0; // ms left; 0 none
    ob::misc::anim::CClip fire;
};

class CHogHudNames : public IHogHudSceneObjects
{
public:
    // The font "font_subtitle"; without it nothing is drawn.
    explicit CHogHudNames(CHogView* view);
    CHogHudNames(CHogView* view, std::shared_ptr<ob::graphics::CFont> font);

    void Update(int32_t elapsedMs) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void ReplaceObject(qe::CSceneObject* found, qe::CSceneObject* replacement) override;
    void SetObjects(qe::CSceneObject* const* first, qe::CSceneObject* const* last) override;

    // The text of an object's label read as a strings id; empty without one.
    static ob::WString NameOf(const qe::CSceneObject* object);
    int32_t FadeTime() const { return m_FadeTime; }
    size_t CellCount() const { return m_Cells.size(); }
    const HogHudCell<qe::CSceneObject*>& Cell(size_t i) const { return m_Cells[i]; }

private:
    void DrawName(ob::graphics::CRenderer& renderer, size_t cell, const qe::CSceneObject* object,
                  const ob::WString& text, int32_t strength);

    std::vector<HogHudCell<qe::CSceneObject*>> m_Cells;
    std::shared_ptr<ob::graphics::CFont> m_Font;
    int32_t m_FadeTime = 0;
    CHogView* m_View = nullptr;
};

class CHogHudPairs : public IHogHudPairsTitles
{
public:
    explicit CHogHudPairs(CHogView* view);
    CHogHudPairs(CHogView* view, std::shared_ptr<ob::graphics::CFont> font);

    void Update(int32_t elapsedMs) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void ReplaceTitle(const HogPairsTask& found, const HogPairsTask* replacement) override;
    void SetTitles(const HogPairsTask* first, const HogPairsTask* last) override;
    void SetSelectedTitle(int32_t titleId) override { m_SelectedTitle = titleId; }
    void SetPairsMechanics(const IHogPairsSelection* mechanics) override { m_Mechanics = mechanics; }
    void SetHintedPair(int32_t titleId) override { m_HintedPair = titleId; }
    int32_t GetHintedPair() const { return m_HintedPair; }

    // The title, " x " and the count of objects.
    static ob::WString TitleOf(const HogPairsTask& task);
    int32_t FadeTime() const { return m_FadeTime; }
    size_t CellCount() const { return m_Cells.size(); }
    const HogHudCell<HogPairsTask>& Cell(size_t i) const { return m_Cells[i]; }
    // The visibility share the title's alpha follows.
    float VisibilityOf(const HogPairsTask& task) const;

private:
    void DrawTitle(ob::graphics::CRenderer& renderer, size_t cell, const HogPairsTask& task,
                   const ob::WString& text, int32_t strength);
    qe::CSceneObject* Find(const ob::ShortString& name) const;

    std::vector<HogHudCell<HogPairsTask>> m_Cells;
    std::shared_ptr<ob::graphics::CFont> m_Font;
    CHogView* m_View = nullptr;
    const IHogPairsSelection* m_Mechanics = nullptr;
    int32_t m_FadeTime = 0;
    int32_t m_SelectedTitle = 0;
    int32_t m_HintedPair = 0;
};

class CHogHudShapes : public IHogHudSceneObjects
{
public:
    static constexpr float kCellSize = 150.0f;

    // The sphere hint's flash over a slot: appearing (0), shown (1), disappearing (2).
    struct SlotFlash
    {
        int32_t state = 0;
        bool active = false;
        ob::misc::anim::CClip front;
        ob::misc::anim::CClip back;
        int32_t elapsed = 0;
        int32_t duration = 0;
        qe::CSceneObject* object = nullptr;
        // The slot's silhouette, shared with the HUD's map: it outlives the found object's fade.
        std::shared_ptr<ob::graphics::CTexture> image;
        float alpha = 0.0f;
    };

    explicit CHogHudShapes(CHogView* view);
    ~CHogHudShapes() override;

    void Update(int32_t elapsedMs) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void ReplaceObject(qe::CSceneObject* found, qe::CSceneObject* replacement) override;
    void SetObjects(qe::CSceneObject* const* first, qe::CSceneObject* const* last) override;

    // False for a bad slot, an empty one or one whose flash runs.
    bool StartSlotFlash(size_t slot, const ob::ShortString& frontClip, const ob::ShortString& backClip);
    // False unless the slot's flash runs and is not disappearing already.
    bool StopSlotFlash(size_t slot);
    std::vector<size_t> GetFilledSlots() const;
    // The slot's top-left corner: the row is centred in the 1418-wide area.
    ob::misc::FloatVector GetSlotPosition(size_t slot) const;

    int32_t FadeTime() const { return m_FadeTime; }
    size_t SlotCount() const { return m_Cells.size(); }
    const HogHudCell<qe::CSceneObject*>& Cell(size_t i) const { return m_Cells[i]; }
    const SlotFlash* Flash(size_t i) const { return i < m_Flashes.size() ? m_Flashes[i].get() : nullptr; }
    ob::graphics::CTexture* ImageOf(const qe::CSceneObject* object) const;

private:
    void AddImage(qe::CSceneObject* object);
    void StepFlashes(int32_t elapsedMs);
    void DrawSilhouette(ob::graphics::CRenderer& renderer, size_t slot, const qe::CSceneObject* object,
                        int32_t strength);
    void DrawFitted(ob::graphics::CRenderer& renderer, size_t slot, ob::graphics::CTexture* image,
                    const ob::misc::Color& color);

    std::vector<HogHudCell<qe::CSceneObject*>> m_Cells;
    std::map<const qe::CSceneObject*, std::shared_ptr<ob::graphics::CTexture>> m_Images;
    int32_t m_FadeTime = 0;
    std::vector<std::unique_ptr<SlotFlash>> m_Flashes;
    CHogView* m_View = nullptr;
};

} // namespace game
