#pragma once
// A sprite loaded from a built-in asset package: when first enabled, a multi-frame task reads the
// package from the built-in package folder (checked against its manifest, as every package is),
// takes the sprite's image from it and, when found, logs "success!" and shows it on its object's
// image. The scene names the package and the sprite.

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/packages/PackageManager.h"

#include <memory>
#include <string>

class SVGTest final : public engine::Component {
public:
    std::string package;
    std::string sprite;

    static void RegisterType();

protected:
    void Start() override;

private:
    engine::Task<> Load();

    std::unique_ptr<engine::PackageManager> m_packages;
};
