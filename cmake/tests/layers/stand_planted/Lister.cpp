#include "pav/LiveList.h"
#include "stand/ui/Window.h"
