#include "Handler.h"

class Base : public Handler {};

// Through a class of its own.
class Press : public Base {
public:
    void pressed(int timesTheFingerWentDownOnTheControlBeforeItWasLifted, bool heldStillLongerThanATapTakes,
                 int andMore) override;
};
