#pragma once
// Fills every factory slot of the platform entry with the real services: netlib's global context and
// session manager and the four online services. The entry itself (kesh_platform) links none of them;
// programs and tests call this once before kesh::detail::CreateKesh. Link kesh_services.
//
//   kesh::RegisterAllServiceFactories();
//   kesh::detail::CreateKesh();

namespace kesh
{

void RegisterAllServiceFactories();

} // namespace kesh
