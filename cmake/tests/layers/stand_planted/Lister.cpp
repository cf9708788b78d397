#include "stand/ui/Window.h"
#include "pav/LiveList.h"
