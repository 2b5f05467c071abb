#pragma once
// gamestate::CSavableContainer<T>: a list of state elements (T derived from CSavableGameState) or of
// plain short strings, stored as a JSON array. The container owns its elements.
//
// A reload replaces the elements, but game objects built from the old state may still hold pointers
// to them (find-or-create results), so the dropped elements are kept aside, no longer part of the
// state, and freed only with the container.

#include "Game/State/CSavable.h"
#include "Game/State/CSavableGameState.h"

#include "engine/ObString.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace gamestate
{

namespace detail
{
void LogContainerLoaded(const ob::ShortString& name, size_t count);
} // namespace detail

template <typename T> class CSavableContainer : public ISavable
{
    static constexpr bool kStrings = std::is_same_v<T, ob::ShortString>;

public:
    using Element = T;
    using ElementList = std::vector<std::unique_ptr<T>>;

    CSavableContainer(ISavable* parent, const ob::ShortString& name) : m_Link(this, parent, name) {}
    ~CSavableContainer() override
    {
        // The elements go first; the link then takes the container out of its parent.
        m_Elements.clear();
        m_Retired.clear();
    }

    // False, and the elements stay, for anything but an array or null; null empties the list.
    bool Load(const Json::Value& value) override
    {
        if (!value.isArray() && !value.isNull())
            return false;
        for (auto& element : m_Elements)
            m_Retired.push_back(std::move(element));
        m_Elements.clear();
        if (value.isArray())
            for (Json::ArrayIndex i = 0; i < value.size(); ++i)
                LoadElement(Append(), value[i]);
        detail::LogContainerLoaded(m_Link.m_Name, m_Elements.size());
        return true;
    }

    void Save(Json::Value& value) const override
    {
        value = Json::Value(Json::arrayValue);
        for (const auto& element : m_Elements)
        {
            Json::Value& entry = value.append(Json::Value());
            if constexpr (kStrings)
                entry = Json::Value(std::string(element->View()));
            else
                element->Save(entry);
        }
    }

    void WriteStyled(StyledText& out) const override
    {
        // An element with members is a non-empty object.
        bool compound = false;
        if constexpr (!kStrings)
            compound = std::any_of(m_Elements.begin(), m_Elements.end(),
                                   [](const auto& element) { return !element->Members().empty(); });
        out.Array(m_Elements.size(), compound,
                  [this, &out](size_t i)
                  {
                      if constexpr (kStrings)
                          out.String(m_Elements[i]->View());
                      else
                          m_Elements[i]->WriteStyled(out);
                  });
    }

    void SetName(const ob::ShortString& name) override { m_Link.m_Name = name; }
    ob::ShortString GetName() const override { return m_Link.m_Name; }
    void AddChild(ISavable*) override {}
    void RemoveChild(ISavable*) override {}

    // Deletes every element (a state that resets); pointers to them are no longer valid.
    void Clear() { m_Elements.clear(); }

    // Takes one element out of the list (kept with the container, as Remove by position does); a
    // pointer that is not an element changes nothing.
    void Remove(const T* element)
    {
        for (auto it = m_Elements.cbegin(); it != m_Elements.cend(); ++it)
            if (it->get() == element)
            {
                Remove(it);
                return;
            }
    }

    // A new element at its defaults (no parent, empty name), appended at the end.
    T& Append()
    {
        // Checked here, where T is complete: a state may list elements of its own class.
        static_assert(kStrings || std::is_base_of_v<CSavableGameState, T>,
                      "elements are state classes or short strings");
        if constexpr (kStrings)
            m_Elements.push_back(std::make_unique<T>());
        else
            m_Elements.push_back(std::make_unique<T>(nullptr, ob::ShortString()));
        return *m_Elements.back();
    }

    // Takes one element out of the list; it lives on with the container, so pointers to it stay
    // valid (as after a reload).
    void Remove(typename ElementList::const_iterator at)
    {
        if (at == m_Elements.end())
            return;
        const auto index = at - m_Elements.cbegin();
        m_Retired.push_back(std::move(m_Elements[static_cast<size_t>(index)]));
        m_Elements.erase(m_Elements.begin() + index);
    }

    const ElementList& Elements() const { return m_Elements; }
    size_t Size() const { return m_Elements.size(); }
    bool Empty() const { return m_Elements.empty(); }
    T& At(size_t index) { return *m_Elements.at(index); }
    const T& At(size_t index) const { return *m_Elements.at(index); }
    typename ElementList::const_iterator begin() const { return m_Elements.begin(); }
    typename ElementList::const_iterator end() const { return m_Elements.end(); }

private:
    static void LoadElement(T& element, const Json::Value& entry)
    {
        if constexpr (kStrings)
            detail::LoadShortString(entry, element);
        else
            element.Load(entry);
    }

    ElementList m_Elements;
    ElementList m_Retired; // dropped by reloads, still pointed at from outside
    SavableLink m_Link;
};

} // namespace gamestate
