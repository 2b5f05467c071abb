#pragma once
// game::CEventArtefact: an artefact that exists only inside a timed event (fund-element kind 2). It
// belongs to the event, not to the player's collections: a reward that carries one is credited to
// the running event. Its definitions come with the event's description ("event_artefacts").

#include "Game/Economy/CFundElement.h"

#include <cstdint>

namespace game
{

inline constexpr int kFundEventArtefact = 2;

class CEventArtefact : public CFundElement
{
public:
    CEventArtefact() = default;
    CEventArtefact(const ob::ShortString& name, const ob::ShortString& image, int32_t count)
        : m_Name(name), m_Image(image), m_Count(count)
    {
    }

    // Name from "id", title from "name", description from "descr", image from "icon"; the count
    // from "value" only when that attribute is there, so an element without it keeps the count.
    void Load(const ob::core::CSettingsGroup& element);

    int GetKind() const override { return kFundEventArtefact; }
    const ob::ShortString& GetName() const override { return m_Name; }
    const ob::WString& GetTitle() const override { return m_Title; }
    const ob::WString& GetDescription() const override { return m_Description; }
    const ob::ShortString& GetImage() const override { return m_Image; }
    int32_t GetCount() const override { return m_Count; }
    void SetCount(int32_t count) override { m_Count = count; }
    // Saturates: counts merged from a reply (ids the description lacks all merge into one) may
    // add up past the 32-bit range.
    int32_t AddCount(int32_t amount) override { return m_Count = ob::SaturatingAdd(m_Count, amount); }

    void SetTitle(const ob::WString& title) { m_Title = title; }
    void SetDescription(const ob::WString& description) { m_Description = description; }

private:
    ob::WString m_Title;
    ob::WString m_Description;
    ob::ShortString m_Name;
    ob::ShortString m_Image;
    int32_t m_Count = 0;
};

} // namespace game
