#include "../public_headers/pavui/Page.h"
#include "pav/Record.h"
