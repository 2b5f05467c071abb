#pragma once
// A platform entry for the duration of a test, with netlib's real global context and session manager
// in its factory slots (a test may replace any slot before the entry is made). Header-only; the test
// program links kesh_netlib.

#include "kesh/Entry.h"
#include "netlib/SessionManager.h"

#include <memory>

namespace testing_support
{

class KeshEntryForTest
{
public:
    explicit KeshEntryForTest(kesh::ServiceFactories factories = {})
    {
        if (!factories.netlibGlobalContext)
            factories.netlibGlobalContext = [] { return std::make_shared<netlib::CurlGlobalContext>(); };
        if (!factories.sessionManager)
            factories.sessionManager = [] { return std::make_shared<netlib::SessionManager>(); };
        kesh::ClearServiceFactories();
        kesh::RegisterServiceFactories(factories);
        kesh::detail::CreateKesh();
    }
    // Services made through the entry must be released before this goes.
    ~KeshEntryForTest()
    {
        kesh::DestroyKesh();
        kesh::ClearServiceFactories();
    }
    KeshEntryForTest(const KeshEntryForTest&) = delete;
    KeshEntryForTest& operator=(const KeshEntryForTest&) = delete;
};

} // namespace testing_support
