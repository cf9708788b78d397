#include "pavui/Style.h"
