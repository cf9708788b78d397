#include "pav/Record.h"
#ifdef WITH_PAGE
#  include "pavui/Page.h"
#endif
