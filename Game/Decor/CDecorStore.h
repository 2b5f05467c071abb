#pragma once
// game::CDecorStore: the catalogue of decorations ("properties/decors.xml") and one game::CDecorItem
// per decor. A record is bound to the scene objects that show it at each of its places (type
// "Decoration", game::CDecorPlace) and to its saved state, and carries the decor's life: acquired
// (listed in the panel while it has no place), selected (its places preview), installing (an icon
// flies to the place), installed, removing (a dropped item flies back to the panel).
//
// The map window owns one store for as long as it exists. The panel registers itself with SetPanel
// and unregisters before it goes. Main thread only; callbacks handed to the drop manager and the
// flights hold the store's alive token weakly.

#include "engine/ObString.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CWidget.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qe
{
class CScene;
}

namespace game
{

class CDecorPlace;
class CDecorState;
class CDecorsCollectionState;
class CDecorStore;
class CMapState;

inline constexpr char kDecorsConfigPath[] = "properties/decors.xml";
inline constexpr char kDecorPrefix[] = "decor_";

// Set while a removed decor's dropped item is on its way back to the panel.
extern bool g_decorDropPending;

// True when the item id begins with "decor_".
bool IsDecorItem(std::string_view itemId);

// What the store asks of the decor panel.
class IDecorPanel
{
public:
    virtual ~IDecorPanel() = default;
    // The child "icon" of the decor's panel item; null without an item or an icon.
    virtual ob::gui::WidgetPtr FindItemIcon(const ob::ShortString& decorId) = 0;
    // The panel's selection (it makes the store select the same id); empty selects none.
    virtual void Select(const ob::ShortString& decorId) = 0;
    virtual void Refresh() = 0;
    // Opens the panel as its "up_button" does.
    virtual void Open() = 0;
    // Fits the panel to its window; the window calls it once after adding the panel.
    virtual void Relayout() = 0;
    // Where collected decor items fly: "slot_for_drop" while open, else "button_for_drop".
    virtual ob::gui::WidgetPtr GetDropSlot() = 0;
};

class CDecorItem
{
public:
    enum Transfer : int
    {
        kIdle = 0,
        kInstalling = 1,
        kRemoving = 2,
    };

    CDecorItem(CDecorStore& store, const ob::core::CSettingsGroup& element, CDecorsCollectionState& states);
    CDecorItem(const CDecorItem&) = delete;
    CDecorItem& operator=(const CDecorItem&) = delete;
    ~CDecorItem();

    void BindPlaces();
    // Installs the decor at the place id (a key of its places); any other id clears the place.
    void SetPlace(const ob::ShortString& placeId);
    void ShowPreviews();
    void HidePreviews(bool restoreOthers);
    void OnPlaceButton(CDecorPlace& place, bool cancel);
    void InstallAt(CDecorPlace& place);
    void Remove();
    void RemoveDecorAtPlace(const ob::ShortString& placeId);
    void OnPlaceTapped();
    void OnCollected();
    bool IsPlaceAvailable(const CDecorPlace& place) const;

    CDecorStore& GetStore() const { return m_Store; }
    const ob::ShortString& GetId() const { return m_Id; }
    int32_t GetTitle() const { return m_Title; }
    int32_t GetDescription() const { return m_Descr; }
    const ob::ShortString& GetImage() const { return m_Image; }
    const ob::ShortString& GetBigImage() const { return m_BigImage; }
    const ob::ShortString& GetQuestIcon() const { return m_QuestIcon; }
    const ob::ShortString& GetPreview() const { return m_Preview; }
    const ob::ShortString& GetDefaultPlace() const { return m_DefaultPlace; }
    const std::map<ob::ShortString, CDecorPlace*>& GetPlaces() const { return m_Places; }
    CDecorPlace* GetCurrentPlace() const { return m_CurrentPlace; }
    int GetTransfer() const { return m_Transfer; }
    CDecorState& GetState() const { return *m_State; }
    bool IsAcquired() const;
    const ob::ShortString& GetPlaceId() const;

private:
    void OnRemoved();

    CDecorStore& m_Store;
    CDecorState* m_State = nullptr; // an element of the map state's decors
    ob::ShortString m_Id;
    int32_t m_Title = 0;
    int32_t m_Descr = 0;
    ob::ShortString m_Image;
    ob::ShortString m_BigImage;
    ob::ShortString m_QuestIcon;
    ob::ShortString m_Preview;
    ob::ShortString m_DefaultPlace;
    std::map<ob::ShortString, CDecorPlace*> m_Places; // owned by the scene
    CDecorPlace* m_CurrentPlace = nullptr;
    int m_Transfer = kIdle;
};

class CDecorStore
{
public:
    // Reads "properties/decors.xml" (or `document` when given: a document whose first element is
    // "decorstore") and binds each record to the objects of `scene` and the decors of `state`.
    CDecorStore(qe::CScene* scene, CMapState& state, const ob::core::CSettingsGroup* document = nullptr);
    CDecorStore(const CDecorStore&) = delete;
    CDecorStore& operator=(const CDecorStore&) = delete;
    ~CDecorStore();

    CDecorItem* FindDecor(std::string_view id) const;
    // The decor installed at the place id, not counting one on its way back to the panel.
    CDecorItem* FindDecorAtPlace(const ob::ShortString& placeId) const;
    bool IsPlaceAvailable(const ob::ShortString& placeId) const;
    void Select(const ob::ShortString& id);
    void SetDecorMode(bool on);

    void SetPanel(IDecorPanel* panel) { m_Panel = panel; }
    IDecorPanel* GetPanel() const { return m_Panel; }
    qe::CScene* GetScene() const { return m_Scene; }
    const ob::ShortString& GetSelected() const { return m_Selected; }
    const std::vector<std::unique_ptr<CDecorItem>>& GetDecors() const { return m_Decors; }
    const std::map<ob::ShortString, ob::ShortString>& GetConditions() const { return m_Conditions; }
    std::weak_ptr<char> GetAliveToken() const { return m_Alive; }

private:
    void Load(const ob::core::CSettingsGroup& root, CMapState& state);

    qe::CScene* m_Scene = nullptr;
    std::vector<std::unique_ptr<CDecorItem>> m_Decors;
    ob::ShortString m_Selected;
    std::map<ob::ShortString, ob::ShortString> m_Conditions;
    IDecorPanel* m_Panel = nullptr; // not owned; unregisters itself
    std::shared_ptr<char> m_Alive = std::make_shared<char>();
};

// The information window of the decor (title, image, description) over the map window; false when
// the decor is unknown or there is no map window.
bool ShowDecorInfoWindow(const CDecorStore& store, std::string_view decorId);

} // namespace game
