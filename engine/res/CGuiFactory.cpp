#include "engine/res/CGuiFactory.h"

#include "engine/gui/CWidget.h"
#include "engine/gui/TemplateValues.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CGuiAssetDesc.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/FactoryFrame.h"
#include "engine/res/ResultCodes.h"

namespace ob::res
{

namespace
{

constexpr uint32_t kResFailed = 0x80000000;

CGuiFactory* g_GuiFactory = nullptr;

GuiWidgetServices& Services()
{
    static GuiWidgetServices services;
    return services;
}

const ShortString kIdKey("id");
const ShortString kGuiTag("GUI");
const ShortString kTemplatesTag("GUITemplates");

// Every child of a template group is a template, except "gui_group", whose children are walked in
// its place. A later element of an id replaces the earlier one.
void IndexTemplates(const core::CSettingsGroup& group,
                    std::map<ShortString, core::CSettingsGroup*, ShortStringLess>& index)
{
    for (const core::SettingsGroupPtr& child : group.GetChildren())
    {
        if (child->GetName().View() == "gui_group")
        {
            IndexTemplates(*child, index);
            continue;
        }
        // The engine string keeps the first 87 bytes of a longer id.
        index[ShortString(std::string_view(child->GetAttributeValue(kIdKey)))] = child.get();
    }
}

bool ReadDocument(core::CSettingsGroup& root, const ob::fs::FileBuffer& buffer)
{
    if (buffer.m_Data == nullptr || buffer.m_Size == 0)
        return false;
    return root.ReadXml(reinterpret_cast<const char*>(buffer.m_Data), buffer.m_Size);
}

} // namespace

const core::CSettingsGroup* GuiTemplateGroup::Find(const ShortString& id) const
{
    const auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

void CGuiFactory::SetWidgetServices(const GuiWidgetServices& services)
{
    Services() = services;
}

CGuiFactory* CGuiFactory::Instance()
{
    return g_GuiFactory;
}

CGuiFactory::CGuiFactory() : CResourceFactory(kTypeGui)
{
    g_GuiFactory = this;
}

CGuiFactory::~CGuiFactory()
{
    ReleaseAllResources();
    if (g_GuiFactory == this)
        g_GuiFactory = nullptr;
}

uint32_t CGuiFactory::OnNewResource(CXmlAssetDesc* desc, CAssetData* data)
{
    return RunNewResourceFrame(*this, desc, data, kTypeGui,
                               "CCGuiFactory::OnNewResource called with invalid asset: ",
                               [&]() -> uint32_t
                               {
                                   if (data == nullptr)
                                       return kResBadData;
                                   const uint32_t result = Load(desc->m_Id, *data);
                                   // The tree holds copies of everything: the block goes either way
                                   // (the frame destroys it on failure).
                                   if (result == kResOk)
                                       data->Destroy(true);
                                   return result;
                               });
}

uint32_t CGuiFactory::OnNewAsset(CPackageAsset& asset, CAssetData* data)
{
    // A group needs only its id and its data: the description is not built.
    return RunNewAssetFrame(*this, asset, data, kTypeGui,
                            "CCGuiFactory::OnNewResource called with invalid asset: ",
                            [&](const ob::ShortString& id, const pkg::RecordNames&) -> uint32_t
                            {
                                if (data == nullptr)
                                    return kResBadData;
                                const uint32_t result = Load(id, *data);
                                if (result == kResOk)
                                    data->Destroy(true);
                                return result;
                            });
}

uint32_t CGuiFactory::Load(const ob::ShortString& id, CAssetData& data)
{
    if (data.m_Count < 2)
        return kResBadData;
    GuiTemplateGroup group;
    group.root = std::make_unique<core::CSettingsGroup>();
    if (!ReadDocument(*group.root, data.m_Buffers[0]) || !ReadDocument(*group.root, data.m_Buffers[1]))
        return kResBadData;
    group.templates = group.root->FindGroup(kTemplatesTag);
    if (group.templates == nullptr)
        return kResNotFound;
    if (const core::CSettingsGroup* gui = group.root->FindGroup(kGuiTag))
        IndexTemplates(*gui, group.index);
    m_Groups.emplace(id, std::move(group));
    ++m_LoadedCount;
    return kResOk;
}

bool CGuiFactory::IsLoaded(const ShortString& id)
{
    return m_Groups.count(id) != 0;
}

namespace
{

// The one body of both places a description is made in.
template <class Maker>
CXmlAssetDesc* MakeDesc(Maker& maker, [[maybe_unused]] const ob::ShortString& id,
                        [[maybe_unused]] const ob::ShortString& profile,
                        [[maybe_unused]] const ob::ShortString& type)
{
    return maker.template Make<CGuiAssetDesc>(kTypeGui, id, profile);
}

} // namespace

CXmlAssetDesc* CGuiFactory::CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                            const ob::ShortString& type)
{
    HeapDescriptions heap;
    return MakeDesc(heap, id, profile, type);
}

CXmlAssetDesc* CGuiFactory::CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                              const ob::ShortString& profile, const ob::ShortString& type)
{
    return MakeDesc(store, id, profile, type);
}

uint32_t CGuiFactory::ReleaseResource(const ShortString& id)
{
    const auto it = m_Groups.find(id);
    if (it == m_Groups.end())
        return kResNotFound;
    m_Groups.erase(it);
    --m_LoadedCount;
    return kResOk;
}

uint32_t CGuiFactory::ReleaseAllResources()
{
    m_Groups.clear();
    m_LoadedCount = 0;
    return kResOk;
}

const GuiTemplateGroup* CGuiFactory::FindTemplate(const ShortString& id) const
{
    for (const auto& [assetId, group] : m_Groups)
        if (group.index.count(id) != 0)
            return &group;
    return nullptr;
}

bool CGuiFactory::ApplyTemplate(const ShortString& id, gui::CBaseWidget* widget)
{
    if (widget == nullptr)
        return false;
    const GuiTemplateGroup* group = FindTemplate(id);
    if (group == nullptr)
        return false;
    if (Services().apply == nullptr)
        return false;
    return Services().apply(*widget, id, *group->Find(id), *group->templates);
}

const GuiTemplateGroup* CGuiFactory::FindGroup(const ShortString& assetId)
{
    auto it = m_Groups.find(assetId);
    if (it == m_Groups.end())
    {
        if (CResourceManager* manager = CResourceManager::Instance())
            manager->LoadAsset(assetId);
        it = m_Groups.find(assetId);
        if (it == m_Groups.end())
            return nullptr;
    }
    return &it->second;
}

const core::CSettingsGroup* CGuiFactory::GetGroupRoot(const ShortString& assetId)
{
    const GuiTemplateGroup* group = FindGroup(assetId);
    return group ? group->root.get() : nullptr;
}

const core::CSettingsGroup* CGuiFactory::GetTemplatesGroup(const ShortString& assetId)
{
    const GuiTemplateGroup* group = FindGroup(assetId);
    return group ? group->templates : nullptr;
}

bool CGuiFactory::GetGroup(const ShortString& assetId, const core::CSettingsGroup*& root,
                           const core::CSettingsGroup*& templates)
{
    const GuiTemplateGroup* group = FindGroup(assetId);
    if (group == nullptr)
        return false;
    root = group->root.get();
    templates = group->templates;
    return true;
}

const core::CSettingsGroup* CGuiFactory::FindHintButtonElement(const ShortString& assetId)
{
    const GuiTemplateGroup* group = FindGroup(assetId);
    if (group == nullptr)
        return nullptr;
    if (const core::CSettingsGroup* gui = group->root->FindGroup(kGuiTag))
        if (const core::CSettingsGroup* found =
                gui->FindGroupWithAttribute(ShortString("hog_hint_button"), kIdKey, "hint_button", true))
            return found;
    return &core::CSettingsGroup::s_Empty;
}

bool CGuiFactory::FindWidgetElement(const ShortString& assetId, const ShortString& widgetId,
                                    const core::CSettingsGroup*& element,
                                    const core::CSettingsGroup*& templates)
{
    const GuiTemplateGroup* group = FindGroup(assetId);
    if (group == nullptr)
        return false;
    element = &core::CSettingsGroup::s_Empty;
    templates = group->templates;
    if (const core::CSettingsGroup* gui = group->root->FindGroup(kGuiTag))
        if (const core::CSettingsGroup* found =
                gui->FindGroupWithAttribute(ShortString("widget"), kIdKey, widgetId.View(), true))
            element = found;
    return true;
}

uint32_t CGuiFactory::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    if (id.Empty())
        return kResWrongState;
    if (!IsLoaded(id))
        if (CResourceManager* manager = CResourceManager::Instance())
            manager->LoadAsset(id);
    const auto it = m_Groups.find(id);
    if (it == m_Groups.end())
        return kResFailed;
    // The ids are copied: what the widgets load on the way may add assets.
    std::vector<ShortString> templateIds;
    templateIds.reserve(it->second.index.size());
    for (const auto& entry : it->second.index)
        templateIds.push_back(entry.first);
    if (Services().collect == nullptr)
        return kResOk;
    for (const ShortString& templateId : templateIds)
        if (Services().collect(*this, templateId, names) != kResOk)
            return kResFailed;
    return kResOk;
}

} // namespace ob::res
