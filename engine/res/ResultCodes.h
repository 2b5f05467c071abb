#pragma once
// Result codes of the resource system, its factories and its file formats. 0 is success; the
// 0x8000000N values are errors; the 0x8100000N values are warnings callers may treat as failures.

#include <cstdint>

namespace ob::res
{

inline constexpr uint32_t kResOk = 0x00000000;
inline constexpr uint32_t kResCannotLoad = 0x80000001;    // file cannot be loaded or mapped
inline constexpr uint32_t kResMissingData = 0x80000002;   // no buffer, no selected profile
inline constexpr uint32_t kResNoPackage = 0x80000003;     // package of the description not available
inline constexpr uint32_t kResNotFound = 0x80000004;      // not found, no factory, wrong asset type
inline constexpr uint32_t kResBadData = 0x80000006;       // bad format
inline constexpr uint32_t kResWrongState = 0x80000007;    // wrong state, empty id, no pending list
inline constexpr uint32_t kResNotRegistered = 0x80000008; // package not registered
inline constexpr uint32_t kResDuplicate = 0x80000009;     // duplicate id or package name
inline constexpr uint32_t kResEmpty = 0x81000001;         // empty package, no entry table
inline constexpr uint32_t kResStillInUse = 0x81000003;    // unload while other loads hold the package

} // namespace ob::res
