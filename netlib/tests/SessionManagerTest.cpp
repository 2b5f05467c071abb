#include "netlib/SessionManager.h"

#include <gtest/gtest.h>

namespace
{

using namespace netlib;

TEST(SessionManager, NamesAreUniqueWhileSessionsLive)
{
    CurlGlobalContext curl;
    SessionManager manager;
    auto a = manager.CreateHttpSession("a", 0);
    auto a1 = manager.CreateHttpSession("a", 0);
    EXPECT_EQ(a->GetName(), "a");
    EXPECT_EQ(a1->GetName(), "a__n__1");
    EXPECT_EQ(manager.GetActiveHttpSession("a__n__1"), a1);
    a.reset();
    a1.reset();
    EXPECT_EQ(manager.GetActiveHttpSession("a"), nullptr); // released
    EXPECT_EQ(manager.CreateHttpSession("a", 0)->GetName(), "a");

    auto u = manager.CreateHttpSession("", 0);
    auto u1 = manager.CreateHttpSession("", 7);
    EXPECT_EQ(u->GetName(), "_unnamed_httpsession");
    EXPECT_EQ(u1->GetName(), "_unnamed_httpsession__n__1");
    EXPECT_EQ(manager.GetActiveHttpSession("never"), nullptr);

    // A caller's own "__n__" is part of its base name.
    auto odd = manager.CreateHttpSession("x__n__y", 0);
    auto odd1 = manager.CreateHttpSession("x__n__y", 0);
    EXPECT_EQ(odd1->GetName(), "x__n__y__n__1");
    odd.reset();
    odd1.reset();
    EXPECT_EQ(manager.CreateHttpSession("x__n__y", 0)->GetName(), "x__n__y");
}

TEST(SessionManager, WorkerPriorityPerKey)
{
    CurlGlobalContext curl;
    SessionManager manager;
    EXPECT_EQ(manager.GetWorkerThreadPriority(42).value, 0);
    manager.SetWorkerThreadPriority(42, kesh::common::ThreadPriority{-1});
    EXPECT_EQ(manager.GetWorkerThreadPriority(42).value, -1);
    EXPECT_EQ(manager.GetWorkerThreadPriority(43).value, 0);
}

} // namespace
