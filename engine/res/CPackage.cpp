#include "engine/res/CPackage.h"

#include "engine/diag/CLog.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CResourceFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/ResFiles.h"
#include "engine/res/ResultCodes.h"

#include <string>

namespace ob::res
{

namespace
{

const ob::ShortString& EmptyName()
{
    static const ob::ShortString empty;
    return empty;
}

uint32_t HandOverToManager(CXmlAssetDesc* desc, CAssetData* data)
{
    if (CResourceManager* manager = CResourceManager::Instance())
        return manager->HandOverAsset(desc, data);
    if (data)
        data->Destroy(false);
    return kResNotFound;
}

} // namespace

CPackage::CPackage(const ob::ShortString& profile) : m_Profile(profile) {}

CPackage::~CPackage()
{
    Unload(true, false);
    for (size_t i = 0; i < m_Descriptions.size(); ++i)
        DestroyDescription(i);
    m_Store.reset();
    m_Entries.reset();
    ReleaseMapping();
    ReleaseBuffer();
}

const ob::ShortString& CPackage::GetName() const
{
    return m_Entries ? m_Entries->m_Name : EmptyName();
}

ob::ShortString CPackage::GetSelectedProfileName() const
{
    if (!m_Header || !m_SelectedProfile)
        return ob::ShortString();
    return ob::ShortString(m_View.ProfileName(*m_SelectedProfile));
}

void CPackage::SelectProfile()
{
    m_SelectedProfile = m_View.SelectProfile(m_Profile.View());
}

void CPackage::ReleaseBuffer()
{
    if (m_Buffer.m_Data != nullptr)
        ReleaseResourceBuffer(m_Buffer);
    m_Buffer = {};
}

uint32_t CPackage::OpenBuffer(const ob::fs::FileBuffer& buffer)
{
    m_State = kNotOpened;
    m_Path = ob::fs::CPath();
    if (buffer.m_Data == nullptr)
        return kResMissingData;

    // The open checks every bound, so the package is refused whole when any record or block lies
    // outside it. It reads no description record: an asset's id and type are checked when the
    // asset is loaded, and the rest of its record when its description is built, each costing only
    // its own asset. In a file of many small assets the records are a third of the pages the open
    // would otherwise map in.
    pkg::PackageView view;
    switch (view.Parse(buffer.m_Data, buffer.m_Size, pkg::ParseDepth::Bounds))
    {
    case pkg::ParseStatus::WrongMagic:
        ob::diag::CLog::Instance().Write("res", 3, "Package has wrong magic");
        return kResBadData;
    case pkg::ParseStatus::Empty:
        ob::diag::CLog::Instance().Write("res", 2, "Package '%s' is empty", std::string(view.Name()).c_str());
        return kResEmpty;
    case pkg::ParseStatus::BadData:
        return kResBadData;
    case pkg::ParseStatus::Ok:
        break;
    }

    for (size_t i = 0; i < m_Descriptions.size(); ++i)
        DestroyDescription(i);
    m_Store.reset();
    InvalidateNameIndex();
    m_Entries = std::make_unique<CXmlPackage>();
    m_Entries->m_Name.Assign(view.Name());
    m_View = view;
    SelectProfile();
    m_Header = m_View.Data();
    m_Buffer = buffer;
    const size_t count = m_View.AssetCount();
    m_Entries->m_Entries.reserve(count);
    m_Entries->m_Entries.resize(count);
    m_Descriptions.assign(count, nullptr);
    m_State = kOpened;
    return kResOk;
}

uint32_t CPackage::Open(const ob::fs::CPath& path)
{
    m_State = kNotOpened;
    ob::fs::FileBuffer buffer = {};
    if (!LoadResourceFile(path, buffer))
    {
        ob::diag::CLog::Instance().Write("res", 3, "CPackage: can not map package: %s",
                                         path.ToUtf8().c_str());
        return kResCannotLoad;
    }
    const uint32_t result = OpenBuffer(buffer);
    if (result == kResOk)
        m_Path = path;
    else
        ReleaseResourceBuffer(buffer);
    ReleaseMapping();
    return result;
}

bool CPackage::EnsureMapped()
{
    if (!IsFileBacked())
        return m_Header != nullptr;
    if (m_Header != nullptr)
        return true;
    ob::fs::FileBuffer buffer = {};
    if (!LoadResourceFile(m_Path, buffer))
        return false;
    // The file is read again, so it is checked again: it must still be this package with its
    // layout within the data. What the load then reads of each asset (its names, its block sizes)
    // is checked as it is read, since the asset's record and blocks are read then anyway.
    pkg::PackageView view;
    if (view.Parse(buffer.m_Data, buffer.m_Size, pkg::ParseDepth::Layout) != pkg::ParseStatus::Ok ||
        view.AssetCount() != (m_Entries ? m_Entries->m_Entries.size() : 0) || view.Name() != GetName().View())
    {
        ob::diag::CLog::Instance().Write("res", 3, "CPackage: package file changed: %s",
                                         m_Path.ToUtf8().c_str());
        ReleaseResourceBuffer(buffer);
        return false;
    }
    m_Buffer = buffer;
    m_View = view;
    m_Header = m_View.Data();
    SelectProfile();
    return true;
}

void CPackage::ReleaseMapping()
{
    if (!IsFileBacked())
        return;
    m_Header = nullptr;
    m_SelectedProfile.reset();
    m_View = pkg::PackageView();
    ReleaseBuffer();
}

void CPackage::DestroyDescription(size_t index)
{
    if (index < m_Descriptions.size())
        m_Descriptions[index].reset();
}

CXmlAssetDesc* CPackageAsset::Description()
{
    if (!m_Asked)
    {
        m_Asked = true;
        m_Description = m_Package.BuildDescription(m_Index, m_Record, m_Available, m_Factory, m_Id, m_Type);
        m_Malformed = m_Malformed || m_Description == nullptr;
    }
    return m_Description;
}

bool CPackageAsset::ReadInto(CXmlAssetDesc& own)
{
    if (own.ReadRecord(m_Record, m_Available))
        return true;
    ob::diag::CLog::Instance().Write("res", 3, "Package '%s': the description of asset '%s' is malformed",
                                     m_Package.GetName().c_str(), std::string(m_Id).c_str());
    m_Malformed = true;
    return false;
}

void CPackageAsset::ReadNames(size_t recordSize)
{
    m_NamesAsked = true;
    m_NamesRead = pkg::ReadRecordNames(m_Record, m_Available, m_Names, recordSize);
    if (!m_NamesRead)
    {
        ob::diag::CLog::Instance().Write("res", 3, "Package '%s': the description of asset '%s' is malformed",
                                         m_Package.GetName().c_str(), std::string(m_Id).c_str());
        m_Malformed = true;
    }
}

CXmlAssetDesc* CPackage::BuildDescription(size_t index, const uint8_t* record, size_t available,
                                          CResourceFactory* factory, std::string_view id,
                                          std::string_view type)
{
    // The description is an object of the type's own class, filled from the stored record, made in
    // the package's store when the factory can make it there. The id and type are views of the
    // record's checked images, so their whole character areas can be copied; the type is mostly
    // the one the factory was just looked up by, whose hash is already known.
    ob::ShortString idName, ownType;
    idName.AssignImageChars(id.data(), id.size());
    const ob::ShortString* typeName = &m_LastFactory.type;
    if (typeName->View() != type)
    {
        ownType.AssignImageChars(type.data(), type.size());
        typeName = &ownType;
    }
    // A store that holds twice the package's descriptions holds mostly ones its reloads replaced;
    // it is left to whoever still holds them.
    const size_t count = m_Descriptions.size();
    if (!m_Store || m_Store->Count() >= 2 * count + 64)
    {
        m_Store = std::make_shared<DescriptionStore>(m_Profile);
        m_Store->Reserve(count);
    }
    CXmlAssetDesc* desc =
        factory ? factory->CreateAssetDescIn(*m_Store, idName, m_Store->Profile(), *typeName) : nullptr;
    if (desc != nullptr && !m_Store->MadeLast(desc))
    {
        // Not made in the store: whose it is cannot be told, so it is neither used nor deleted.
        ob::diag::CLog::Instance().Write(
            "res", 3, "Package '%s': the factory of '%s' made the description of '%s' elsewhere",
            GetName().c_str(), typeName->c_str(), idName.c_str());
        return nullptr;
    }
    bool inStore = desc != nullptr;
    if (desc == nullptr && factory != nullptr)
        desc = factory->CreateAssetDesc(idName, m_Profile, *typeName);
    if (desc == nullptr)
    {
        desc = m_Store->Make<CCommonAssetDesc>();
        inStore = true;
    }
    if (!desc->ReadRecord(record, available))
    {
        ob::diag::CLog::Instance().Write("res", 3, "Package '%s': the description of asset '%s' is malformed",
                                         GetName().c_str(), idName.c_str());
        if (inStore)
            m_Store->DropLast();
        else
            delete desc;
        return nullptr;
    }
    desc->m_Owned = 0;
    desc->m_HeldByPackage = true;
    if (inStore)
    {
        desc->m_Hold = m_Store;
        m_Descriptions[index] = std::shared_ptr<CXmlAssetDesc>(m_Store, desc);
    }
    else
    {
        std::shared_ptr<CXmlAssetDesc> own(desc);
        desc->m_Hold = own;
        m_Descriptions[index] = std::move(own);
    }
    return desc;
}

uint32_t CPackage::LoadEntry(const AssetCallback& callback, size_t position, int32_t index)
{
    if (!m_Header || !m_SelectedProfile || index < 0 || static_cast<size_t>(index) >= m_View.AssetCount() ||
        !m_Entries || position >= m_Entries->m_Entries.size())
        return kResMissingData;
    const size_t profile = *m_SelectedProfile;
    const size_t i = static_cast<size_t>(index);
    DestroyDescription(i);

    // The rest of the record is read only if the factory asks for the description.
    const uint8_t* record = m_Header + m_View.DescriptionOffset(profile, i);
    const size_t available = m_View.DescriptionAvailable(profile, i);
    std::string_view type, id;
    uint16_t hash = 0;
    if (!pkg::ReadStringImage(record + pkg::DescriptionRecord::kType, pkg::StringImage::kSize, type, hash) ||
        !pkg::ReadStringImage(record + pkg::DescriptionRecord::kId, pkg::StringImage::kSize, id, hash))
    {
        ob::diag::CLog::Instance().Write("res", 3, "Package '%s': the id or type of asset %d is malformed",
                                         GetName().c_str(), index);
        return kResBadData;
    }
    if (!m_View.BlocksFit(profile, i))
    {
        // Only a file changed since it was opened gets here: the open checked every block.
        ob::diag::CLog::Instance().Write("res", 3, "CPackage: package file changed: %s: asset %d skipped",
                                         m_Path.ToUtf8().c_str(), index);
        return kResBadData;
    }

    auto* data = new CAssetData();
    pkg::BlockRef blocks[2];
    data->m_Count = static_cast<uint32_t>(m_View.Blocks(profile, i, blocks));
    for (uint32_t b = 0; b < data->m_Count; ++b)
    {
        data->m_Buffers[b].m_Data = m_Header + blocks[b].offset;
        data->m_Buffers[b].m_Size = blocks[b].size;
        data->m_Buffers[b].m_Kind = 3; // borrowed from the package
    }

    CResourceFactory* factory = FactoryFor(CResourceManager::Instance(), type);
    CPackageAsset asset(*this, i, record, available, factory, id, type);
    uint32_t result = kResNotFound;
    const auto* target = callback.target<uint32_t (*)(CXmlAssetDesc*, CAssetData*)>();
    if (target && *target == HandOverToManager)
    {
        // The manager's own hand-over, to the factory already found.
        if (factory)
            result = factory->OnNewAsset(asset, data);
        else
            data->Destroy(false);
    }
    else if (CXmlAssetDesc* desc = callback ? asset.Description() : nullptr)
        result = callback(desc, data);
    else
        data->Destroy(false);
    if (asset.m_Malformed)
        return kResBadData; // the entry stays unnamed: nothing was taken over
    CBinAssetPackageEntry& entry = m_Entries->m_Entries[position];
    entry.SetType(type);
    entry.SetName(id);
    InvalidateNameIndex();
    return result;
}

CResourceFactory* CPackage::FactoryFor(CResourceManager* manager, std::string_view type)
{
    if (manager == nullptr)
        return nullptr;
    FactoryAnswer& last = m_LastFactory;
    if (last.manager != manager || last.generation != manager->GetFactoriesGeneration() ||
        last.type.View() != type)
    {
        last.manager = manager;
        last.generation = manager->GetFactoriesGeneration();
        last.type.Assign(type);
        last.factory = manager->FindFactory(last.type);
    }
    return last.factory;
}

void CPackage::InvalidateNameIndex()
{
    // Called once per loaded entry: only a built index is dropped (clearing a large empty table
    // still walks its buckets).
    if (!m_NameIndexValid)
        return;
    m_NameIndex = {};
    m_NameIndexValid = false;
}

size_t CPackage::FindEntryPosition(const ob::ShortString& id)
{
    const auto& entries = m_Entries->m_Entries;
    if (!m_NameIndexValid)
    {
        m_NameIndex.clear();
        m_NameIndex.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            m_NameIndex.emplace(entries[i].GetName(), i); // the first of equal names wins
        m_NameIndexValid = true;
    }
    const auto it = m_NameIndex.find(id.View());
    return it == m_NameIndex.end() ? entries.size() : it->second;
}

uint32_t CPackage::GetAssetData(const ob::ShortString& id, CAssetData** out, const CXmlAssetDesc*)
{
    if (out)
        *out = nullptr;
    if (m_State != kLoaded)
        return kResWrongState;
    if (!m_Entries || m_Entries->m_Entries.empty())
        return kResNotFound;
    const size_t i = FindEntryPosition(id);
    if (i == m_Entries->m_Entries.size())
        return kResNotFound;
    if (!m_Header || !m_SelectedProfile)
        return kResMissingData;
    if (i >= m_View.AssetCount())
        return kResNotFound;
    if (!out)
        return kResOk;
    auto* data = new CAssetData();
    pkg::BlockRef blocks[2];
    data->m_Count = static_cast<uint32_t>(m_View.Blocks(*m_SelectedProfile, i, blocks));
    for (uint32_t b = 0; b < data->m_Count; ++b)
    {
        data->m_Buffers[b].m_Data = m_Header + blocks[b].offset;
        data->m_Buffers[b].m_Size = blocks[b].size;
        data->m_Buffers[b].m_Kind = 3;
    }
    *out = data;
    return kResOk;
}

uint32_t CPackage::Load(bool incremental)
{
    if (m_LoadCount != 0 && !(m_State == kLoading && !incremental))
    {
        ++m_LoadCount;
        return kResOk;
    }
    if (!m_Entries)
        return kResEmpty;
    if (!EnsureMapped())
        return kResCannotLoad;
    const size_t count = m_Entries->m_Entries.size();
    if (m_State == kUnloading && m_Position == count)
    {
        ++m_LoadCount;
        m_State = kLoaded;
        return kResOk;
    }
    int32_t first = 0;
    if (m_State == kLoading)
        first = m_NextIndex;
    else if (m_State == kUnloading)
        first = static_cast<int32_t>(m_Position);
    size_t position = static_cast<size_t>(first);

    if (incremental && (m_State == kOpened || m_State == kUnloading))
    {
        ++m_LoadCount;
        m_NextIndex = first;
        m_Position = position;
        m_State = kLoading;
        m_Callback = HandOverToManager;
        return kResOk;
    }
    const AssetCallback callback = HandOverToManager;
    for (int32_t i = first; static_cast<size_t>(i) < count; ++i, ++position)
        LoadEntry(callback, position, i);
    m_Position = count;
    m_NextIndex = static_cast<int32_t>(count);
    ++m_LoadCount;
    m_State = kLoaded;
    return kResOk;
}

void CPackage::ReleaseEntry(size_t position)
{
    if (!m_Entries || position >= m_Entries->m_Entries.size())
        return;
    CBinAssetPackageEntry& entry = m_Entries->m_Entries[position];
    if (CResourceManager* manager = CResourceManager::Instance())
        if (CResourceFactory* factory = FactoryFor(manager, entry.GetType()))
            factory->ReleaseResource(ob::ShortString(entry.GetName()));
    DestroyDescription(position);
    if (IsFileBacked())
    {
        // The names point into the mapping, which goes with the last released entry.
        entry.SetName({});
        entry.SetType({});
        InvalidateNameIndex();
    }
}

uint32_t CPackage::Unload(bool force, bool incremental)
{
    if (!m_Entries)
        return kResEmpty;
    if (force && (m_LoadCount != 0 || m_State == kUnloading))
        m_LoadCount = 1;
    if (m_LoadCount == 0)
        return kResWrongState;
    if (--m_LoadCount > 0)
        return kResStillInUse;
    const size_t count = m_Entries->m_Entries.size();
    if (incremental && (m_State == kLoaded || m_State == kLoading))
    {
        if (m_State == kLoaded)
            m_Position = count;
        m_State = kUnloading;
        return kResOk;
    }
    for (size_t i = 0; i < count; ++i)
        ReleaseEntry(i);
    m_Store.reset();
    ReleaseMapping();
    m_State = kOpened;
    return kResOk;
}

void CPackage::Step()
{
    if (!m_Entries)
        return;
    const size_t count = m_Entries->m_Entries.size();
    if (m_State == kLoading)
    {
        if (m_Position < count)
        {
            LoadEntry(m_Callback, m_Position, m_NextIndex);
            ++m_NextIndex;
            ++m_Position;
        }
        if (m_Position >= count)
            m_State = kLoaded;
    }
    else if (m_State == kUnloading)
    {
        if (m_Position > 0)
        {
            --m_Position;
            ReleaseEntry(m_Position);
        }
        if (m_Position == 0)
        {
            m_State = kOpened;
            m_Store.reset();
            ReleaseMapping();
        }
    }
}

void CPackage::FinishPending()
{
    if (m_State == kLoading)
        while (m_State == kLoading)
            Step();
    else if (m_State == kUnloading)
        while (m_State == kUnloading)
            Step();
}

} // namespace ob::res
