#include "library/Popup.h"  // refused: the program names a folder its boot scene is not made of
#include "ui/Page.h"

int main() { return 0; }
