#pragma once
// When first enabled, logs a rule and the language table's text 10.

#include "engine/core/Component.h"

class TestLanguage final : public engine::Component {
public:
    static constexpr int kTextId = 10;

protected:
    void Start() override;
};
