#pragma once
// ob::res::CGuiFactory: the resource factory of "Gui" assets, the GUI templates. A GUI asset names
// two XML documents, its "file" (window and widget templates under "GUI") and its "templates_file"
// (style templates under "GUITemplates"); both are read into one settings tree. The templates of
// "GUI" are indexed by their "id" ("gui_group" elements only group them, to any depth), and a
// template is found by id across every loaded asset, in byte order of the asset ids, and applied to
// a widget by handing its element to the widget's ReadTemplate.
//
// Applying a template builds widgets, which live above the resource system: the GUI layer hands
// the factory its widget services whenever widgets are part of the program (GuiWidgetServices).
// One factory per process: the engine application makes it and code reaches it through
// Instance(). Elements handed out point into an asset's tree and stay valid while the asset is
// loaded. Main thread only.

#include "engine/ObString.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/res/CResourceFactory.h"
#include "engine/res/CResourceManager.h"

#include <map>
#include <memory>
#include <vector>

namespace ob::gui
{
class CBaseWidget;
} // namespace ob::gui

namespace ob::res
{

struct GuiTemplateGroup
{
    // The tree of the asset's two documents (owned).
    std::unique_ptr<core::CSettingsGroup> root;
    // Its "GUITemplates" group.
    core::CSettingsGroup* templates = nullptr;
    // Template id (at most 87 bytes) to the template's element, byte order.
    std::map<ShortString, core::CSettingsGroup*, ShortStringLess> index;

    // The element of the template, or null.
    const core::CSettingsGroup* Find(const ShortString& id) const;
};

class CGuiFactory;

// What the factory needs of the widgets; installed by the GUI layer.
struct GuiWidgetServices
{
    // ReadTemplate on the widget with the template's element and templates group, as a catch point
    // of the template-number policy: false (after its log line) when a value does not convert.
    bool (*apply)(gui::CBaseWidget& widget, const ShortString& templateId,
                  const core::CSettingsGroup& element, const core::CSettingsGroup& templates) = nullptr;
    // Applies the template to a fresh engine window and has it list what it needs: 0, or
    // 0x80000000 when the template or a widget fails.
    uint32_t (*collect)(CGuiFactory& factory, const ShortString& templateId,
                        std::vector<ShortString>& names) = nullptr;
};

class CGuiFactory : public CResourceFactory
{
public:
    static void SetWidgetServices(const GuiWidgetServices& services);

    // The factory the application made, or null.
    static CGuiFactory* Instance();

    CGuiFactory();
    ~CGuiFactory() override;

    // Each template of the asset, in id order, applied to a fresh window that then lists what it
    // needs: 0x80000007 for an empty id, 0x80000000 when the asset cannot be loaded or a template
    // fails. Without widgets in the program nothing needs anything: 0.
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;
    uint32_t OnNewResource(CXmlAssetDesc* desc, CAssetData* data) override;
    // From a package: by the record's names, without building its description.
    uint32_t OnNewAsset(CPackageAsset& asset, CAssetData* data) override;
    bool IsLoaded(const ShortString& id) override;
    CXmlAssetDesc* CreateAssetDesc(const ShortString& id, const ShortString& profile,
                                   const ShortString& type) override;
    CXmlAssetDesc* CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                     const ob::ShortString& profile, const ob::ShortString& type) override;
    uint32_t ReleaseResource(const ShortString& id) override;
    uint32_t ReleaseAllResources() override;

    // The group of the first asset, in ascending byte order of the asset ids, whose index holds id.
    const GuiTemplateGroup* FindTemplate(const ShortString& id) const;
    // ReadTemplate on the widget with the template's element and its asset's templates group; false
    // for a null widget, an unknown id, or a value that does not convert (logged; the widget keeps
    // what was read before it). False without widget services.
    bool ApplyTemplate(const ShortString& id, gui::CBaseWidget* widget);

    // These load the asset through the resource manager when it is not loaded yet.
    const core::CSettingsGroup* GetGroupRoot(const ShortString& assetId);
    const core::CSettingsGroup* GetTemplatesGroup(const ShortString& assetId);
    bool GetGroup(const ShortString& assetId, const core::CSettingsGroup*& root,
                  const core::CSettingsGroup*& templates);
    // The first "hog_hint_button" whose "id" is "hint_button", depth-first below "GUI"; the empty
    // element when there is none; null only when the asset cannot be loaded.
    const core::CSettingsGroup* FindHintButtonElement(const ShortString& assetId);
    // The first "widget" element whose "id" is widgetId, depth-first below "GUI" (the empty element
    // when none matches); false only when the asset cannot be loaded.
    bool FindWidgetElement(const ShortString& assetId, const ShortString& widgetId,
                           const core::CSettingsGroup*& element, const core::CSettingsGroup*& templates);

    const std::map<ShortString, GuiTemplateGroup, ShortStringLess>& Groups() const { return m_Groups; }
    uint32_t LoadedCount() const { return m_LoadedCount; }

private:
    uint32_t Load(const ob::ShortString& id, CAssetData& data);
    const GuiTemplateGroup* FindGroup(const ShortString& assetId);

    std::map<ShortString, GuiTemplateGroup, ShortStringLess> m_Groups;
    uint32_t m_LoadedCount = 0;
};

} // namespace ob::res
