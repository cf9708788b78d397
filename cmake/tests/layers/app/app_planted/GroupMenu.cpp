#include "pavui/Page.h"
#include "pavui/groups/GroupPage.h"
