#pragma once
// The map window's "decor_quest_button" as the HUD's pressed table reaches it: the decor quest's
// button action (the earned decor, else the reminder window). Installed while the map window's
// decor quest exists; the inert default does nothing.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IDecorQuestButton
{
public:
    virtual ~IDecorQuestButton() = default;
    static std::shared_ptr<IDecorQuestButton> CreateDouble();
    inline static const CServiceDeclaration<IDecorQuestButton> kServiceDeclaration{};

    virtual void OnDecorQuestButton() = 0;
};

} // namespace game
