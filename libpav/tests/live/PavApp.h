// The phone kit's UI application as this build made it: its program, its documents (from the
// checkout) and its translations.
#ifndef PAV_LIBPAV_TESTS_LIVE_PAVAPP_H
#define PAV_LIBPAV_TESTS_LIVE_PAVAPP_H

#include "testing/TestPaths.h"
#include "testing/phone/UiApp.h"

namespace pav::test {

class PavApp : public pav::testing::phone::UiApp {
public:
    explicit PavApp(pav::testing::phone::Phone& phone)
        : UiApp(phone, PAV_PROGRAM, pav::testing::sourceDir(), PAV_TRANSLATIONS_DIR) {}
};

}  // namespace pav::test

#endif
