#pragma once
// Where descriptions are made. A package builds the descriptions its factories ask for in a store
// of its own: a few large blocks it allocates, so a description costs neither an allocation nor a
// shared control block of its own. The store is held through one shared reference: the package
// holds it while it holds descriptions in it, and every reference to one of them
// (CXmlAssetDesc::SharedHold) holds the whole store, so a description outlives the package for as
// long as a resource keeps it. The store destroys what it made when its last reference goes.
//
// A factory makes its classes through a maker, so one body serves both places: `HeapDescriptions`
// (an owned object, for XML and the packager) and a package's `DescriptionStore`.

#include "engine/res/CXmlAssetDesc.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace ob::res
{

struct HeapDescriptions
{
    template <class T, class... Args> T* Make(Args&&... args)
    {
        static_assert(std::is_base_of_v<CXmlAssetDesc, T>);
        return new T(std::forward<Args>(args)...);
    }
};

class DescriptionStore
{
public:
    DescriptionStore() = default;
    // A store for descriptions of this resource profile: made with Profile() as their profile, they
    // share this copy instead of each allocating its own.
    explicit DescriptionStore(const ob::ShortString& profile) : m_Profile(profile) {}
    ~DescriptionStore();
    DescriptionStore(const DescriptionStore&) = delete;
    DescriptionStore& operator=(const DescriptionStore&) = delete;

    template <class T, class... Args> T* Make(Args&&... args)
    {
        static_assert(std::is_base_of_v<CXmlAssetDesc, T>);
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (m_Made.size() == m_Made.capacity())
            m_Made.reserve(m_Made.capacity() * 2 + 64); // so the push below cannot throw
        void* place = Allocate(sizeof(T));
        CXmlAssetDesc::t_ShareableProfile = &m_Profile;
        T* made;
        try
        {
            made = new (place) T(std::forward<Args>(args)...);
        }
        catch (...)
        {
            CXmlAssetDesc::t_ShareableProfile = nullptr;
            throw;
        }
        CXmlAssetDesc::t_ShareableProfile = nullptr;
        m_Made.push_back(made);
        return made;
    }

    const ob::ShortString& Profile() const { return m_Profile; }

    // Whether desc is the last description made here (how a package tells a factory's answer
    // made in the store from one made elsewhere).
    bool MadeLast(const CXmlAssetDesc* desc) const { return !m_Made.empty() && m_Made.back() == desc; }
    // Destroys the last description made here (one a record could not fill); its room is reused.
    void DropLast();
    size_t Count() const { return m_Made.size(); }
    void Reserve(size_t descriptions) { m_Made.reserve(descriptions); }

private:
    void* Allocate(size_t size);

    static constexpr size_t kBlockBytes = 64 * 1024;
    // Declared first: the descriptions made here point at it until their records are read.
    ob::ShortString m_Profile;
    std::vector<std::unique_ptr<std::byte[]>> m_Blocks;
    std::byte* m_Next = nullptr;
    size_t m_Left = 0;
    std::vector<CXmlAssetDesc*> m_Made;
    std::byte* m_LastPlace = nullptr;
    size_t m_LastSize = 0;
};

} // namespace ob::res
