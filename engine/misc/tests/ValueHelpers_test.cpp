/*
 * Checks the small value helpers: the scale matrix, file-name splitting and the intrusive
 * reference count. The counting tests use Counted, whose destructor reports to an int owned by the
 * test, so a deletion can be seen after the object is gone.
 */
#include "engine/misc/CRefCountedObj.h"
#include "engine/misc/ValueHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using ob::misc::CRefCountedObj;
using ob::misc::CRefPtr;
using ob::misc::FloatMatrix;

TEST(MakeScaleMatrix, OverwritesAllNineValues)
{
    // Prefilled with 7.5 to 15.5, none of which is an expected value, so an element left unwritten
    // shows up.
    FloatMatrix m;
    float* data = m.Data();
    for (int i = 0; i < 9; ++i)
        data[i] = 7.5f + static_cast<float>(i);
    FloatMatrix& result = ob::misc::MakeScaleMatrix(m, 2.0f, -3.0f);
    EXPECT_EQ(&result, &m);
    const float expected[9] = {2, 0, 0, 0, -3, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(data[i], expected[i]) << i;

    ob::misc::MakeScaleMatrix(m, 1.0f, 1.0f);
    const FloatMatrix identity;
    // Compares bytes, which also catches a -0.0 that == would accept as 0.
    EXPECT_EQ(std::memcmp(&m, &identity, sizeof m), 0);
}

TEST(GetFileName, TableOfPaths)
{
    struct Case
    {
        const char16_t* path;
        const char16_t* name;
    };
    const Case cases[] = {
        {u"ui/buttons/ok.png", u"ok.png"},
        {u"ui\\buttons\\ok.png", u"ok.png"},
        {u"ui/buttons\\ok.png", u"ok.png"},
        {u"ok.png", u"ok.png"},
        {u"ui/", u""},
        {u"", u""},
        {u"\\ok", u"ok"},
    };
    for (const Case& c : cases)
    {
        const ob::fs::CPath name = ob::misc::GetFileName(c.path);
        EXPECT_EQ(name.m_Path, c.name);
        EXPECT_EQ(name.m_AccessPoint, 0);
    }
}

struct Counted : CRefCountedObj
{
    // The counter is borrowed and must outlive every Counted that points to it.
    explicit Counted(int* deaths) : m_Deaths(deaths) {}
    ~Counted() override { ++*m_Deaths; }
    int* m_Deaths;
};

TEST(CRefCountedObj, LastReleaseDeletesAndManyHoldersAreSafe)
{
    int deaths = 0;
    {
        CRefPtr<Counted> first(new Counted(&deaths));
        // Far more holders than an 8-bit count could take.
        std::vector<CRefPtr<Counted>> holders(300, first);
        // 300 copies plus first; a count kept in 8 bits would read 45 here.
        EXPECT_EQ(first->GetRefCount(), 301u);
        holders.clear();
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(first->GetRefCount(), 1u);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(CRefCountedObj, CopyStartsWithoutHolders)
{
    int deaths = 0;
    CRefPtr<Counted> a(new Counted(&deaths));
    // Had the count been copied along with the object, b would start at 2 and the reset below
    // would delete nothing.
    CRefPtr<Counted> b(new Counted(*a));
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_EQ(b->GetRefCount(), 1u);
    b.reset();
    EXPECT_EQ(deaths, 1);
}

} // namespace
