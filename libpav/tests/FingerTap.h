// A user's tap on a control of what is in front (the newest sheet, else the scene's page), as the
// driver's finger gives it: only where the control is drawn, with a size, on top; and her typing
// into a field, as the driver's type does it: a tap on it, then the text typed.
#ifndef LIBPAV_TESTS_FINGERTAP_H
#define LIBPAV_TESTS_FINGERTAP_H

#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/driver/Finger.h"
#include "platform/rillwork/driver/SceneInput.h"

#include <QtCore/QString>

namespace pavtest {

// The finger's error text, empty when the tap landed.
inline QString fingerTap(QObject* control) {
    wm::rillwork::SceneInput input;
    wm::rillwork::user::Finger finger(input);
    return finger.tap(control);
}

// The finger's error text, empty when the tap landed and the text was typed.
inline QString fingerType(wm::rillwork::AbstractTextControl* field, const QString& text) {
    if (const QString error = fingerTap(field); !error.isEmpty()) return error;
    field->type(text);
    return QString();
}

}  // namespace pavtest

#endif
