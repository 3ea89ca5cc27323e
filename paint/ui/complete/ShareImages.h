#pragma once
// The painting engine's render-texture dump as the share images' writer.

#include "services/share/ShareSeams.h"

class CanvasShareImages final : public ShareImageWriter {
public:
    [[nodiscard]] engine::Result<std::filesystem::path> DumpShareRenderTexture(
        const std::shared_ptr<engine::RenderTexture>& renderTexture, std::string_view name) override;
};
