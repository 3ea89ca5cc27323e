#pragma once
#include "Local.h"
