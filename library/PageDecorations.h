#pragma once
// The library's decorations of a picture, answered by their owners: the like badge (UILikeInfo on
// its own template) and the effect layers over a thumbnail (FXLayer).

#include "library/LibraryNeighbours.h"

class PageDecorations final : public PictureDecorations {
public:
    engine::Object* MakeLikeBadge(engine::Object& parent, engine::Vector3 position,
                                  std::string_view cardId) override;
    // Adjusted to the view, not a popup's layers (the selection popup's thumbnail); the size is cut
    // to whole pixels.
    void AppendEffectLayers(engine::Object& thumbnail, std::string_view effects, float width,
                            float height) override;
};
