#include "pavui/ActivityIndicatorDialog.h"

namespace pavui {

ActivityIndicatorDialog::ActivityIndicatorDialog(const QString& labelText, QObject* parent)
    : DocumentDialog(QStringLiteral("ActivityIndicatorDialog.qml"), parent) {
    pro_setProperty("labelText", labelText);
    pro_deleteOnClose();
    pro_open();
}

}  // namespace pavui
