#include "pavui/registerControlTypes.h"

#include "pavui/AnimatedImageView.h"
#include "pavui/HorizontalScrollControl.h"
#include "pavui/SmartTextArea.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"

#include <QtQml/QQmlEngine>

namespace pavui {

void registerControlTypes() {
    static bool st_registered = false;
    if (st_registered) return;
    st_registered = true;
    qmlRegisterType<SmartTextArea>("pav", 1, 0, "SmartTextArea");
    qmlRegisterType<AnimatedImageView>("pav", 1, 0, "AnimatedImageView");
    qmlRegisterType<HorizontalScrollControl>("PAV", 1, 0, "HorizontalScrollControl");
    qmlRegisterType<wm::extensions::rillwork::tokenentry::TokenEntry>("wm.extensions.rillwork.tokenentry", 1, 0,
                                                                      "TokenEntry");
}

}  // namespace pavui
