#pragma once
// game::CMasterParser: the one owner of static data. At run time it holds the loaded description
// image and the root handle every lookup goes through; in the converter it holds the five root
// entity parsers that build the image from XML. The game builds it at start (BuildStaticDataParsers,
// then CheckDescriptionsBindump), makes it current, and frees it at shutdown.

#include "Game/Data/CCollection.h"
#include "Game/Data/EconomyDescriptions.h"
#include "Game/Data/HogDescription.h"
#include "Game/Data/StaticDataParsers.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace ob::fs
{
class CFileAccessPoints;
class CPath;
} // namespace ob::fs

namespace game
{

inline constexpr char kDescriptionsBindumpPath[] = "properties/descriptions.bindump";

class CMasterParser
{
public:
    CMasterParser();
    ~CMasterParser();
    CMasterParser(const CMasterParser&) = delete;
    CMasterParser& operator=(const CMasterParser&) = delete;

    // The process-wide master the game made current; null before start and after shutdown.
    static CMasterParser* Current();
    static void SetCurrent(CMasterParser* master);

    // ---- the image

    // Takes an image (loaded, or made by the converter) when none is held yet; false otherwise.
    bool SetImage(ImagePtr image);
    const ImagePtr& Image() const { return m_Image; }
    // The root handle; null before an image is held.
    const CCollectionHandle* GetRootHandle() const { return m_Root ? &*m_Root : nullptr; }

    // Lookups by name in the five root collections; null without an image.
    ArtefactsCollectionsHolderDescr GetArtefactsCollectionsHolder(const ob::ShortString& id) const;
    ResourceDescription GetResource(const ob::ShortString& id) const;
    HintAdditionalInfoDescr GetHintAdditionalInfo(const ob::ShortString& id) const;
    HogDescription GetHog(const ob::ShortString& id) const;
    HogTaskGroupDescription GetHogTaskGroup(const ob::ShortString& hogId) const;

    // ---- the converter

    // Offers element to the root parsers in root order; the first whose root tag equals its tag
    // parses it as a new element of its collection. Otherwise logs "No parser could parse entity
    // '%s'" and answers false, changing nothing. Throws StaticDataError for values that do not fit.
    bool ParseTag(const ob::core::CSettingsGroup& element);
    // The same without the message (entities met inside other elements).
    bool ParseRootEntity(const ob::core::CSettingsGroup& element);
    const CRootEntityGroupParser& RootParser(uint32_t root) const { return *m_RootParsers[root]; }
    // The five root collections, back to back: the image.
    std::vector<uint8_t> BuildImageBytes() const;
    // Every root collection back to empty.
    void ClearParsers();

private:
    DescrRecord Lookup(uint32_t root, const ob::ShortString& key) const;

    ImagePtr m_Image;
    std::optional<CCollectionHandle> m_Root;
    std::array<std::unique_ptr<CRootEntityGroupParser>, kRootCount> m_RootParsers;
};

// The master with its five root parsers, each holding only its empty root collection.
std::unique_ptr<CMasterParser> BuildStaticDataParsers();

// Loads "properties/descriptions.bindump" through the file access points (the first point that
// has it) and, unless the master already holds an image, makes it the master's. False, with a
// message naming the path, when no point has the file or one of its five root collections does not
// read; the master is then left without an image.
bool CheckDescriptionsBindump(CMasterParser& master);
bool CheckDescriptionsBindump(CMasterParser& master, ob::fs::CFileAccessPoints& points);

} // namespace game
