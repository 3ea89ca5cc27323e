#pragma once

// Refused: core/ is not above the ui.
// waiting for core/: Shapes
class Shapes {};
