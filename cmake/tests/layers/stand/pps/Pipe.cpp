#include "stand/pps/Pipe.h"
