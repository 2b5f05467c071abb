#pragma once
// A package: the unit in which assets are shipped, registered, loaded and unloaded. It opens an
// "OBG" file (or a buffer inside a game pack), picks the profile record that fits the engine's
// resource profile and loads or unloads all its assets at once or one asset per frame, handing
// each to the resource manager, which passes it to the factory of its type.
//
// States: -1 not opened, 0 opened, 1 loaded, 2 loading step by step, 3 unloading step by step.
// A file-backed package holds its mapping only in states 1 to 3.

#include "engine/ObString.h"
#include "engine/fs/CPath.h"
#include "engine/fs/FileBuffer.h"
#include "engine/res/CPackageAsset.h"
#include "engine/res/CXmlSelfLoadedData.h"
#include "engine/res/PackageFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ob::res
{

class CXmlAssetDesc;
class CResourceFactory;
class CResourceManager;
class DescriptionStore;
struct CAssetData;

class IAssetPackageEntry
{
public:
    virtual ~IAssetPackageEntry() = default;
    virtual void SetName(std::string_view name) = 0;
    virtual void SetType(std::string_view type) = 0;
    virtual void SetExtra(std::string_view extra) = 0;
    virtual void SetCollection(std::string_view collection) = 0;
    virtual std::string_view GetName() const = 0;
    virtual std::string_view GetType() const = 0;
    virtual std::string_view GetExtra() const = 0;
    virtual std::string_view GetCollection() const = 0;
};

// One asset of a binary package: its id and type as they stand in its description record inside
// the package data. A file-backed package clears them before it unmaps that data, so they never
// outlive it; a package in memory keeps its buffer as long as its table.
class CBinAssetPackageEntry final : public IAssetPackageEntry
{
public:
    void SetName(std::string_view name) override { m_Name = name; }
    void SetType(std::string_view type) override { m_Type = type; }
    void SetExtra(std::string_view) override {}
    void SetCollection(std::string_view) override {}
    std::string_view GetName() const override { return m_Name; }
    std::string_view GetType() const override { return m_Type; }
    std::string_view GetExtra() const override { return {}; }
    std::string_view GetCollection() const override { return {}; }

private:
    std::string_view m_Name;
    std::string_view m_Type;
};

// The entry table of a package: its name and one entry per asset, in asset order. The entries are
// held by value, in one block, so opening a package costs no allocation per asset.
class CXmlPackage : public CXmlSelfLoadedData
{
public:
    ob::ShortString m_Name;
    std::vector<CBinAssetPackageEntry> m_Entries;
};

// Receives each asset of a load; always the manager's hand-over. The receiver owns the data.
using AssetCallback = std::function<uint32_t(CXmlAssetDesc*, CAssetData*)>;

class CPackage
{
public:
    enum State : int32_t
    {
        kNotOpened = -1,
        kOpened = 0,
        kLoaded = 1,
        kLoading = 2,
        kUnloading = 3,
    };

    explicit CPackage(const ob::ShortString& profile);
    virtual ~CPackage();
    CPackage(const CPackage&) = delete;
    CPackage& operator=(const CPackage&) = delete;

    // Opens a package file through the file access points; it stays unmapped until loaded.
    virtual uint32_t Open(const ob::fs::CPath& path);
    // Opens a package from data in memory; the package releases the buffer by its kind when it is
    // destroyed (a borrowed buffer, kind 3, stays untouched).
    virtual uint32_t OpenBuffer(const ob::fs::FileBuffer& buffer);
    // Builds the data of a named asset of a loaded package (borrowed buffers into the package).
    virtual uint32_t GetAssetData(const ob::ShortString& id, CAssetData** out, const CXmlAssetDesc* desc);
    virtual uint32_t LoadEntry(const AssetCallback& callback, size_t position, int32_t index);
    virtual bool EnsureMapped();
    virtual void ReleaseMapping();

    uint32_t Load(bool incremental);
    uint32_t Unload(bool force, bool incremental);
    // One unit of incremental work: one asset loaded (state 2) or released (state 3).
    void Step();
    // Completes an incremental load or unload at once.
    void FinishPending();

    const ob::ShortString& GetName() const;
    int32_t GetState() const { return m_State; }
    uint8_t GetLoadCount() const { return m_LoadCount; }
    bool IsFileBacked() const { return !m_Path.Empty(); }
    bool IsMapped() const { return m_Header != nullptr; }
    const ob::ShortString& GetProfile() const { return m_Profile; }
    const CXmlPackage* GetEntryTable() const { return m_Entries.get(); }
    // Name of the profile record in use, empty when none is selected.
    ob::ShortString GetSelectedProfileName() const;

private:
    friend class CPackageAsset;
    // The description of asset `index` built from its record through the factory (see
    // CPackageAsset::Description); null and logged when the record does not fit the class. id and
    // type are the texts of checked string images in the record (their 88 characters readable).
    CXmlAssetDesc* BuildDescription(size_t index, const uint8_t* record, size_t available,
                                    CResourceFactory* factory, std::string_view id, std::string_view type);
    void SelectProfile();
    void ReleaseEntry(size_t position);
    void DestroyDescription(size_t index);
    void ReleaseBuffer();
    // The position of the first entry named id, from the name index (built on first use after the
    // names last changed), or the entry count when none is.
    size_t FindEntryPosition(const ob::ShortString& id);
    void InvalidateNameIndex();
    // The manager's factory for a type. The last answer is kept while the manager's factory table
    // stays the same, since a package's assets mostly share a few types.
    CResourceFactory* FactoryFor(CResourceManager* manager, std::string_view type);

    const uint8_t* m_Header = nullptr; // the mapped package data, null while not mapped
    ob::fs::FileBuffer m_Buffer = {};
    pkg::PackageView m_View;
    std::optional<size_t> m_SelectedProfile;
    ob::fs::CPath m_Path;
    std::unique_ptr<CXmlPackage> m_Entries;
    ob::ShortString m_Profile;
    uint8_t m_LoadCount = 0;
    int32_t m_State = kNotOpened;
    int32_t m_NextIndex = 0;
    size_t m_Position = 0;
    AssetCallback m_Callback;
    struct FactoryAnswer
    {
        const CResourceManager* manager = nullptr;
        uint64_t generation = 0;
        ob::ShortString type;
        CResourceFactory* factory = nullptr;
    };
    FactoryAnswer m_LastFactory;
    // The description object of each asset whose factory asked for it, shared while the package
    // holds the asset; the resources made from it may keep it longer (CXmlAssetDesc::SharedHold).
    std::vector<std::shared_ptr<CXmlAssetDesc>> m_Descriptions;
    // Where the descriptions of the current load are made; each of m_Descriptions made there holds
    // it, so it goes with the last of them.
    std::shared_ptr<DescriptionStore> m_Store;
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    // Entry names to positions, copies of the names (so a look-up touches only the index). Dropped
    // whenever the package names an entry again or replaces the table.
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> m_NameIndex;
    bool m_NameIndexValid = false;
};

} // namespace ob::res
