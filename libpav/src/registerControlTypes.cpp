#include "pavui/registerControlTypes.h"

#include "pavui/SmartTextArea.h"

#include <QtQml/QQmlEngine>

namespace pavui {

void registerControlTypes() {
    static bool st_registered = false;
    if (st_registered) return;
    st_registered = true;
    qmlRegisterType<SmartTextArea>("pav", 1, 0, "SmartTextArea");
}

}  // namespace pavui
