// The registry answers the test double until something is installed, restores what a scope replaced,
// lets an implementation's destructor use the registry, and names the declared interfaces that
// nothing installed.

#include "Game/Services/ServiceRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct IGreeter
{
    virtual ~IGreeter() = default;
    virtual int Greet() = 0;
    static std::shared_ptr<IGreeter> CreateDouble();
};

struct CGreeterDouble : IGreeter
{
    int Greet() override { return 0; }
};

std::shared_ptr<IGreeter> IGreeter::CreateDouble()
{
    return std::make_shared<CGreeterDouble>();
}

struct CGreeter : IGreeter
{
    explicit CGreeter(int value) : value(value) {}
    int Greet() override { return value; }
    int value;
};

// Installs another greeter from its destructor: Clear must not hold its lock while releasing.
struct CReinstallingGreeter : IGreeter
{
    ~CReinstallingGreeter() override { game::InstallService<IGreeter>(std::make_shared<CGreeter>(9)); }
    int Greet() override { return 5; }
};

TEST(ServiceRegistryTest, TheDoubleAnswersUntilInstalledAndScopesRestore)
{
    game::CServiceRegistry::Instance().Clear();
    game::CServiceRegistry::Instance().SetDouble<IGreeter>(&IGreeter::CreateDouble);
    auto inert = game::Service<IGreeter>();
    EXPECT_EQ(inert->Greet(), 0);
    EXPECT_EQ(game::Service<IGreeter>(), inert) << "one inert default per interface";
    EXPECT_FALSE(game::CServiceRegistry::Instance().IsInstalled<IGreeter>());

    {
        game::CScopedService<IGreeter> outer(std::make_shared<CGreeter>(1));
        EXPECT_EQ(game::Service<IGreeter>()->Greet(), 1);
        auto kept = game::Service<IGreeter>();
        {
            game::CScopedService<IGreeter> inner(std::make_shared<CGreeter>(2));
            EXPECT_EQ(game::Service<IGreeter>()->Greet(), 2);
        }
        EXPECT_EQ(game::Service<IGreeter>()->Greet(), 1);
        game::InstallService<IGreeter>(std::make_shared<CGreeter>(3));
        EXPECT_EQ(kept->Greet(), 1) << "a kept pointer outlives its replacement";
    }
    EXPECT_EQ(game::Service<IGreeter>()->Greet(), 0);
    EXPECT_FALSE(game::CServiceRegistry::Instance().IsInstalled<IGreeter>());
}

TEST(ServiceRegistryTest, ClearReleasesOutsideItsLock)
{
    game::CServiceRegistry::Instance().SetDouble<IGreeter>(&IGreeter::CreateDouble);
    game::CServiceRegistry::Instance().Clear();
    game::InstallService<IGreeter>(std::make_shared<CReinstallingGreeter>());
    EXPECT_EQ(game::Service<IGreeter>()->Greet(), 5);
    game::CServiceRegistry::Instance().Clear();
    EXPECT_EQ(game::Service<IGreeter>()->Greet(), 9);
    game::CServiceRegistry::Instance().Clear();
}

struct IWaver
{
    virtual ~IWaver() = default;
    static std::shared_ptr<IWaver> CreateDouble() { return std::make_shared<IWaver>(); }
};

struct IInstalledWaver
{
    virtual ~IInstalledWaver() = default;
    static std::shared_ptr<IInstalledWaver> CreateDouble() { return std::make_shared<IInstalledWaver>(); }
};

// The reporter hears of each interface's first inert answer once, by name, and may itself use the
// registry; an installed interface is never reported.
TEST(ServiceRegistryTest, TheFirstDoubleAnswerOfEachInterfaceIsReportedByName)
{
    auto& registry = game::CServiceRegistry::Instance();
    std::vector<std::string> reports;
    registry.SetDoubleReporter(
        [&](const std::string& name)
        {
            reports.push_back(name);
            (void)game::Service<IInstalledWaver>();
        });
    registry.SetDouble<IWaver>(&IWaver::CreateDouble);
    registry.SetDouble<IInstalledWaver>(&IInstalledWaver::CreateDouble);
    game::CScopedService<IInstalledWaver> installed(std::make_shared<IInstalledWaver>());
    (void)game::Service<IWaver>();
    (void)game::Service<IWaver>();
    (void)game::Service<IInstalledWaver>();
    registry.SetDoubleReporter(nullptr);
    EXPECT_EQ(reports, std::vector<std::string>{"(anonymous namespace)::IWaver"});
    EXPECT_EQ(game::CServiceRegistry::InterfaceName(typeid(IGreeter)), "(anonymous namespace)::IGreeter");
}

struct IDeclared
{
    virtual ~IDeclared() = default;
    inline static const game::CServiceDeclaration<IDeclared> kServiceDeclaration{};
};

struct INeverAskedFor
{
    virtual ~INeverAskedFor() = default;
    inline static const game::CServiceDeclaration<INeverAskedFor> kServiceDeclaration{};
};

// An interface is known by its declaration from the program's start: one never asked for is listed
// as missing until something installs it.
TEST(ServiceRegistryTest, EveryDeclaredInterfaceWithoutAnImplementationIsListed)
{
    auto& registry = game::CServiceRegistry::Instance();
    registry.Clear();
    const auto listed = [&](const std::string& name)
    {
        const std::vector<std::string> missing = registry.Uninstalled();
        return std::find(missing.begin(), missing.end(), name) != missing.end();
    };
    EXPECT_TRUE(listed("(anonymous namespace)::IDeclared"));
    EXPECT_TRUE(listed("(anonymous namespace)::INeverAskedFor"));
    {
        game::CScopedService<IDeclared> installed(std::make_shared<IDeclared>());
        EXPECT_FALSE(listed("(anonymous namespace)::IDeclared"));
        EXPECT_TRUE(listed("(anonymous namespace)::INeverAskedFor"));
    }
    EXPECT_TRUE(listed("(anonymous namespace)::IDeclared"));
}

// With neither an implementation nor a double, the program stops naming the interface rather than
// run on a null answer.
TEST(ServiceRegistryDeathTest, AnInterfaceWithNothingToAnswerStopsTheProgramByName)
{
    EXPECT_DEATH((void)game::Service<INeverAskedFor>(),
                 "Nothing installed for \\(anonymous namespace\\)::INeverAskedFor");
}

} // namespace
