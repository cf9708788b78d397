#include "pavui/floor/Bubble.h"
