#pragma once
// game::CServicesList: the column of service buttons at the side of a map screen, over the scrolled
// list "services_list" of its owner's layout with the arrows "services_list_arrow_up" and
// "services_list_arrow_down". It keeps three kinds of button itself (the download widget, the event
// button and the sale buttons); map objects (map boosters, the chest, cross-promotion quests) add
// and remove theirs by key. Buttons sort by layer, larger first: 7 sale, 5 cross-promotion quest,
// 4 chest, 3 event, 2 map booster, 1 download.
//
// game::CSaleButtonWidget: the button of one running in-app sale: the sale's button image and its
// time left; pressed, it opens the sale's window; it leaves the list when the sale ends.
//
// game::CMapServicesList is the map window's list behind IMapServicesList: made when the window
// fills it, gone when the window clears it. Buttons added before that wait and join the new list.
//
// Main thread only.

#include "Game/Services/MapServicesList.h"
#include "Game/Windows/Common/CSignal.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CWindow.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ob::gui
{
class CLabelWidget;
class CProgressBarWidget;
} // namespace ob::gui

namespace game
{

class CMapBoosterManager;
class CSale;
class CScrolledList;
class CServicesList;

inline constexpr int kSaleButtonLayer = 7;
inline constexpr int kCrossQuestButtonLayer = 5;
inline constexpr int kEventButtonLayer = 3;
inline constexpr int kMapBoosterButtonLayer = 2;
inline constexpr int kDownloadWidgetLayer = 1;

// An owner of keyed buttons that decides itself which it shows (the cross-promotion quests): asked
// when a list is built and whenever it signals a change.
class IServiceButtonSource
{
public:
    virtual ~IServiceButtonSource() = default;
    virtual void UpdateServiceButtons(CServicesList& list) = 0;
    virtual CSignal<>& ServiceButtonsChanged() = 0;
};

class CSaleButtonWidget : public ob::gui::CButtonWidget
{
public:
    static constexpr const char* kTemplate = "sale_info_button";

    CSaleButtonWidget(CServicesList& list, std::shared_ptr<CSale> sale);
    ~CSaleButtonWidget() override;

    // The element's "button_template" with the sale's image and the states "nopd", and the label
    // template "font_number_timer", then the button; then its "time_label".
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
    void Update() override;

    void OpenSaleWindow(ob::gui::CWindow& window);
    const std::shared_ptr<CSale>& GetSale() const { return m_Sale; }

private:
    std::shared_ptr<CSale> m_Sale;
    ob::gui::CLabelWidget* m_TimeLabel = nullptr; // a child of this button
    CServicesList* m_List;
};

class CServicesList
{
public:
    // Makes the button of a key object from its template name (a kind of button that needs more
    // than its template registers a maker); without one, a plain widget reads the template.
    using ButtonMaker = std::function<ob::gui::WidgetPtr(const void* key)>;
    static void RegisterButtonMaker(const std::string& name, ButtonMaker maker);
    // The source is looked up (and may be made) when a list is built; null answers are skipped.
    using SourceGetter = std::function<IServiceButtonSource*()>;
    static void RegisterButtonSource(SourceGetter getter);
    // Makes the running event's button for its id (the events register theirs); without one, a plain
    // widget reads the template "event_info_button".
    using EventButtonMaker = std::function<ob::gui::WidgetPtr(const std::string& eventId)>;
    static void RegisterEventButtonMaker(EventButtonMaker maker);

    explicit CServicesList(ob::gui::CWindow& owner);
    ~CServicesList();
    CServicesList(const CServicesList&) = delete;
    CServicesList& operator=(const CServicesList&) = delete;

    // The caller has set the widget's layer. A key of null is not mapped.
    void AddButton(const ob::gui::WidgetPtr& button, const void* key);
    void RemoveButton(ob::gui::CBaseWidget* button);
    // The key object's button from its template name at a layer; a key already shown keeps its button.
    void AddKeyedButton(const void* key, const std::string& name, int layer);
    void RemoveKeyedButton(const void* key);
    bool HasKey(const void* key) const { return m_Keys.count(key) != 0; }
    ob::gui::CBaseWidget* FindByKey(const void* key) const;
    // Screen position of the key's button; without one, of the list itself.
    std::optional<ob::misc::FloatVector> GetButtonPosition(const void* key) const;
    // The key's button shows its child "arrow" and plays that arrow's clips from the start.
    void ShowButtonArrow(const void* key);

    void AddSaleButton(const std::shared_ptr<CSale>& sale);
    // A button for every owned map booster of the funds holder's manager; none for the others.
    void UpdateMapBoosterButtons();
    void UpdateDownloadWidget();
    void ShowDownloadProgress();
    void SetEventButton(bool show, const std::string& eventName);
    void ScrollToNextPage();
    void ScrollToPreviousPage();
    void UpdateArrows();
    // A point in the owner's coordinates.
    bool IsPointOver(const ob::misc::IntVector& point) const;
    // The owner's "pressed" events of the list: the arrows, a sale button, the download button.
    bool OnEvent(const char* name, ob::gui::CBaseWidget* sender);

    CScrolledList* GetList() const { return m_List; }
    ob::gui::CBaseWidget* GetArrowUp() const { return m_ArrowUp; }
    ob::gui::CBaseWidget* GetArrowDown() const { return m_ArrowDown; }
    ob::gui::CBaseWidget* GetDownloadWidget() const { return m_DownloadWidget.get(); }
    ob::gui::CBaseWidget* GetEventButton() const { return m_EventButton.get(); }
    size_t KeyCount() const { return m_Keys.size(); }

private:
    void Arrange();

    ob::gui::CWindow& m_Owner;
    CScrolledList* m_List = nullptr; // in the owner's tree
    ob::gui::CBaseWidget* m_ArrowUp = nullptr;
    ob::gui::CBaseWidget* m_ArrowDown = nullptr;
    ob::gui::WidgetPtr m_DownloadWidget;
    ob::gui::CProgressBarWidget* m_DownloadProgress = nullptr;
    ob::gui::WidgetPtr m_EventButton;
    std::map<const void*, ob::gui::CBaseWidget*> m_Keys;
    std::vector<IServiceButtonSource*> m_Sources;
    CMapBoosterManager* m_Boosters = nullptr; // the funds holder's, while it has it
};

class CMapServicesList final : public IMapServicesList
{
public:
    void Fill(ob::gui::CWindow& window) override;
    void Update() override;
    void AddServiceButton(const void* key, const std::string& buttonName, int order) override;
    void RemoveServiceButton(const void* key) override;
    void Clear() override;
    bool IsPointOver(const ob::misc::IntVector& point) override;
    bool OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    std::optional<ob::misc::FloatVector> GetButtonPosition(const void* key) override;
    void ShowButtonArrow(const void* key) override;

    CServicesList* GetList() const { return m_List.get(); }

private:
    struct Waiting
    {
        const void* key;
        std::string name;
        int layer;
    };
    std::unique_ptr<CServicesList> m_List;
    std::vector<Waiting> m_Waiting;
};

} // namespace game
