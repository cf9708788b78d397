// A test reads the tilt back: no honouring.
#include "Widget.h"

TEST(WidgetTest, Tilt) { EXPECT_EQ(Widget().tilt(), 0); }
