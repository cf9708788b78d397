// The groups tests' name for the shared log capture.
#ifndef TUQ_TESTS_LOGCAPTURE_H
#define TUQ_TESTS_LOGCAPTURE_H

#include "testing/LogCapture.h"

namespace tuq::test {
using LogCapture = pav::testing::LogCapture;
}

#endif
