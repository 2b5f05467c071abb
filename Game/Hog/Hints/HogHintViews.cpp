#include "Game/Hog/Hints/HogHintViews.h"

#include "Game/Data/HogDescription.h"
#include "Game/Economy/CHogHint.h"
#include "Game/Hog/Hints/CHogHintAmuletView.h"
#include "Game/Hog/Hints/CHogHintDandelionView.h"
#include "Game/Hog/Hints/CHogHintDustView.h"
#include "Game/Hog/Hints/CHogHintFenrikView.h"
#include "Game/Hog/Hints/CHogHintGlassView.h"
#include "Game/Hog/Hints/CHogHintJinoLampView.h"
#include "Game/Hog/Hints/CHogHintSphereView.h"
#include "Game/Hog/Hints/CHogHintTorchView.h"
#include "Game/Hog/Hints/CHogHintTotemView.h"

namespace game
{

std::shared_ptr<CHogHintView> CreateHogHintView(CHogHintView::ParamsT params)
{
    // The record is taken by value: its copy of the round objects goes with it, however this ends.
    if (params.hint == nullptr)
        return nullptr;
    switch (params.hint->GetHintKind())
    {
    case 0:
        if (params.searchMode == kSearchPairs)
            return std::make_shared<CHogHintFenrikPairView>(params);
        return std::make_shared<CHogHintFenrikStandardView>(params);
    case 1:
        // The ring marks the targets of single-object rounds.
        if (params.searchMode == kSearchPairs)
            return nullptr;
        return std::make_shared<CHogHintTotemView>(params);
    case 2:
        return std::make_shared<CHogHintGlassView>(params);
    case 3:
        // The torch burns what single-object rounds have left.
        if (params.searchMode == kSearchPairs)
            return nullptr;
        return std::make_shared<CHogHintTorchView>(params);
    case 4:
        // The rays point out pairs: a pairs round's.
        if (params.searchMode != kSearchPairs)
            return nullptr;
        return std::make_shared<CHogHintAmuletView>(params);
    case 5:
        return std::make_shared<CHogHintJinoLampView>(params);
    case 6:
        // The dust shadows the targets of single-object rounds.
        if (params.searchMode == kSearchPairs)
            return nullptr;
        return std::make_shared<CHogHintDustView>(params);
    case 7:
        // The seeds mark pairs: a pairs round's.
        if (params.searchMode != kSearchPairs)
            return nullptr;
        return std::make_shared<CHogHintDandelionView>(params);
    case 8:
        return std::make_shared<CHogHintSphereView>(params);
    default:
        return nullptr;
    }
}

} // namespace game
