#pragma once
// A platform entry for the duration of a test, with every real service in its factory slots
// (kesh::RegisterAllServiceFactories); the factories given replace theirs. Header-only; the test
// program links kesh_services.

#include "kesh/AllServices.h"
#include "kesh/Entry.h"
#include "netlib/SessionManager.h"

#include <memory>

namespace testing_support
{

class KeshEntryForTest
{
public:
    explicit KeshEntryForTest(const kesh::ServiceFactories& factories = {})
    {
        kesh::ClearServiceFactories();
        kesh::RegisterAllServiceFactories();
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
