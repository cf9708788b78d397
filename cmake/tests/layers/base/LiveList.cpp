#include "pav/LiveList.h"
