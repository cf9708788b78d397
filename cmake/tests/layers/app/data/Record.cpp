#include "pav/Record.h"
