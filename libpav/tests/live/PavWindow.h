// Test helper: the user of pav's window on an X server of its own, who clicks at the places the
// driver's layout names (what it drew where, from a screenshot of the moment) and types keys;
// start() opens pav's window there.
#ifndef PAV_LIBPAV_TESTS_LIVE_PAVWINDOW_H
#define PAV_LIBPAV_TESTS_LIVE_PAVWINDOW_H

#include "VirtualDisplay.h"
#include "testing/Process.h"
#include "testing/phone/UiApp.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <functional>
#include <string>

namespace pav::test {

class PavWindow {
public:
    PavWindow(VirtualDisplay& display, testing::phone::UiApp& app) : m_x(display), m_app(app) {}

    // Starts pav with its window on the display.
    void start() {
        // Qt's X platform asks the session bus for a desktop menu; libdbus keeps a buffer of that
        // failed connection for good.
        QString const suppressions = m_shots.filePath("lsan.supp");
        testing::writeWhole(suppressions.toStdString(), "leak:libdbus-1.so\n");
        m_app.start({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + m_x.display(), "PAV_UI_WINDOW=1",
                     "LSAN_OPTIONS=suppressions=" + suppressions.toStdString()});
    }

    // The driver's picture of the moment and its layout's items.
    QImage screenshot(QJsonArray* items = nullptr) {
        QString const path = m_shots.filePath(QString("shot%1.png").arg(++m_shot));
        testing::phone::UiApp::Answer answer;
        if (!m_app.command("cmd::screenshot " + path.toStdString(), &answer) || answer.result != "ok") return QImage();
        QFile layout(m_shots.filePath(QString("shot%1.layout.json").arg(m_shot)));
        if (items && layout.open(QIODevice::ReadOnly))
            *items = QJsonDocument::fromJson(layout.readAll()).object()["items"].toArray();
        return QImage(path);
    }
    // Clicks the middle of the last drawn item that matches, as the driver's layout has it now;
    // false when nothing drawn matches.
    bool click(std::function<bool(QJsonObject const&)> const& match) {
        QJsonArray items;
        screenshot(&items);
        QJsonObject found;
        m_drawn.clear();
        for (QJsonValue const& item : items) {
            if (match(item.toObject())) found = item.toObject();
            m_drawn << item.toObject()["name"].toString() + " [" + item.toObject()["shown"].toString() + "]";
        }
        if (found.isEmpty()) return false;
        QJsonObject const rect = found["rect"].toObject();
        m_x.click(rect["x"].toInt() + rect["width"].toInt() / 2, rect["y"].toInt() + rect["height"].toInt() / 2);
        return true;
    }
    // Clicks the text drawn so.
    bool clickText(QString const& shown) {
        return click([&](QJsonObject const& item) { return item["shown"].toString() == shown; });
    }
    // Clicks the control whose drawn name starts so ("SmartTextArea \"input\"").
    bool clickControl(QString const& name) {
        return click([&](QJsonObject const& item) {
            return item["kind"] == "control" && item["name"].toString().startsWith(name);
        });
    }
    // Clicks the tab of that object name where it draws its title: in the tab bar, or in the tab
    // menu's sidebar while it is open.
    bool clickTab(QString const& objectName, QString const& title) {
        return click([&](QJsonObject const& item) { return prv_isTab(item, objectName, title); });
    }
    // Whether the tab's title is drawn now (on the bar, or in the open sidebar).
    bool drawsTab(QString const& objectName, QString const& title) {
        QJsonArray items;
        screenshot(&items);
        for (QJsonValue const& item : items)
            if (prv_isTab(item.toObject(), objectName, title)) return true;
        return false;
    }
    // Clicks the tab bar's menu, which opens the sidebar of every tab.
    bool clickTabMenu() {
        return click(
            [](QJsonObject const& item) { return item["kind"] == "text" && item["shown"] == QStringLiteral("☰"); });
    }
    void type(std::string const& text) const { m_x.type(text); }
    void key(std::string const& name) const { m_x.key(name); }

    // What the last click's picture drew, by name and shown text, for a failure's message.
    std::string drawn() const { return m_drawn.join('\n').toStdString(); }

private:
    static bool prv_isTab(QJsonObject const& item, QString const& objectName, QString const& title) {
        return item["kind"] == "text" && item["shown"] == title &&
               item["name"].toString().contains("\"" + objectName + "\"");
    }

    VirtualDisplay& m_x;
    testing::phone::UiApp& m_app;
    QTemporaryDir m_shots;
    int m_shot = 0;
    QStringList m_drawn;
};

}  // namespace pav::test

#endif
