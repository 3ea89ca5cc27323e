#include "diagnostics/small/EmptyTests.h"

#include "engine/core/Math.h"

#include <any>

// The instantiations the test views use ("object" is any value).
template class MyGenericClass<int, int>;
template class MyGenericClass<int, std::any>;
template class MyGenericClass<std::any, std::any>;
template class MyGenericClass<engine::Vector3, engine::Quaternion>;
template class MyGeneric<std::any>;
template class MyGeneric<float>;
