#pragma once
// What the economy needs of the hidden-object hints: the hint part of a hint collection's head item is
// initialised from its hint description by the hint code, and one shared fenrik hint serves the
// friends' hint widgets. The inert default leaves a hint as constructed (search mode 4, upgrade level
// 0) and has no fenrik hint.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class CHogHint;
class HintAdditionalInfoDescr;

class IEconomyHints
{
public:
    virtual ~IEconomyHints() = default;
    // Sets the hint's kind, search mode, upgrade level 0 and upgrade attributes from the description.
    virtual void InitHint(CHogHint& hint, const HintAdditionalInfoDescr& description) = 0;
    // A new fenrik hint ("hint_fenrik", one charge); null when there is none.
    virtual std::shared_ptr<CHogHint> CreateFenrikHint() = 0;

    static std::shared_ptr<IEconomyHints> CreateDouble();
    inline static const CServiceDeclaration<IEconomyHints> kServiceDeclaration{};
};

} // namespace game
