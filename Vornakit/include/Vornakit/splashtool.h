// Vornakit's splash-screen unit: a picture shown in a borderless, centred
// window for a set time, inside the constructor.
#pragma once

#include "Vornakit/splashtool/splash_picture.h"
#include "Vornakit/splashtool/splash_picture_error.h"
#include "Vornakit/splashtool/splash_screen.h"
