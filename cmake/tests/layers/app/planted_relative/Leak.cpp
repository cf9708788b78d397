#include "pav/Record.h"
#include "../public_headers/pavui/Page.h"
