#include "library/Popup.h"

int main() { return 0; }
