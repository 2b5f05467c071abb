// The widget-effect registry: order of the names, exact look-up, registering and creating.

#include "engine/gui/WidgetEffectRegistry.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ob;
using namespace ob::gui;

namespace
{

// Carries the name its creator was made with, so a test can tell which creator produced an effect.
class NamedEffect : public CEffect
{
public:
    explicit NamedEffect(WString name) : name(std::move(name)) {}
    WString name;
};

// The lambda holds its own copy of the name, because the argument may be a temporary that is gone
// before the creator is called.
WidgetEffectRegistry::Creator Making(const WString& name)
{
    return [name] { return EffectPtr(misc::MakeRef<NamedEffect>(name)); };
}

TEST(WidgetEffectRegistry, KeepsNamesInCodeUnitOrderAndFindsThemExactly)
{
    // Registered out of order; U+D83D (a high surrogate) sorts before U+FF21 by code unit, although
    // the character it starts lies above U+FF21.
    const std::vector<WString> registered = {u"slide", u"fade_in", u"\U0001F600", u"Fade",
                                             u"fade",  u"\uFF21",  u"",           u"fade_"};
    WidgetEffectRegistry registry;
    for (const WString& name : registered)
        EXPECT_TRUE(registry.Register(name, Making(name)));
    // Comparison goes by raw code unit: 'F' (0x46) precedes 'f' (0x66), and a name precedes the
    // longer names it begins, so "fade" comes before "fade_" and "fade_in".
    EXPECT_EQ(registry.Names(), (std::vector<WString>{u"", u"Fade", u"fade", u"fade_", u"fade_in", u"slide",
                                                      u"\U0001F600", u"\uFF21"}));

    struct Case
    {
        WString name;
        bool found;
    };
    // The near misses differ by case, a missing letter or a trailing space. The last one is the
    // first half of the registered surrogate pair, which must not match as a prefix.
    const Case kCases[] = {
        {u"fade", true},      {u"Fade", true},    {u"FADE", false}, {u"fad", false},
        {u"fade_in ", false}, {u"fade_in", true}, {u"", true},      {WString(1, char16_t(0xD83D)), false},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(registry.IsRegistered(c.name), c.found);
        const EffectPtr effect = registry.Create(c.name);
        // Create answers null for an unknown name.
        ASSERT_EQ(effect != nullptr, c.found);
        if (effect)
        {
            EXPECT_EQ(static_cast<NamedEffect*>(effect.get())->name, c.name);
        }
    }
}

TEST(WidgetEffectRegistry, FirstRegistrationWinsAndEachCreateMakesANewEffect)
{
    WidgetEffectRegistry registry;
    EXPECT_TRUE(registry.Register(u"fade", Making(u"first")));
    EXPECT_FALSE(registry.Register(u"fade", Making(u"second")));
    // A null creator is refused and leaves no entry, so Create does not meet an empty function.
    EXPECT_FALSE(registry.Register(u"empty", nullptr));
    EXPECT_FALSE(registry.IsRegistered(u"empty"));
    const EffectPtr a = registry.Create(u"fade");
    const EffectPtr b = registry.Create(u"fade");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(static_cast<NamedEffect*>(a.get())->name, u"first");

    // A creator that takes its own name out is still called to its end.
    EXPECT_TRUE(registry.Register(u"once",
                                  [&registry]
                                  {
                                      // This removes the entry whose creator is running at that
                                      // moment. Create must keep the callable alive until it
                                      // returns, or the lambda would be destroyed in the middle of
                                      // its own call.
                                      registry.Unregister(u"once");
                                      return EffectPtr(misc::MakeRef<NamedEffect>(u"once"));
                                  }));
    EXPECT_NE(registry.Create(u"once"), nullptr);
    EXPECT_FALSE(registry.IsRegistered(u"once"));
    // The creator has already taken the name out, so there is nothing left to remove.
    EXPECT_FALSE(registry.Unregister(u"once"));
    EXPECT_TRUE(registry.Unregister(u"fade"));
    EXPECT_EQ(registry.Create(u"fade"), nullptr);

    EXPECT_EQ(&WidgetEffectRegistry::Instance(), &WidgetEffectRegistry::Instance());
}

} // namespace
