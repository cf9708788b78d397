// Test helper: a command carried out by a driver that serves no objects, and the controls its
// `controls` lists, each as "KIND LABEL".
#ifndef WM_RILLWORK_DRIVER_TESTS_DRIVERCOMMANDS_H
#define WM_RILLWORK_DRIVER_TESTS_DRIVERCOMMANDS_H

#include "platform/rillwork/driver/UiDriver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>

namespace wm::rillwork::tests {

// The command's error text, empty on success.
inline QString runCommand(UiDriver& driver, QString const& cmd, QVariantMap more = {}) {
    more.insert("cmd", cmd);
    return driver.execute(more);
}

// Empty when the command failed.
inline QStringList listedControls(UiDriver& driver) {
    QStringList all;
    if (!runCommand(driver, "controls").isEmpty()) return all;
    for (QJsonValue const& control : driver.scene()["controls"].toArray())
        all << control.toObject()["kind"].toString() + " " + control.toObject()["label"].toString();
    return all;
}

}  // namespace wm::rillwork::tests

#endif
