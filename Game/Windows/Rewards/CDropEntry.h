#pragma once
// game::CDropEntry: one fund element on its way to the player, and the drop manager that shows it.
// The entry holds its own copy of the element (a resource, an artefact or an event artefact; copies
// of an entry share it). It knows where its flying icon ends on the screen of its manager and how the
// element reaches the player when the icon arrives (Credit).

#include "Game/Economy/CFundElement.h"
#include "Game/Events/CEventArtefact.h"
#include "engine/graphics/Vectors.h"

#include <memory>

namespace game
{

class CDropManager;

class CDropEntry
{
public:
    CDropEntry() = default;
    // Without a manager: the event screen's when it is open, else the friend's map screen's while a
    // visit is shown, else the current map's (none without a map).
    explicit CDropEntry(const CFundElement& element, CDropManager* manager = nullptr);
    void Assign(const CFundElement& element, CDropManager* manager = nullptr);

    // The artefact, else the resource, else the event artefact; null for an entry with none.
    const CFundElement* GetElement() const;
    // Empty name and image and a count of 0 for an entry without an element.
    const ob::ShortString& GetName() const;
    const ob::ShortString& GetImage() const;
    int32_t GetCount() const;

    // Gives the element to the player; see docs/game-windows.md for every branch.
    void Credit() const;

    // Absolute position and size of the HUD widget the flying icon ends at; (0, 0) when there is none.
    ob::misc::FloatVector GetTargetPosition() const;
    ob::misc::FloatVector GetTargetSize() const;

    // The manager, when it still lives; null otherwise.
    CDropManager* GetManager() const;

    std::shared_ptr<CGameResource> m_Resource;
    std::shared_ptr<CGameArtefact> m_Artefact;
    std::shared_ptr<CEventArtefact> m_EventArtefact;

private:
    // The target widget's position (first) and size (second).
    std::pair<ob::misc::FloatVector, ob::misc::FloatVector> FindTarget() const;

    CDropManager* m_Manager = nullptr; // checked against the live managers before use
};

} // namespace game
