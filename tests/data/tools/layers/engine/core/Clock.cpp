#include "engine/core/Clock.h"
#include "ui/Page.h"  // refused: the engine reaches a game folder
