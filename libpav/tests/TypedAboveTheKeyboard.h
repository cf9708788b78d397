// The screen as a user sees it while she types a field: drawn with the keyboard up for it, then sent
// down, each with no fault of the layout check (the field typed drawn with its cursor, the line
// with its cursor above the keyboard, and what the page commits with in reach above it).
#ifndef LIBPAV_TESTS_TYPEDABOVETHEKEYBOARD_H
#define LIBPAV_TESTS_TYPEDABOVETHEKEYBOARD_H

#include "iface/tests/support.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/VirtualKeyboard.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/wm/nfx.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace pavtest {

// Both pictures are kept as PAV_TEST_LOGS/NAME-keyboard-up.png and NAME-keyboard-down.png.
inline void expectTypedAboveTheKeyboard(wm::rillwork::AbstractTextControl* field, const QString& name) {
    iface::testing::turnLoop();
    const QString logs = qEnvironmentVariable("PAV_TEST_LOGS");
    wm::rillwork::SceneRenderer renderer;
    const QImage up = renderer.render();
    if (!logs.isEmpty()) up.save(logs + "/" + name + "-keyboard-up.png");
    EXPECT_EQ(wm::rillwork::VirtualKeyboard::field(), field);
    EXPECT_FALSE(renderer.keyboardArea().isEmpty());
    EXPECT_EQ(renderer.faults(), QStringList());
    virtualkeyboard_hide();
    iface::testing::turnLoop();
    const QImage down = renderer.render();
    if (!logs.isEmpty()) down.save(logs + "/" + name + "-keyboard-down.png");
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(renderer.keyboardArea().isEmpty());
    EXPECT_EQ(renderer.faults(), QStringList());
}

}  // namespace pavtest

#endif
