#include "pavui/Page.h"
#include "pavui/Style.h"
