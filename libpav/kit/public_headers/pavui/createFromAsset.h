// A control built from a QML document among the application's assets.
#ifndef PAVUI_CREATEFROMASSET_H
#define PAVUI_CREATEFROMASSET_H

#include <QtCore/QString>

class QObject;

namespace wm::rillwork {
class Container;
}

namespace pavui {

// A new root object of "asset:///" + path, which the document manager loads once. Owned by the
// parent when one is given, else by the caller; null when the document fails or its root is no
// Container (then nothing is left behind).
wm::rillwork::Container* createFromAsset(const QString& path, QObject* parent = nullptr);

}  // namespace pavui

#endif
