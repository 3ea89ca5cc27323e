#include "ui/Page.h"

#include "../library/Popup.h"  // refused: a relative path climbs into the library
#include "core/Cache.h"
#include "library/Popup.h"  // refused: ui includes the library above it
