#pragma once
// When first enabled, reads "2019/4/19" and "2019-4-20 19:00:00" with the game's general date
// parser and logs each.

#include "engine/core/Component.h"

class DateTest final : public engine::Component {
public:
    static constexpr const char* kDates[] = {"2019/4/19", "2019-4-20 19:00:00"};

protected:
    void Start() override;
};
