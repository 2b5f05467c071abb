/*
 * Presents the sounds factory as an ISoundCatalog. Each call asks for the factory anew and keeps
 * no pointer to it, so without a factory the lookups give null and the walk visits nothing.
 */
#include "engine/sound/SoundsFactoryCatalog.h"

#include "engine/res/CSoundsFactory.h"

namespace ob::sound
{

namespace
{

class CFactoryCatalog final : public ISoundCatalog
{
public:
    CSoundType* FindSound(const ob::ShortString& name) override
    {
        ob::res::CSoundsFactory* factory = ob::res::CSoundsFactory::Instance();
        return factory != nullptr ? factory->FindSound(name) : nullptr;
    }
    const ob::ShortString* GetSoundName(const CSoundType* type) override
    {
        ob::res::CSoundsFactory* factory = ob::res::CSoundsFactory::Instance();
        if (factory == nullptr || type == nullptr)
            return nullptr;
        // A linear search by address, since the factory is keyed by name. The result points at the
        // factory's own key and is valid only as long as that entry.
        for (const auto& [name, entry] : factory->Sounds())
            if (entry.m_Sound == type)
                return &name;
        return nullptr;
    }
    void ForEachSound(const std::function<void(const ob::ShortString&, CSoundType&)>& visit) override
    {
        ob::res::CSoundsFactory* factory = ob::res::CSoundsFactory::Instance();
        if (factory == nullptr)
            return;
        // The callback runs inside the walk, so it must not add or remove sounds.
        for (const auto& [name, entry] : factory->Sounds())
            if (entry.m_Sound != nullptr)
                visit(name, *entry.m_Sound);
    }
};

} // namespace

ISoundCatalog& SoundsFactoryCatalog()
{
    static CFactoryCatalog catalog;
    return catalog;
}

} // namespace ob::sound
