#pragma once
// JSON forms of core's small configuration records: every field under its own name.

#include "core/ConfigRecords.h"

#include <nlohmann/json.hpp>

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GlobalConfigVo, id, var)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ResVersionVo, id, dataName, version, nextVersion)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PushInfoVo, index, title, subtitle, content, type)
