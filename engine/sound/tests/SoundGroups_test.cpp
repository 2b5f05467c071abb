// Sound groups: the built-ins and "properties/custom_sound_groups.xml" read from the working folder.

#include "SoundTestSupport.h"
#include "engine/sound/SoundGroups.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ob::sound;
using ob::ShortString;

namespace
{

// The group file is looked up relative to the working folder, which belongs to the whole process,
// as do the loaded groups. Each test therefore moves into its own temporary folder with the groups
// reset, and TearDown undoes both so that nothing carries over to other tests. The folder is left
// before m_Dir is destroyed.
class SoundGroupsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        ResetCustomSoundGroups();
    }
    void TearDown() override
    {
        ResetCustomSoundGroups();
        std::filesystem::current_path(m_Previous);
    }
    // Has to run before the first group lookup of a test, because that lookup reads the file; a
    // later change needs LoadCustomSoundGroups to take effect.
    void WriteGroups(const std::string& body)
    {
        m_Dir.MakeFolder("properties");
        m_Dir.Write("properties/custom_sound_groups.xml",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CustomSoundGroups>\n" + body +
                        "</CustomSoundGroups>\n");
    }

    testing_support::TempDir m_Dir;
    std::filesystem::path m_Previous;
    sound_test::LogCapture m_Log;
};

} // namespace

TEST_F(SoundGroupsTest, CustomGroupsFromTheFile)
{
    WriteGroups("  <sound_group id=\"event_sound\" numeric_id=\"4\"/>\n"
                "  <sound_group id=\"claims_music\" numeric_id=\"2\"/>\n"
                "  <sound_group id=\"padded\" numeric_id=\"05\"/>\n"
                "  <sound_group id=\"broken\" numeric_id=\"x7\"/>\n"
                "  <sound_group id=\"no_number\"/>\n"
                "  <other id=\"not_a_group\" numeric_id=\"9\"/>\n");
    EXPECT_EQ(GetSoundGroupId(ShortString("event_sound")), 4);
    // The lookup of another name has already logged the bad entry, which shows that the whole file
    // was read at that point.
    EXPECT_EQ(m_Log.Count("sound", 3, "Sound group 'broken' has numeric_id 'x7'"), 1) << "logged when read";
    EXPECT_EQ(GetSoundGroupName(4), "event_sound");
    EXPECT_EQ(GetSoundGroupId(ShortString("claims_music")), 2);
    // The custom name still leads to 2, but 2 leads back to the built-in name, so the two
    // directions need not match.
    EXPECT_EQ(GetSoundGroupName(2), "music") << "built-in ids resolve first";
    EXPECT_EQ(GetSoundGroupId(ShortString("padded")), 5);
    // A group without numeric_id gets 0 and is found without a message. That is why the log still
    // holds a single line here.
    EXPECT_EQ(GetSoundGroupId(ShortString("no_number")), 0);
    EXPECT_EQ(m_Log.Lines().size(), 1u);

    // "05" is not the text of 5; "x7" was skipped; "other" elements are not groups.
    struct Case
    {
        uint8_t id;
        const char* line;
    } const kMissing[] = {{5, "Can not find specified sound group num '5'"},
                          {7, "Can not find specified sound group num '7'"},
                          {9, "Can not find specified sound group num '9'"}};
    for (const Case& c : kMissing)
    {
        EXPECT_EQ(GetSoundGroupName(c.id), "other");
        EXPECT_EQ(m_Log.Count("sound", 3, c.line), 1) << c.line;
    }
    // 0 is also the id of "other", so only the log tells an unknown name from that group.
    EXPECT_EQ(GetSoundGroupId(ShortString("broken")), 0);
    EXPECT_EQ(m_Log.Count("sound", 3, "Can not find specified sound group 'broken'"), 1);
    EXPECT_EQ(GetSoundGroupId(ShortString("not_a_group")), 0);
}

TEST_F(SoundGroupsTest, BuiltInNamesAreExact)
{
    // An empty but well-formed file adds no groups and no log lines, so the zero count below
    // covers the built-in lookups alone.
    WriteGroups("");
    struct Case
    {
        const char* name;
        uint8_t id;
    } const kCases[] = {{"other", 0}, {"sound", 1}, {"music", 2}, {"voice", 3}};
    for (const Case& c : kCases)
    {
        EXPECT_EQ(GetSoundGroupId(ShortString(c.name)), c.id) << c.name;
        EXPECT_EQ(GetSoundGroupName(c.id), c.name);
    }
    EXPECT_EQ(m_Log.Lines().size(), 0u);
    // Names are compared with case, so "Voice" is unknown and falls back to 0.
    EXPECT_EQ(GetSoundGroupId(ShortString("Voice")), 0);
    EXPECT_EQ(m_Log.Count("sound", 3, "Can not find specified sound group 'Voice'"), 1);
}

TEST_F(SoundGroupsTest, WithoutTheFileOnlyBuiltInsResolveAndTheFileIsReadOnce)
{
    EXPECT_EQ(GetSoundGroupId(ShortString("music")), 2);
    // The file is missing at this point, and that result is kept as well: creating it afterwards
    // changes nothing until it is loaded explicitly.
    EXPECT_EQ(GetSoundGroupId(ShortString("event_sound")), 0);
    EXPECT_EQ(m_Log.Count("sound", 3, "Can not find specified sound group 'event_sound'"), 1);
    EXPECT_EQ(GetSoundGroupName(4), "other");
    // Written after the first lookup: not read again in this run.
    WriteGroups("  <sound_group id=\"event_sound\" numeric_id=\"4\"/>\n");
    EXPECT_EQ(GetSoundGroupId(ShortString("event_sound")), 0);
    // An explicit load reads the file again even though a lookup has already tried it, and the
    // name now gives 4 instead of 0.
    LoadCustomSoundGroups();
    EXPECT_EQ(GetSoundGroupId(ShortString("event_sound")), 4);
}

TEST_F(SoundGroupsTest, MalformedFileLeavesOnlyTheBuiltIns)
{
    m_Dir.MakeFolder("properties");
    // The text breaks off inside an attribute, so it cannot be parsed. The built-ins must still
    // resolve, and an id outside them falls back to "other".
    m_Dir.Write("properties/custom_sound_groups.xml",
                "<?xml version=\"1.0\"?><CustomSoundGroups><sound_group id=");
    EXPECT_EQ(GetSoundGroupId(ShortString("voice")), 3);
    EXPECT_EQ(GetSoundGroupName(4), "other");
}
