#include "pavui/groups/GroupPage.h"
