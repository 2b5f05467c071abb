// The game program.
#include "Game/App/GameEntry.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The range stops before argv's terminating null, which std::string cannot take.
    return game::RunGame(std::vector<std::string>(argv, argv + argc));
}
