#pragma once
// The package writer: collects assets per profile and writes one ".pkg" file. Assets come either
// as ready description objects with their data (tests, converters) or as the XML the engine reads
// descriptions from, in which case the registered factory of the type makes the description, the
// data files it names become the blocks, and the factory's PrepareDataForPackaginge converts them.
//
// The factories are those registered with the current resource manager (CResourceManager::Instance).

#include "engine/res/CXmlAssetDesc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ob::tools
{

using Block = std::vector<uint8_t>;

class PackageBuilder
{
public:
    PackageBuilder(std::string name, std::vector<std::string> profiles);

    const std::string& Name() const { return m_Name; }
    const std::vector<std::string>& Profiles() const { return m_Profiles; }

    // An alias table is written when any alias is added, or when forced (possibly empty).
    void AddAlias(std::string alias, std::string target);
    void ForceAliasTable(bool on) { m_ForceAliasTable = on; }

    // One description per profile, in profile order, with up to two blocks each. The descriptions'
    // m_Package is set to the package name. False with a reason on a count mismatch or a duplicate id.
    bool AddAsset(const std::vector<const ob::res::CXmlAssetDesc*>& perProfile,
                  const std::vector<std::vector<Block>>& blocks, std::string& error);
    // The same description and blocks for every profile.
    bool AddAsset(const ob::res::CXmlAssetDesc& desc, const std::vector<Block>& blocks, std::string& error);

    // An asset declared in XML: `xml` holds one element per profile, named by the base type of
    // `type`, whose "id" is the profile name, read by the description's LoadFromXml. Data files
    // (m_File, m_File2) are relative to baseFolder.
    bool AddAssetFromXml(const std::string& id, const std::string& type, const std::string& xml,
                         const std::string& baseFolder, std::string& error);

    size_t AssetCount() const { return m_Records.empty() ? 0 : m_Records[0].size(); }

    bool Build(std::vector<uint8_t>& out, std::string& error) const;
    // Writes to a temporary file beside path and renames it over path once complete.
    bool WriteFile(const std::string& path, std::string& error) const;

private:
    std::string m_Name;
    std::vector<std::string> m_Profiles;
    std::vector<std::pair<std::string, std::string>> m_Aliases;
    bool m_ForceAliasTable = false;
    std::vector<std::string> m_Ids;
    std::vector<std::vector<Block>> m_Records;             // [profile][asset]
    std::vector<std::vector<std::vector<Block>>> m_Blocks; // [profile][asset][block]
};

// Packs the XML list at listPath into outPath (format in docs/packager.md). Data files are relative
// to baseFolder, or to the list's folder when baseFolder is empty.
bool PackFromList(const std::string& listPath, const std::string& outPath, const std::string& baseFolder,
                  std::string& error);

} // namespace ob::tools
