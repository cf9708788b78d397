// Moved to testing/ for every component's tests.
#include "testing/LoopRunner.h"
