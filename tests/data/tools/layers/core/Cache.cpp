#include "core/Cache.h"

#include <vector>

// #include "library/Popup.h" is a comment, not an include
