#include "library/Popup.h"
