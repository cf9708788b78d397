#include "pavui/Page.h"
