#include <pav/Record.h>
#include <pavui/Page.h>
