// Clusters: closed ones hide their buildings and swallow taps; clearing flag bit 0 opens one in the
// next frame with a 100 ms fog fade, reported once; a cluster saved open opens without a fade.

#include "Game/Map/tests/MapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace map_test;

class Clusters : public MapTest
{
protected:
    void SetUp() override
    {
        MapScene()
            .Add(MapBuilding("house_a", "House", 150, 150))
            .Add(MapBuilding("house_out", "House", 3500, 2500))
            .Add(MapCluster("cluster_01", 0, 0, 1000, 1000))
            .Add(MapCluster("cluster_02", 1000, 0, 1000, 1000));
        Config(R"(<Map><S><Buildings><House id="house_a"/><House id="house_out"/></Buildings></S></Map>)");
    }
    game::CCluster* Cluster(const char* name) const { return m_Map->FindCluster(ob::ShortString(name)); }
    static bool Has(const std::vector<std::string>& names, const char* name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(Clusters, AClosedClusterOpensTheFrameAfterItsBit0IsCleared)
{
    Build();
    game::Building* house = Find("house_a");
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->GetCluster(), Cluster("cluster_01"));
    EXPECT_EQ(Find("house_out")->GetCluster(), nullptr); // in no cluster: counts as closed

    // Closed: the building draws nothing and a tap on a disabled building opens nothing.
    Frame();
    EXPECT_FALSE(Has(Draw(), "disabled"));
    EXPECT_TRUE(Has(Draw(), "fog"));
    house->OnClick({150, 150});
    EXPECT_TRUE(m_World.m_Screen->Opened().empty());

    // The script clears bit 0: open in the next frame, reported once to statistics and triggers.
    Cluster("cluster_01")->m_Flags &= static_cast<uint16_t>(~qe::kFlagNoInput);
    Frame();
    EXPECT_TRUE(Cluster("cluster_01")->IsOpen());
    EXPECT_TRUE(m_State.GetClusterState(ob::ShortString("cluster_01")).m_Enabled.Get());
    qe::CSceneObject* fog = Child("cluster_01", "fog");
    EXPECT_FALSE(fog->IsHidden());
    Run(100 + 2 * m_Time.FrameMs());
    EXPECT_TRUE(fog->IsHidden());
    Run(500);
    EXPECT_EQ(m_World.m_Statistics->m_Sent, std::vector<std::string>{"open_cluster cluster_01"});
    EXPECT_EQ(m_World.m_Triggers->m_Fed,
              (std::vector<std::string>{"open_cluster 01", "open_cluster cluster_01"}));
    EXPECT_FALSE(Cluster("cluster_02")->IsOpen());

    // Open: the building draws and a tap on it while disabled opens the after-blocker window.
    EXPECT_TRUE(Has(Draw(), "disabled"));
    house->OnClick({150, 150});
    EXPECT_EQ(m_World.m_Screen->Opened(), std::vector<std::string>{"after_blocker"});
    house->ShowEnabled(false);
    house->OnClick({150, 150});
    EXPECT_EQ(m_World.m_Screen->Opened().size(), 1u);
}

TEST_F(Clusters, AClusterSavedOpenShowsNoFogAndPlaysNoFade)
{
    m_State.GetClusterState(ob::ShortString("cluster_01")).m_Enabled.Set(true);
    Build();
    qe::CSceneObject* fog = Child("cluster_01", "fog");
    EXPECT_TRUE(fog->IsHidden());
    EXPECT_EQ(fog->m_Alpha, -1.0f); // no fade ran
    Frame();
    EXPECT_TRUE(Find("house_a")->IsClusterOpen());
    EXPECT_TRUE(m_World.m_Statistics->m_Sent.empty());
    // A cluster without saved state is still closed and keeps its fog.
    EXPECT_FALSE(Child("cluster_02", "fog")->IsHidden());
}

} // namespace
