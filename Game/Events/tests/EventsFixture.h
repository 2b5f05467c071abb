#pragma once
// The world the event tests run in: the economy's fixture descriptions (Game/Economy/tests/data),
// a capturing engine log and a game configuration.

#undef OB_TEST_DATA_DIR
#define OB_TEST_DATA_DIR EVENTS_ECONOMY_DATA_DIR
#include "Game/Economy/tests/EconomyFixture.h"
