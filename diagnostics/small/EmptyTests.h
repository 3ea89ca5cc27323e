#pragma once
// Test components and classes without behaviour, known to templates under their names.

#include "engine/core/Component.h"

class JsonTest final : public engine::Component {};
class TestAnimationCurve final : public engine::Component {};
class DebugUI final : public engine::Component {};
class WhiteBugFixer final : public engine::Component {};

template <typename T1, typename T2>
class MyGenericClass {};

template <typename T>
class MyGeneric {};
