/*
 * Covers asset descriptions and the helpers around them: binding handlers to XML elements,
 * choosing the element of a profile, cutting long text, ownership, the binary record form, shared
 * profiles, name constants and GUIDs. LoadFromXml drives a handler through its element and
 * attribute methods; a recorder logs those calls, while the description tests inspect the fields
 * they fill. Ownership is the recurring rule: a description copies its profile unless it is made
 * in a store from that store's own profile object. Seeding GUIDs changes a state that lasts
 * between calls, so the test that does it switches back at the end.
 */
#include "engine/res/AssetConstants.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/GenerateGuidString.h"
#include "engine/res/PackageFormat.h"
#include "engine/res/ResultCodes.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace
{

using namespace ob::res;
using ob::core::XmlElementRecord;
using ob::core::XmlText;

// Borrows the text without copying it, so the string must outlive the buffer. That is why callers
// keep the joined XML in a named local instead of passing a temporary.
ob::fs::FileBuffer Buffer(const std::string& text)
{
    ob::fs::FileBuffer b;
    b.m_Data = reinterpret_cast<const uint8_t*>(text.data());
    b.m_Size = static_cast<uint32_t>(text.size());
    b.m_Kind = ob::fs::kFileBufferLent;
    return b;
}

const std::string kProlog = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Records what reaches a handler: "start:<name>", "attr:<name>=<value>", "end".
class Recorder : public CXmlSelfLoadedData
{
public:
    // The log is held by reference, so a parent and its child write into one sequence and their
    // relative order can be checked.
    explicit Recorder(std::vector<std::string>& log, std::string takes = "")
        : m_Log(log), m_Takes(std::move(takes))
    {
    }

    bool OnElement(XmlElementRecord* stack, int level, XmlHandlerEntry& entry) override
    {
        // The name comes as a pointer with a length, so the length is used instead of relying on a
        // terminator.
        const std::string name(stack[level].m_Name, stack[level].m_NameLength);
        m_Log.push_back("start:" + name);
        if (name == m_Takes)
        {
            // Filling in the entry takes the element: its attributes and end then go to the child,
            // and afterwards the parent gets OnChildEnd with the name set here. An entry left
            // alone means the element is skipped with its contents. m_Child keeps the handler
            // alive; taking a second element would destroy the first child.
            m_Child = std::make_unique<Recorder>(m_Log);
            entry.handler = m_Child.get();
            entry.name.Assign(name.c_str());
        }
        return true;
    }
    bool OnAttribute(XmlElementRecord*, int, const XmlText& name, const XmlText& value, bool) override
    {
        m_Log.push_back("attr:" + std::string(name.m_Data, name.m_Length) + "=" +
                        std::string(value.m_Data, value.m_Length));
        return true;
    }
    bool OnElementEnd() override
    {
        m_Log.push_back("end");
        return true;
    }
    bool OnChildEnd(const XmlHandlerEntry& child) override
    {
        m_Log.push_back("child-end:" + std::string(child.name.View()));
        return true;
    }

private:
    std::vector<std::string>& m_Log;
    std::string m_Takes;
    std::unique_ptr<Recorder> m_Child;
};

TEST(XmlSelfLoadedData, RootBinding)
{
    struct Case
    {
        const char* what;
        const char* root;
        // Name of the element the root recorder takes over with a child recorder.
        const char* takes;
        std::string xml;
        std::vector<std::string> expected;
    };
    // In the first case, a is offered but not taken, so neither its attribute nor b is reported.
    // In the third, the h inside the skipped s must not be mistaken for the end of the outer h, or
    // t would be lost. In the last, the child's own "end" comes before "child-end:c", and the
    // root's "end" closes the list.
    const Case cases[] = {
        {"empty root: the first element is offered like a child", "", "", "<a x='1'><b/></a>", {"start:a"}},
        {"nested root found; the outer element's attributes reach nobody",
         "AnimationData",
         "",
         "<a skip='1'><AnimationData k='v'><c/></AnimationData></a>",
         {"attr:k=v", "start:c", "end"}},
        {"a skipped child holding an element of the handler's name does not end it",
         "h",
         "",
         "<h><s><h/></s><t q='2'/></h>",
         {"start:s", "start:t", "end"}},
        {"a taken child gets its attributes and reports its end to the parent",
         "h",
         "c",
         "<h><c y='3'/></h>",
         {"start:c", "attr:y=3", "end", "child-end:c", "end"}},
    };
    for (const auto& c : cases)
    {
        // A new log and recorder per case, so events do not carry over.
        std::vector<std::string> log;
        Recorder root(log, c.takes);
        const std::string text = kProlog + c.xml;
        const auto buffer = Buffer(text);
        EXPECT_EQ(root.LoadFromXml(ob::ShortString(c.root), &buffer), kResOk) << c.what;
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST(XmlSelfLoadedData, BadInput)
{
    std::vector<std::string> log;
    Recorder root(log);
    // A null buffer is answered with an error code, as are the empty and the malformed text below.
    EXPECT_EQ(root.LoadFromXml(ob::ShortString(""), nullptr), kResBadData);
    const std::string empty;
    auto buffer = Buffer(empty);
    EXPECT_EQ(root.LoadFromXml(ob::ShortString(""), &buffer), kResBadData);
    // The quote before the 1 is not closed, so the attribute value runs on to the end of the text.
    const std::string broken = kProlog + "<a b='1></a>";
    buffer = Buffer(broken);
    EXPECT_EQ(root.LoadFromXml(ob::ShortString(""), &buffer), kResBadData);
}

class AssetDesc : public ::testing::Test
{
protected:
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
};

// Loads one description the way the cases need it: the base type "File" is the element name to
// look for, and the profile is the id that selects among such elements. It returns a value, so it
// can only use EXPECT; ASSERT needs a void function.
CCommonAssetDesc LoadCommon(const std::string& xml, const char* profile)
{
    CCommonAssetDesc desc(ob::ShortString("File"), ob::ShortString("readme"), ob::ShortString(profile));
    const std::string text = kProlog + xml;
    const auto buffer = Buffer(text);
    EXPECT_EQ(desc.LoadFromXml(desc.GetBaseType(), &buffer), kResOk);
    return desc;
}

TEST_F(AssetDesc, ProfileElementChoice)
{
    struct Case
    {
        const char* what;
        std::string xml;
        const char* profile;
        bool found;
        const char* file;
        const char* file2;
    };
    // In the second case "early.bin" is read before the id is known; the matching id then clears
    // it, so the file ends up empty. In the third, the first match completes the search and
    // "second" is ignored.
    const Case cases[] = {
        {"the wanted element among others",
         "<list><File id='low' file='l.bin'/><File id='high' file='h.bin' file2='h2.bin'/></list>", "high",
         true, "h.bin", "h2.bin"},
        {"an attribute before the id is discarded when the id matches", "<File file='early.bin' id='low'/>",
         "low", true, "", ""},
        {"only the first of two matching elements is read",
         "<r><File id='low' file='first'/><File id='low' file='second'/></r>", "low", true, "first", ""},
        {"file1 is the first file", "<File id='low' file1='one'/>", "low", true, "one", ""},
        {"no element of the profile", "<File id='low' file='l'/>", "high", false, "", ""},
    };
    for (const auto& c : cases)
    {
        const CCommonAssetDesc desc = LoadCommon(c.xml, c.profile);
        EXPECT_EQ((desc.m_Flags & CXmlAssetDesc::kFlagFound) != 0, c.found) << c.what;
        // The inside flag marks a state during parsing and must be cleared afterwards, whether or
        // not a match was found.
        EXPECT_EQ(desc.m_Flags & CXmlAssetDesc::kFlagInside, 0u) << c.what;
        if (c.found)
        {
            // The profile is only needed as a search key: a match releases it, while a failed
            // search keeps it, as the other branch checks.
            EXPECT_EQ(desc.m_Profile, nullptr) << c.what;
            EXPECT_EQ(desc.m_File.View(), c.file) << c.what;
            EXPECT_EQ(desc.m_File2.View(), c.file2) << c.what;
        }
        else
        {
            ASSERT_NE(desc.m_Profile, nullptr);
            EXPECT_EQ(desc.m_Profile->View(), c.profile);
        }
    }
}

TEST_F(AssetDesc, ParseShortStringCutsAt87)
{
    // With the terminator, 87 characters fill the 88 places, so 88 is the first length that gets
    // cut.
    const std::string ok(87, 'a'), longer(88, 'b');
    ob::ShortString out;
    ParseShortString(XmlText{ok.data(), static_cast<uint32_t>(ok.size())}, out);
    EXPECT_EQ(out.View(), ok);
    EXPECT_EQ(m_Log.Count("is too long"), 0u);
    ParseShortString(XmlText{longer.data(), static_cast<uint32_t>(longer.size())}, out);
    EXPECT_EQ(out.View(), std::string(87, 'b'));
    // The same object held another text before, so no hash of that text may remain.
    EXPECT_EQ(out.CachedHash(), 0);
    // The message quotes the whole input of 88 characters, although only 87 were stored.
    EXPECT_EQ(m_Log.Count("[xml][3]: String length '" + longer + "' is too long, must be 88 chars"), 1u);
}

TEST_F(AssetDesc, BaseTypeAndOwnership)
{
    CCommonAssetDesc desc;
    // The base type is what stands before the dot: "Font.3" gives "Font", and "Image", having no
    // dot, stays whole.
    for (auto [type, base] :
         {std::pair{"AnimatedImage.3", "AnimatedImage"}, {"Font.3", "Font"}, {"Image", "Image"}})
    {
        desc.m_Type.Assign(type);
        EXPECT_EQ(desc.GetBaseType().View(), base);
    }
    // Null is allowed and counts as not deleted.
    EXPECT_FALSE(CXmlAssetDesc::DeleteIfOwned(nullptr));
    EXPECT_TRUE(CXmlAssetDesc::DeleteIfOwned(new CCommonAssetDesc()));

    auto* stored = new CCommonAssetDesc();
    // Zero marks a description that something else holds. DeleteIfOwned then leaves it alone and
    // returns false, so the pointer is still valid for the delete below.
    stored->m_Owned = 0;
    EXPECT_FALSE(CXmlAssetDesc::DeleteIfOwned(stored));
    delete stored; // a misuse: logged
    EXPECT_EQ(m_Log.Count("[res][3]: Error using CXmlAssetDesc"), 1u);
}

TEST_F(AssetDesc, CopiesOwnTheirProfile)
{
    CCommonAssetDesc source(ob::ShortString("File"), ob::ShortString("id"), ob::ShortString("low"));
    source.m_File.Assign("f");
    source.m_Flags = 1;
    CCommonAssetDesc copy(source);
    ASSERT_NE(copy.m_Profile, nullptr);
    // The copy needs a profile object of its own; two descriptions sharing one pointer would both
    // release it.
    EXPECT_NE(copy.m_Profile, source.m_Profile);
    EXPECT_EQ(copy.m_Profile->View(), "low");
    EXPECT_EQ(copy.m_File.View(), "f");
    EXPECT_EQ(copy.m_Flags, 1u);
    EXPECT_EQ(copy.m_Owned, 1u);

    source.m_Owned = 0; // as a record held by a package: its profile is not copied
    CCommonAssetDesc fromRecord(source);
    EXPECT_EQ(fromRecord.m_Profile, nullptr);
    // The mark is not copied: the new object is owned in its own right even though its source was
    // not.
    EXPECT_EQ(fromRecord.m_Owned, 1u);
    // Put back before source goes out of scope, because deleting a description marked 0 is logged
    // as an error.
    source.m_Owned = 1;
}

TEST_F(AssetDesc, RecordRoundTrip)
{
    CCommonAssetDesc desc(ob::ShortString("Clip"), ob::ShortString("hero"), ob::ShortString("low"));
    desc.m_File.Assign("hero.xml");
    desc.m_File2.Assign("hero2.xml");
    desc.m_Package.Assign("main_package");
    desc.m_Flags = 1;
    std::vector<uint8_t> record;
    desc.WriteRecord(record);
    ASSERT_EQ(record.size(), 496u);
    // The description has a profile and is owned, yet both fields are written as 0: an address
    // from this process would mean nothing to a later reader of the bytes.
    EXPECT_EQ(pkg::LoadU32(record.data() + pkg::DescriptionRecord::kProfile), 0u);
    EXPECT_EQ(pkg::LoadU32(record.data() + pkg::DescriptionRecord::kOwned), 0u);
    // The file name's block starts at byte 196 and its characters 8 bytes further on, at 204.
    // Building a string from a bare pointer also needs the terminator to be there.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 196 + 8)), "hero.xml");

    CCommonAssetDesc back;
    ASSERT_TRUE(back.ReadRecord(record.data(), record.size()));
    EXPECT_EQ(back.m_Id.View(), "hero");
    EXPECT_EQ(back.m_Type.View(), "Clip");
    EXPECT_EQ(back.m_File.View(), "hero.xml");
    EXPECT_EQ(back.m_File2.View(), "hero2.xml");
    EXPECT_EQ(back.m_Package.View(), "main_package");
    EXPECT_EQ(back.m_Flags, 1u);
    EXPECT_EQ(back.m_Profile, nullptr);

    // One byte less than the 496 of a full record is enough to be refused.
    EXPECT_FALSE(back.ReadRecord(record.data(), 495)) << "shorter than the record";
    // The longest name has 87 characters, so 88 is the first length that has to be refused.
    record[pkg::DescriptionRecord::kFile] = 88; // length past the places
    EXPECT_FALSE(back.ReadRecord(record.data(), record.size()));
}

TEST_F(AssetDesc, ARecordsNamesReadAsTheirTextsBeforeAnyZero)
{
    // Names are read by whole character areas: what lies after a name's end must not count, and
    // a zero inside a name ends it, as assigning the text does.
    const std::string longest(87, 'x');
    // Strings with a zero inside are built with an explicit length, since a plain literal would
    // end at the zero. The last two cases put the zero at index 15 and at index 16, the last place
    // of the first sixteen and the first place of the next.
    struct Case
    {
        std::string stored; // the characters up to the stored length
        std::string read;
    } cases[] = {{"hero", "hero"},
                 {longest, longest},
                 {"", ""},
                 {std::string("he\0ro", 5), "he"},
                 {std::string("\0hero", 5), ""},
                 {std::string(15, 'a') + '\0' + "b", std::string(15, 'a')},
                 {std::string(16, 'a') + '\0' + "b", std::string(16, 'a')}};
    for (const Case& c : cases)
    {
        // Every case starts from a valid record, and only the file name is then overwritten by
        // hand.
        CCommonAssetDesc desc(ob::ShortString("File"), ob::ShortString("id"), ob::ShortString("low"));
        std::vector<uint8_t> record;
        desc.WriteRecord(record);
        uint8_t* file = record.data() + pkg::DescriptionRecord::kFile;
        std::memset(file + 8, 'z', 88); // garbage after the terminator
        std::memcpy(file + 8, c.stored.data(), c.stored.size());
        // For the longest text this is index 8 + 87 = 95, the last byte of the name's block.
        file[8 + c.stored.size()] = 0;
        // The stored length counts an inner zero and what follows it: the text with "he" and "ro"
        // around a zero has length 5 but must read as the 2 characters "he".
        pkg::StoreU16(file, static_cast<uint16_t>(c.stored.size()));
        CCommonAssetDesc back;
        ASSERT_TRUE(back.ReadRecord(record.data(), record.size())) << c.read;
        EXPECT_EQ(back.m_File.View(), c.read);
        // Checked besides the text, because leftover z characters must not make two equal names
        // differ.
        EXPECT_TRUE(back.m_File == ob::ShortString(c.read)) << c.read;
        EXPECT_EQ(back.m_File.c_str()[back.m_File.Length()], '\0');
    }
}

TEST_F(AssetDesc, DescriptionsMadeInAStoreShareItsProfileAndOthersCopyTheirs)
{
    // Held by pointer so the store can be destroyed before the test ends.
    auto store = std::make_unique<DescriptionStore>(ob::ShortString("low"));
    CXmlAssetDesc* shared =
        store->Make<CCommonAssetDesc>(ob::ShortString("File"), ob::ShortString("a"), store->Profile());
    // Compares addresses: the description points to the store's own profile object.
    EXPECT_EQ(shared->m_Profile, &store->Profile());
    // The same text elsewhere, or a description made outside the store, gets its own copy.
    const ob::ShortString low("low");
    // Sharing depends on which object is passed, not on its text: this "low" equals the store's
    // profile but lies elsewhere, so it is copied.
    CXmlAssetDesc* copied = store->Make<CCommonAssetDesc>(ob::ShortString("File"), ob::ShortString("b"), low);
    CCommonAssetDesc outside(ob::ShortString("File"), ob::ShortString("c"), store->Profile());
    for (const CXmlAssetDesc* desc : {static_cast<const CXmlAssetDesc*>(copied), static_cast<const CXmlAssetDesc*>(&outside)})
    {
        ASSERT_NE(desc->m_Profile, nullptr);
        EXPECT_NE(desc->m_Profile, &store->Profile());
        EXPECT_EQ(desc->m_Profile->View(), "low");
    }
    // Releasing or replacing a shared profile leaves the store's as it is.
    shared->ReleaseProfile();
    EXPECT_EQ(shared->m_Profile, nullptr);
    shared->SetProfile(ob::ShortString("high"));
    EXPECT_EQ(shared->m_Profile->View(), "high");
    CXmlAssetDesc* second =
        store->Make<CCommonAssetDesc>(ob::ShortString("File"), ob::ShortString("d"), store->Profile());
    // Replaces a shared profile directly, without the ReleaseProfile call used above. It must
    // neither free the store's profile nor write into it.
    second->SetProfile(ob::ShortString("mid"));
    EXPECT_EQ(store->Profile().View(), "low");
    store.reset(); // the descriptions go with it: no profile freed twice (ASan)
    // Made outside the store, this description has its own copy, which stays readable after the
    // store is gone.
    EXPECT_EQ(outside.m_Profile->View(), "low");
}

TEST(AssetConstants, NamesAndBindumps)
{
    EXPECT_EQ(MakeBindumpName(u"level1.xml").m_Path, u"_b_level1.xml");
    EXPECT_EQ(MakeBindumpName(u"level1.xml").m_AccessPoint, 0);
    EXPECT_TRUE(IsBindumpName(ob::ShortString("_b_x")));
    // The marker only counts at the start of a name.
    EXPECT_FALSE(IsBindumpName(ob::ShortString("x_b_")));
    // Type names are compared with regard to case.
    EXPECT_FALSE(kTypeAnimatedImage3.Equals(ob::ShortString("animatedimage.3")));
    EXPECT_EQ(kGraphicsTypes[3].View(), "AnimatedImage.3");
    EXPECT_EQ(kPackagesFolder.m_Path, u"packages");
    EXPECT_EQ(kPackageExtension.m_Path, u".pkg");
}

TEST(Guid, AlwaysThirtyTwoLowerCaseDigits)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "guid.oblog");
    // A set drops repeats, so 200 entries at the end mean that all 200 strings differed.
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
    {
        const std::string text = ob::misc::GenerateGuidString();
        ASSERT_EQ(text.size(), 32u) << text;
        for (char c : text)
            ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f')) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
    // Every generated string leaves exactly one log line.
    EXPECT_EQ(log.Count("[GUID][1]: Generating GUID: "), 200u);
}

TEST(GenerateGuid, ASeededRunNamesTheSameGuidsAgainAndAnotherSeedOthers)
{
    const auto three = [](uint64_t seed)
    {
        // Seeding restarts the sequence, so calling the lambda twice with 7 gives the same three
        // strings, whatever was generated before.
        ob::misc::SeedGuids(seed);
        std::vector<std::string> guids;
        for (int i = 0; i < 3; ++i)
            guids.push_back(ob::misc::GenerateGuidString());
        return guids;
    };
    const std::vector<std::string> first = three(7);
    EXPECT_EQ(three(7), first);
    EXPECT_NE(three(8), first);
    // Within one seeded run the strings must still differ from one another.
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(first[0].size(), 32u);
    ob::misc::UseSystemGuids();
    EXPECT_NE(three(7)[0], std::string()) << "seeding again after the system's works";
    // Leaves the system source in place, so later tests in the same process do not get repeatable
    // GUIDs.
    ob::misc::UseSystemGuids();
}

} // namespace
