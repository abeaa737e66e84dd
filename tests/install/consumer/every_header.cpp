// Every public header, so that one that includes something not installed
// breaks this build.
#include "Vornakit/splashtool.h"
#include "Vornakit/vornaconsts.h"
#include "Vornakit/vornawidgets.h"
