#pragma once
// The fixed texts by which game code names its funds, boosters, search kinds, files and statistic
// categories. Each exists once, in the object that game::Constants() returns. It is built on first
// use, so static initialisers of other files may use it whatever their order, and it is never
// destroyed, so static destructors may use it too.

#include "engine/ObString.h"
#include "engine/WChar.h"

#include <array>
#include <string>

namespace game
{

// One stage of the event tutorial.
struct EventTutorialStage
{
    std::string stage;  // also the stage name of the controller's statistics events
    std::string step;   // names the tutorial clip to play
    std::string target; // the widget to point at; empty for none
    bool flag;          // its use is the controller's
};

struct GameConstants
{
    // Resources of the map.
    ob::ShortString wood, food, gold;
    // Currencies and counters.
    ob::ShortString eventToken, fire, greenfire, exp, energy, energyPremium, eventFire, eventScore, heart;
    // Hint.
    ob::ShortString hintFreezing;
    // Hidden-object boosters.
    ob::ShortString hogBoosterX6, hogBoosterMagnet;
    // Map boosters.
    ob::ShortString mapBoosterHogScore50, mapBoosterHogCost50, mapBoosterX5, mapBoosterEnergyX2,
        mapBoosterAdvNullPrice;
    // Artefact collections of adventures.
    ob::ShortString adventureArtefactsCollections;
    // Name affixes.
    ob::ShortString newPrefix, idSuffix;

    std::string lvlPrefix, medalPrefix;
    // The search kinds of a hidden-object round, in this order.
    std::array<std::string, 4> searchKinds;
    // Kinds of bank and sale offers.
    std::string crystals, energyOffer, saleCrystals, saleEnergy;

    // Constants of single users.
    ob::WString descriptionsBindump, resourcesCrc;           // data checks
    ob::WString scheduleXml, eventHogInfoXml, bankEnergyXml; // events schedule and game event
    std::string eventDescriptionPrefix;                      // event description window
    std::string pagePrefix, tabButtonPrefix, select;         // tab and page switcher
    ob::ShortString pairsObjectsForGeneration, excludingObjectsForGeneration,
        excludingObjectsForShapes;                                              // passing-list generators
    ob::ShortString hogWindow;                                                  // interface changers
    ob::ShortString hiddenShowStart, hiddenShowWin2, hiddenShowEnd, hiddenLoad; // hidden-object windows
    std::string crystalsPrefix;                                                 // crystals bank window
    std::string progressData;                                                   // save synchroniser
    ob::ShortString chests, decorAdv, decoration, visit;                        // statistics categories

    std::array<EventTutorialStage, 10> eventTutorialStages;
};

const GameConstants& Constants();

} // namespace game
