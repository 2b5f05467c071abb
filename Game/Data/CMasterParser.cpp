/*
 * Answers lookups by wrapping the record the root handle finds in the description class of its
 * root, and builds an image by offering XML elements to the root parsers and joining their bytes.
 * CheckDescriptionsBindump loads the file, tests the roots through a temporary handle and only
 * then hands the image to the master. Lookups made before SetImage has succeeded give null
 * records. The two halves are not connected: BuildImageBytes returns plain bytes, which a caller
 * must wrap in a DescriptionImage and set before they can be searched.
 */
#include "Game/Data/CMasterParser.h"

#include "Game/Data/DataMessages.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/fs/CFileAccessPoints.h"

namespace game
{
namespace
{

CMasterParser* g_Current = nullptr;

} // namespace

CMasterParser::CMasterParser()
{
    // Slot number and root number are the same, and BuildImageBytes joins the slots in this order,
    // which is what puts the roots in image order.
    for (uint32_t root = 0; root < kRootCount; ++root)
        m_RootParsers[root] = std::make_unique<CRootEntityGroupParser>(*this, root);
}

CMasterParser::~CMasterParser()
{
    // Another master may have been made current since, so the pointer is cleared only when it
    // still names this one.
    if (g_Current == this)
        g_Current = nullptr;
}

CMasterParser* CMasterParser::Current()
{
    return g_Current;
}

void CMasterParser::SetCurrent(CMasterParser* master)
{
    g_Current = master;
}

bool CMasterParser::SetImage(ImagePtr image)
{
    // A held image is not replaced, so the root handle keeps referring to the same bytes until the
    // master is destroyed.
    if (m_Root || !image)
        return false;
    m_Image = std::move(image);
    // The parameter is already moved from here, so the handle is made from the member.
    m_Root = CCollectionHandle::Root(m_Image);
    return true;
}

DescrRecord CMasterParser::Lookup(uint32_t root, const ob::ShortString& key) const
{
    return m_Root ? m_Root->GetNamedElement(root, key) : DescrRecord();
}

ArtefactsCollectionsHolderDescr CMasterParser::GetArtefactsCollectionsHolder(const ob::ShortString& id) const
{
    return ArtefactsCollectionsHolderDescr(Lookup(kRootArtefactsCollections, id));
}

ResourceDescription CMasterParser::GetResource(const ob::ShortString& id) const
{
    return ResourceDescription(Lookup(kRootResources, id));
}

HintAdditionalInfoDescr CMasterParser::GetHintAdditionalInfo(const ob::ShortString& id) const
{
    return HintAdditionalInfoDescr(Lookup(kRootHintAdditionalInfo, id));
}

HogDescription CMasterParser::GetHog(const ob::ShortString& id) const
{
    return HogDescription(Lookup(kRootHogs, id));
}

HogTaskGroupDescription CMasterParser::GetHogTaskGroup(const ob::ShortString& hogId) const
{
    return HogTaskGroupDescription(Lookup(kRootHogTaskGroups, hogId));
}

bool CMasterParser::ParseRootEntity(const ob::core::CSettingsGroup& element)
{
    const std::string_view tag = element.GetName().View();
    for (const auto& parser : m_RootParsers)
    {
        if (parser->CanParse(tag))
        {
            parser->Parse(element);
            return true;
        }
    }
    return false;
}

bool CMasterParser::ParseTag(const ob::core::CSettingsGroup& element)
{
    if (ParseRootEntity(element))
        return true;
    DataMessage("CMasterParser::ParseTag()", "No parser could parse entity '%s'", element.GetName().c_str());
    return false;
}

std::vector<uint8_t> CMasterParser::BuildImageBytes() const
{
    size_t total = 0;
    for (const auto& parser : m_RootParsers)
        total += parser->TotalSize();
    std::vector<uint8_t> bytes(total, 0);
    size_t at = 0;
    for (const auto& parser : m_RootParsers)
    {
        // Five empty roots of 8 bytes each would land at 0, 8, 16, 24 and 32 of a 40-byte image.
        parser->Copy(std::span<uint8_t>(bytes.data() + at, parser->TotalSize()));
        at += parser->TotalSize();
    }
    return bytes;
}

void CMasterParser::ClearParsers()
{
    for (const auto& parser : m_RootParsers)
        parser->Clear();
}

std::unique_ptr<CMasterParser> BuildStaticDataParsers()
{
    return std::make_unique<CMasterParser>();
}

bool CheckDescriptionsBindump(CMasterParser& master)
{
    return CheckDescriptionsBindump(master, ob::fs::CFileAccessPoints::Instance());
}

bool CheckDescriptionsBindump(CMasterParser& master, ob::fs::CFileAccessPoints& points)
{
    if (master.GetRootHandle())
        return true;
    ob::fs::FileBuffer buffer;
    if (!points.LoadFile(ob::fs::CPath::FromUtf8(kDescriptionsBindumpPath), buffer, -1))
    {
        DataMessage("CheckDescriptionsBindump()", "Couldn't load the description image '%s'",
                    kDescriptionsBindumpPath);
        return false;
    }
    // The image owns the buffer from here on, so the early return below releases it along with the
    // last reference.
    ImagePtr image = DescriptionImage::FromFileBuffer(buffer);
    // The five roots must be there before anything is looked up in them: a short or damaged file is
    // refused whole, as a missing one is.
    const CCollectionHandle root = CCollectionHandle::Root(image);
    for (uint32_t index = 0; index < kRootCount; ++index)
    {
        uint32_t count = 0, end = 0;
        // Only success matters here; the count and end are read and dropped.
        if (!root.RootCollection(index).ReadHeader(count, end))
        {
            DataMessage("CheckDescriptionsBindump()", "The description image '%s' is damaged (root %u)",
                        kDescriptionsBindumpPath, index);
            return false;
        }
    }
    master.SetImage(std::move(image));
    return true;
}

} // namespace game
