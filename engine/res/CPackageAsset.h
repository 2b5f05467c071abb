#pragma once
// One asset of a package as the package hands it to its factory (CResourceFactory::OnNewAsset):
// its id and type, read from its stored record, the record's names read in place, and its
// description object, built only when the factory asks for it. A factory that needs no more of
// the description than its names (the files, clips and particles factories) takes those and the
// data, and the object of the type's class is never built; so do the videos, GUI, alpha masks and
// strings factories, whose classes add nothing a load reads. The sounds factory, which keeps a copy
// of its own, has the record read into it (ReadInto).
//
// The object lives for the hand-over only; what it returns stays valid while the package holds
// the asset (the description also while a resource keeps a SharedHold of it).

#include "engine/res/PackageFormat.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ob::res
{

class CPackage;
class CResourceFactory;
class CXmlAssetDesc;

class CPackageAsset
{
public:
    CPackageAsset(const CPackageAsset&) = delete;
    CPackageAsset& operator=(const CPackageAsset&) = delete;

    std::string_view Id() const { return m_Id; }
    std::string_view Type() const { return m_Type; }
    // The description of the type's class (made by `factory` when given, else a common one),
    // filled from the stored record and shared by the package (m_Owned 0: never deleted by the
    // factory). Null, logged, when the record cannot be read into the class.
    CXmlAssetDesc* Description();
    // Fills `own`, an object of the type's class that the factory keeps as its own copy, from the
    // stored record with the class's reader, as Description() fills the package's; false, logged as a
    // malformed description, when the record cannot be read. The package's description is not built.
    bool ReadInto(CXmlAssetDesc& own);
    // The five names of the stored record, read in place and checked as the description's reader
    // checks them (so a factory taking them instead keeps every check of its description): the
    // record must hold `recordSize` bytes, its class's GetRecordSize (the first call's size is the
    // one checked). Null, logged as a malformed description, when the record cannot be read. Views
    // into the package data, valid while the package holds the asset.
    const pkg::RecordNames* Names(size_t recordSize = pkg::DescriptionRecord::kSize)
    {
        if (!m_NamesAsked)
            ReadNames(recordSize);
        return m_NamesRead ? &m_Names : nullptr;
    }

private:
    friend class CPackage;
    CPackageAsset(CPackage& package, size_t index, const uint8_t* record, size_t available,
                  CResourceFactory* factory, std::string_view id, std::string_view type)
        : m_Package(package), m_Index(index), m_Record(record), m_Available(available), m_Factory(factory),
          m_Id(id), m_Type(type)
    {
    }

    void ReadNames(size_t recordSize);

    CPackage& m_Package;
    size_t m_Index;
    const uint8_t* m_Record;
    size_t m_Available;
    CResourceFactory* m_Factory;
    std::string_view m_Id;
    std::string_view m_Type;
    CXmlAssetDesc* m_Description = nullptr;
    pkg::RecordNames m_Names;
    bool m_Asked = false;
    bool m_NamesAsked = false;
    bool m_NamesRead = false;
    bool m_Malformed = false;
};

} // namespace ob::res
