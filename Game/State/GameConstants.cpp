/*
 * Builds one heap object holding the game's fixed texts and hands out a read-only reference to it.
 * The first call of Constants() runs Make, which fills the fields, then computes the hashes of the
 * short strings while the object is still private to it; later calls return the same object. A new
 * short-string field therefore needs two edits here: its text in the initialiser and its address
 * in the hash loop. The compiler reports neither omission as an error.
 */
#include "Game/State/GameConstants.h"

namespace game
{
namespace
{

// Returns a new object at each call and keeps no record of it, so a second caller would get a
// separate copy that nobody deletes. Constants() is the one caller and holds the pointer for the
// life of the process.
GameConstants* Make()
{
    // Designated initialisers must follow the order in which the header declares the fields, or
    // the code does not compile. A field left out does compile and stays empty. Two fields may
    // share a text: energy and energyOffer both hold "energy", the first as a short string, the
    // second as a std::string. The ten tutorial rows fill the array exactly; with nine, the last
    // stage would have empty texts and a false flag.
    auto* c = new GameConstants{
        .wood = "wood",
        .food = "food",
        .gold = "gold",
        .eventToken = "event_token",
        .fire = "fire",
        .greenfire = "greenfire",
        .exp = "exp",
        .energy = "energy",
        .energyPremium = "energypremium",
        .eventFire = "eventfire",
        .eventScore = "eventscore",
        .heart = "heart",
        .hintFreezing = "hint_freezing",
        .hogBoosterX6 = "hog_booster_x6",
        .hogBoosterMagnet = "hog_booster_magnet",
        .mapBoosterHogScore50 = "map_booster_hog_score_50",
        .mapBoosterHogCost50 = "map_booster_hog_cost_50",
        .mapBoosterX5 = "map_booster_x5",
        .mapBoosterEnergyX2 = "map_booster_energyx2",
        .mapBoosterAdvNullPrice = "map_booster_adv_null_price",
        .adventureArtefactsCollections = "adventure_artefacts_collections",
        .newPrefix = "NEW_",
        .idSuffix = "_id",
        .lvlPrefix = "lvl_",
        .medalPrefix = "medal_",
        .searchKinds = {"text", "shape", "pairs", "night_text"},
        .crystals = "crystals",
        .energyOffer = "energy",
        .saleCrystals = "sale_crystals",
        .saleEnergy = "sale_energy",
        .descriptionsBindump = u"properties/descriptions.bindump",
        .resourcesCrc = u"properties/resources.crc",
        .scheduleXml = u"schedule.xml",
        .eventHogInfoXml = u"event_hog_info.xml",
        .bankEnergyXml = u"BankEnergy.xml",
        .eventDescriptionPrefix = "100_",
        .pagePrefix = "page_",
        .tabButtonPrefix = "tab_button_",
        .select = "select",
        .pairsObjectsForGeneration = "pairs_objects_for_generation",
        .excludingObjectsForGeneration = "excluding_objects_for_generation",
        .excludingObjectsForShapes = "excluding_objects_for_shapes",
        .hogWindow = "hog_window",
        .hiddenShowStart = "hidden_show_start",
        .hiddenShowWin2 = "hidden_show_win_2",
        .hiddenShowEnd = "hidden_show_end",
        .hiddenLoad = "hidden_load",
        .crystalsPrefix = "crystals_",
        .progressData = "progress_data",
        .chests = "chests",
        .decorAdv = "decor_adv",
        .decoration = "decoration",
        .visit = "visit",
        // The step texts are data: the tutorial clips are named so.
        .eventTutorialStages = {{
            {"stage_1a", "tutorial_event_start", "", false},
            {"stage_1b", "tutorial_event_entry_event", "event_button", true},
            {"stage_2a", "tutorial_event_resources", "", false},
            {"stage_2b", "tutorial_event_hog", "", true},
            {"stage_3a", "tutorial_event_person", "", false},
            {"stage_3b", "tutorial_event_properties_person", "", false},
            {"stage_3c", "tutorial_event_conragulations", "", true},
            {"stage_4", "tutorial_liderboard_call", "", true},
            {"stage_5", "tutorial_liderboard_score", "", true},
            {"test", "tutorial_event_hog", "", false},
        }},
    };
    // Every short string carries its hash, so comparisons never write to the shared object.
    for (ob::ShortString* s : {&c->wood,
                               &c->food,
                               &c->gold,
                               &c->eventToken,
                               &c->fire,
                               &c->greenfire,
                               &c->exp,
                               &c->energy,
                               &c->energyPremium,
                               &c->eventFire,
                               &c->eventScore,
                               &c->heart,
                               &c->hintFreezing,
                               &c->hogBoosterX6,
                               &c->hogBoosterMagnet,
                               &c->mapBoosterHogScore50,
                               &c->mapBoosterHogCost50,
                               &c->mapBoosterX5,
                               &c->mapBoosterEnergyX2,
                               &c->mapBoosterAdvNullPrice,
                               &c->adventureArtefactsCollections,
                               &c->newPrefix,
                               &c->idSuffix,
                               &c->pairsObjectsForGeneration,
                               &c->excludingObjectsForGeneration,
                               &c->excludingObjectsForShapes,
                               &c->hogWindow,
                               &c->hiddenShowStart,
                               &c->hiddenShowWin2,
                               &c->hiddenShowEnd,
                               &c->hiddenLoad,
                               &c->chests,
                               &c->decorAdv,
                               &c->decoration,
                               &c->visit})
        s->UpdateHash();
    // From here on the object is reached only through a pointer to const, so any further
    // preparation belongs above this line.
    return c;
}

} // namespace

// The language runs the initialiser of a local static once, even when several threads make the
// first call together; the others wait until Make has returned. Make must not call Constants()
// itself, because entering that initialisation again is undefined.
const GameConstants& Constants()
{
    // Never destroyed: static destructors of other files may still read it.
    static const GameConstants* const constants = Make();
    // The reference stays valid until the process ends, so callers may keep it or the address of a
    // field.
    return *constants;
}

} // namespace game
