/*
 * Pins the text rules of Path, largely through tables of input and expected output: how separators
 * are normalised, where parent, name and extension are cut, and how paths join, split and compare.
 * The UTF-8 text is the usual yardstick, and one test checks that the wide and ANSI views follow
 * it through successive changes. The separator belongs to the individual Path and takes part in
 * equality. Normalising happens on construction unless it is switched off.
 */
#include "kesh/filesystem/Path.h"

#include "testing/KeshLogCapture.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using kesh::filesystem::Path;

TEST(KeshPath, NormalForm)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // Runs of separators shrink to one and a trailing one is dropped, with two exceptions. A
    // leading pair before a name survives, so three shrink to two, and a path made up of
    // separators alone keeps one.
    const Case cases[] = {
        {"C:/Games//x/", "C:\\Games\\x"},
        {"\\\\host\\dir", "\\\\host\\dir"},
        {"\\\\\\x", "\\\\x"},
        {"\\\\", "\\"},
        {"\\", "\\"},
        {"/", "\\"},
        {"C:\\", "C:"},
        {"a//\\/b\\\\", "a\\b"},
        {":appdata/x", ":appdata\\x"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Path(c.in).GetUtf8(), c.out) << c.in;
    EXPECT_EQ(Path(std::string("a//b"), false).GetUtf8(), "a//b") << "normalising was not asked";
}

TEST(KeshPath, Queries)
{
    struct Case
    {
        const char* path;
        bool absolute;
        const char* parent;
        const char* fileName;
        const char* extension;
    };
    // A drive or a leading double separator makes a path absolute; a single leading one does not.
    // The parent of a name directly under the root is the root itself. The extension starts after
    // the last dot of the file name, so ".cfg" has "cfg", "f." has none, and the dot in "a.b" is
    // ignored as part of a directory.
    const Case cases[] = {
        {"\\\\host\\dir", true, "\\\\host", "dir", ""},
        {"\\dir", false, "\\", "dir", ""},
        {"C:\\a", true, "C:", "a", ""},
        {"C:", true, "", "C:", ""},
        {"\\a", false, "\\", "a", ""},
        {"a.b\\c", false, "a.b", "c", ""},
        {"x.tar.gz", false, "", "x.tar.gz", "gz"},
        {".cfg", false, "", ".cfg", "cfg"},
        {"d\\f.", false, "d", "f.", ""},
        {"x", false, "", "x", ""},
        {"", false, "", "", ""},
    };
    for (const auto& c : cases)
    {
        const Path p(c.path);
        EXPECT_EQ(p.IsAbsolute(), c.absolute) << c.path;
        EXPECT_EQ(p.GetParent().GetUtf8(), c.parent) << c.path;
        EXPECT_EQ(p.GetFileName().GetUtf8(), c.fileName) << c.path;
        EXPECT_EQ(p.GetExtension().GetUtf8(), c.extension) << c.path;
    }
}

TEST(KeshPath, JoinAndAppend)
{
    struct Case
    {
        const char* left;
        const char* right;
        const char* joined;
    };
    // Joining supplies a separator where none is present, so "C:" with a slash-led x gets just
    // one. A lone root joined to a slash-led x gives two, as a leading pair is kept. An empty side
    // adds nothing.
    const Case cases[] = {
        {"\\", "x", "\\x"},   {"\\", "\\x", "\\\\x"},    {"C:", "\\x", "C:\\x"}, {"C:\\a", "", "C:\\a"},
        {"", "b/c/", "b\\c"}, {"a", "b//c/", "a\\b\\c"}, {"a", "/b", "a\\b"},    {"", "", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ((Path(c.left) / c.right).GetUtf8(), c.joined) << c.left << " / " << c.right;
        EXPECT_EQ((Path(c.left) / std::string(c.right)).GetUtf8(), c.joined);
        EXPECT_EQ((Path(c.left) / Path(c.right)).GetUtf8(), c.joined);
        Path inPlace(c.left);
        inPlace /= c.right;
        EXPECT_EQ(inPlace.GetUtf8(), c.joined);
    }
    // The UTF-16 operand is converted, so each accented letter becomes the two bytes C3 A9.
    EXPECT_EQ((Path("dl") / u"\u00E9t\u00E9").GetUtf8(), "dl\\\xC3\xA9t\xC3\xA9");
    // Plus adds raw text with no separator, as a suffix needs.
    EXPECT_EQ((Path("dir\\file") + ".fdstate").GetUtf8(), "dir\\file.fdstate");
    Path p("a");
    // The result is normalised again: "a_tmp/" loses its trailing slash.
    p += "_tmp/";
    EXPECT_EQ(p.GetUtf8(), "a_tmp");
}

TEST(KeshPath, SplitStartsWithAndRemoveExtension)
{
    auto texts = [](const std::vector<Path>& pieces)
    {
        std::vector<std::string> out;
        for (const auto& p : pieces)
            out.push_back(p.GetUtf8());
        return out;
    };
    // The leading pair comes back as one piece holding a single separator, not as empty pieces.
    EXPECT_EQ(texts(Path("\\\\srv\\a").Split('\\')), (std::vector<std::string>{"\\", "srv", "a"}));
    EXPECT_EQ(texts(Path("C:\\a\\b").Split('\\')), (std::vector<std::string>{"C:", "a", "b"}));
    EXPECT_TRUE(Path("").Split('\\').empty());

    EXPECT_TRUE(Path(":appdata\\x").StartsWith(":appdata"));
    EXPECT_TRUE(Path("x").StartsWith(""));
    // An empty path starts with nothing, not even the empty prefix that other paths accept.
    EXPECT_FALSE(Path("").StartsWith(""));
    EXPECT_FALSE(Path("ab").StartsWith("abc"));

    Path file("d.x\\name.tar.gz");
    // Removes the last extension only, and leaves the dot in the directory alone.
    file.RemoveExtension();
    EXPECT_EQ(file.GetUtf8(), "d.x\\name.tar");
    Path noExt("d.x\\name");
    noExt.RemoveExtension();
    EXPECT_EQ(noExt.GetUtf8(), "d.x\\name");
}

TEST(KeshPath, ViewsFollowEveryChange)
{
    Path p("caf\xC3\xA9\\a");
    Path q("other");
    // The views are read before the path changes, so a conversion kept from the old text would
    // show up as a mismatch later.
    EXPECT_EQ(p.GetWide(), u"caf\u00E9\\a");
    EXPECT_EQ(p.GetAnsi(), "caf\xC3\xA9\\a");
    p = q;
    EXPECT_EQ(p.GetWide(), u"other");
    EXPECT_STREQ(p.GetAnsiCStr(), "other");
    p /= "x";
    EXPECT_EQ(p.GetWide(), u"other\\x");
    p += ".y";
    EXPECT_EQ(p.GetAnsi(), "other\\x.y");
    p.RemoveExtension();
    EXPECT_EQ(p.GetAnsi(), "other\\x");
    p = u"w/\u00E9";
    EXPECT_EQ(p.GetUtf8(), "w\\\xC3\xA9");
    EXPECT_EQ(p.GetWide(), u"w\\\u00E9");
    Path moved(std::move(p));
    EXPECT_EQ(moved.GetAnsi(), "w\\\xC3\xA9");
}

TEST(KeshPath, EqualityOrderAndSeparators)
{
    Path back("a/b");
    Path fwd("a/b");
    // Rewrites the text as well: fwd changes from backslash form to a/b, while back keeps its
    // backslash.
    fwd.SetValidSlash('/');
    EXPECT_EQ(fwd.GetUtf8(), "a/b");
    EXPECT_FALSE(back == fwd) << "same text, different separators";
    fwd.SetValidSlash('\\');
    EXPECT_TRUE(back == fwd);

    // Order is case-sensitive by character code: B is 66, a is 97 and b is 98.
    std::map<Path, int> byPath{{Path("b"), 2}, {Path("a\\z"), 1}, {Path("B"), 0}};
    std::vector<std::string> order;
    for (const auto& [k, v] : byPath)
        order.push_back(k.GetUtf8());
    EXPECT_EQ(order, (std::vector<std::string>{"B", "a\\z", "b"}));

    Path d("x\\y");
    // With false, just the setting changes; the text keeps its old separator until Normalize runs.
    d.SetValidSlash('/', false);
    EXPECT_EQ(d.GetUtf8(), "x\\y");
    d.Normalize();
    EXPECT_EQ(d.GetUtf8(), "x/y");
}

TEST(KeshPath, OnlySlashesAreSeparators)
{
    testing_support::KeshLogCapture capture;
    Path p(std::string("a/b\\c"), false);
    // The failed check logs but does not stop the call: 'x' is stored and replaces '/', while the
    // backslash stays.
    p.SetValidSlash('x');
    EXPECT_EQ(p.GetValidSlash(), 'x');
    EXPECT_EQ(p.GetUtf8(), "axb\\c") << "'/' is now the invalid separator";
    // The message quotes the condition's source text, so renaming the names in that check changes
    // this string.
    EXPECT_EQ(capture.Texts(64),
              (std::vector<std::string>{"Use only '\\' or '/' (Expected: _validSlash == SymbSlash || "
                                        "_validSlash == SymbBackSlash)"}));
}

} // namespace
