/*
 * Connects the type names used by scenes to factories for the three event map objects. One table
 * feeds both registration routes, so a new row reaches the game's creators and the engine's
 * registry alike.
 */
#include "Game/Events/Map/EventMapObjects.h"

#include "Game/Events/Map/CEventEnergyHouse.h"
#include "Game/Events/Map/CEventHogPlace.h"
#include "Game/Events/Map/CStandardEntityPlace.h"
#include "Game/Windows/Common/GameCreators.h"

namespace game
{

namespace
{
// Gives each type a factory of the same signature, as a table of plain function pointers needs.
template <typename T> qe::CSceneObject* Make(qe::CScene* scene)
{
    return new T(scene);
}

constexpr struct
{
    const char* name;
    qe::ObjectFactory factory;
} kTypes[] = {
    {"event_energy_house", &Make<CEventEnergyHouse>},
    {"event_hog_place", &Make<CEventHogPlace>},
    {"standard_entity_place", &Make<CStandardEntityPlace>},
};
} // namespace

void ProvideEventMapCreators()
{
    for (const auto& type : kTypes)
        CGameCreators::Instance().ProvideMapObject(type.name, type.factory);
}

void RegisterEventMapTypes()
{
    for (const auto& type : kTypes)
        qe::CObjectTypeRegistry::GetFactorySlot(type.name) = type.factory;
}

} // namespace game
