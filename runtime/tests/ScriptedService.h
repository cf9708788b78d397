// Moved to testing/ for every component's tests.
#include "testing/ScriptedService.h"
