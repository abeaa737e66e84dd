// Vornakit's constants unit: the platform name, the common base of the
// library's value types, folder paths and the middle-square random number.
#pragma once

#include "Vornakit/vornaconsts/operating_system.h"
#include "Vornakit/vornaconsts/path.h"
#include "Vornakit/vornaconsts/random_number.h"
#include "Vornakit/vornaconsts/vorna_constant_type.h"
