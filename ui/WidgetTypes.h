#pragma once

// Makes the scroll views, the recycling grid, the pager, the small widgets and the effects of ui/
// available to templates under their class names.
void RegisterWidgetTypes();
