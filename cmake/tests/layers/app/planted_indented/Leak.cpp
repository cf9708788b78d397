#include "pav/Record.h"
// clang-format off
#ifdef WITH_PAGE
  #  include "pavui/Page.h"
#endif
// clang-format on
