#pragma once
// ob::misc::CRefCountedObj: the base of objects held through counted references (widgets, widget
// effects, the quest engine's actions). The count lives in the object; the release that brings it
// to 0 deletes the object. CRefPtr<T> is the counted reference.
//
// The count is 32-bit, so any number of holders is safe, and plain, not atomic: these objects live
// on the main thread only.

#include <boost/intrusive_ptr.hpp>

#include <cassert>
#include <cstdint>

namespace ob::misc
{

class CRefCountedObj
{
public:
    CRefCountedObj() = default;
    // A copy is a new object: it starts without holders, whatever the source had.
    CRefCountedObj(const CRefCountedObj&) noexcept {}
    CRefCountedObj& operator=(const CRefCountedObj&) noexcept { return *this; }
    virtual ~CRefCountedObj() = default;

    void AddRef() const noexcept { ++m_RefCount; }
    void Release() const noexcept
    {
        assert(m_RefCount > 0 && "release without a reference");
        if (--m_RefCount == 0)
            delete this;
    }
    uint32_t GetRefCount() const noexcept { return m_RefCount; }

private:
    mutable uint32_t m_RefCount = 0;
};

inline void intrusive_ptr_add_ref(const CRefCountedObj* object) noexcept
{
    object->AddRef();
}

inline void intrusive_ptr_release(const CRefCountedObj* object) noexcept
{
    object->Release();
}

template <typename T> using CRefPtr = boost::intrusive_ptr<T>;

// A counted reference to a new object: CRefPtr<CWidget> w = MakeRef<CWidget>(name, 0, 0).
template <typename T, typename... Args> CRefPtr<T> MakeRef(Args&&... args)
{
    return CRefPtr<T>(new T(static_cast<Args&&>(args)...));
}

} // namespace ob::misc
