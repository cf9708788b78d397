// Test helper: a user's screen as its driver draws it, read from the screenshot's layout report:
// where a control of that object name or a toast was drawn and how large, whether it shows a
// picture, whether a text of it was drawn whole or cut, and the faults the drawing found. A control
// a user is to tap must be drawn with a size to tap and something that says what it does.
#ifndef PAV_LIBPAV_TESTS_LIVE_DRAWNSCREEN_H
#define PAV_LIBPAV_TESTS_LIVE_DRAWNSCREEN_H

#include "PavUser.h"
#include "testing/phone/drawnPicture.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <string>

namespace pav::test {

class DrawnScreen {
public:
    // A finger's width: what is smaller can't be tapped on purpose.
    static constexpr int st_tapSide = 44;

    // The user's screen drawn into the PNG at that absolute path; empty when the driver drew none.
    DrawnScreen(PavUser& user, const QString& path) {
        if (user.act("screenshot " + path.toStdString()) == "ok") prv_read(path);
    }
    // The screen a driver already drew into the PNG at that absolute path; empty when it drew none.
    explicit DrawnScreen(const QString& path) { prv_read(path); }

    bool drawn() const { return !m_report.isEmpty(); }
    // The first control of that object name drawn; a null rectangle when none was.
    QRect control(const QString& objectName) const {
        for (const QJsonObject& item : prv_items("control", objectName)) return prv_rect(item);
        return QRect();
    }
    // Where the toasts shown were drawn.
    QList<QRect> toasts() const {
        QList<QRect> drawn;
        for (const QJsonValue& value : m_report["items"].toArray()) {
            const QJsonObject item = value.toObject();
            if (item["kind"].toString() == QLatin1String("control") &&
                item["name"].toString().startsWith(QLatin1String("SystemToast")))
                drawn << prv_rect(item);
        }
        return drawn;
    }
    // A control of that object name drawn large enough to tap, with a picture of its own drawn
    // inside it.
    bool tappablePicture(const QString& objectName) const {
        const QRect rect = control(objectName);
        if (rect.width() < st_tapSide || rect.height() < st_tapSide) return false;
        for (const QJsonObject& image : prv_items("image", objectName))
            if (!image["placeholder"].toBool() && !image["file"].toString().isEmpty() &&
                rect.intersects(prv_rect(image)))
                return true;
        return false;
    }
    // The files of the pictures drawn of that object name, in drawing order.
    QStringList pictures(const QString& objectName) const {
        QStringList files;
        for (const QJsonObject& image : prv_items("image", objectName))
            if (!image["placeholder"].toBool()) files << image["file"].toString();
        return files;
    }
    // The files of the pictures of that object name drawn level with a text showing exactly that (a
    // row's mark beside its description), in drawing order.
    QStringList picturesBeside(const QString& objectName, const QString& shown) const {
        QList<QRect> lines;
        for (const QJsonValue& value : m_report["items"].toArray())
            if (value.toObject()["kind"].toString() == QLatin1String("text") && value.toObject()["shown"] == shown)
                lines << prv_rect(value.toObject());
        QStringList files;
        for (const QJsonObject& image : prv_items("image", objectName)) {
            const QRect drawn = prv_rect(image);
            for (const QRect& line : lines)
                if (!image["placeholder"].toBool() && drawn.top() <= line.bottom() && drawn.bottom() >= line.top()) {
                    files << image["file"].toString();
                    break;
                }
        }
        return files;
    }
    // Whether a picture at least that many pixels on each side was drawn whose middle is of that
    // colour (give or take a little): the picture the user sees, of whatever control.
    bool drewPictureOf(QRgb colour, int side = st_tapSide) const {
        return pav::testing::phone::drewPictureOf(QImage(m_path), m_report, colour, side);
    }
    // What the texts of that object name were drawn as, each with "…" when it was cut.
    QStringList texts(const QString& objectName) const {
        QStringList shown;
        for (const QJsonObject& text : prv_items("text", objectName))
            shown << text["shown"].toString() + (text["elided"].toBool() ? QStringLiteral(" (cut)") : QString());
        return shown;
    }
    // What the texts, then the pictures, of that object name drawn on the screen show: a text as
    // drawn, a picture by its file. What was laid beside the screen is left out.
    QStringList onScreen(const QString& objectName) const {
        QStringList shown;
        for (const char* kind : {"text", "image"})
            for (const QJsonObject& item : prv_items(kind, objectName))
                if (!item["placeholder"].toBool() && prv_frame().intersects(prv_rect(item)))
                    shown << item[item.contains("shown") ? "shown" : "file"].toString();
        return shown;
    }
    // Every text drawn, as it was drawn.
    QStringList allTexts() const {
        QStringList shown;
        for (const QJsonValue& value : m_report["items"].toArray())
            if (value.toObject()["kind"].toString() == QLatin1String("text"))
                shown << value.toObject()["shown"].toString();
        return shown;
    }
    // Where the text showing exactly that (wrapped or not) was drawn, when the whole of it lies inside
    // the control of that object name (and so on the screen); a null rectangle otherwise.
    QRect textInside(const QString& shown, const QString& objectName) const {
        const QRect area = control(objectName);
        for (const QJsonValue& value : m_report["items"].toArray()) {
            const QJsonObject item = value.toObject();
            if (item["kind"].toString() != QLatin1String("text")) continue;
            const QString drawn = item["shown"].toString();
            // A line wrapped at a space breaks there.
            if (drawn != shown && QString(drawn).replace(QLatin1Char('\n'), QLatin1Char(' ')) != shown) continue;
            const QRect rect = prv_rect(item);
            if (!area.isNull() && area.contains(rect) && prv_frame().contains(rect)) return rect;
        }
        return QRect();
    }
    // Whether a text showing exactly that was drawn anywhere.
    bool drewText(const QString& shown) const { return allTexts().contains(shown); }
    QStringList faults() const {
        QStringList all;
        for (const QJsonValue& fault : m_report["faults"].toArray()) all << fault.toString();
        return all;
    }
    // For a failed check: every item drawn of that object name.
    std::string describe(const QString& objectName) const {
        QStringList lines;
        for (const char* kind : {"control", "image", "text"})
            for (const QJsonObject& item : prv_items(kind, objectName))
                lines << QString::fromUtf8(QJsonDocument(item).toJson(QJsonDocument::Compact));
        return lines.isEmpty() ? "nothing of \"" + objectName.toStdString() + "\" drawn"
                               : lines.join('\n').toStdString();
    }

private:
    void prv_read(const QString& path) {
        m_path = path;
        QString report = path;
        if (report.endsWith(QLatin1String(".png"))) report.chop(4);
        QFile layout(report + ".layout.json");
        if (layout.open(QIODevice::ReadOnly)) m_report = QJsonDocument::fromJson(layout.readAll()).object();
    }
    QList<QJsonObject> prv_items(const char* kind, const QString& objectName) const {
        const QString named = QLatin1Char('"') + objectName + QLatin1Char('"');
        QList<QJsonObject> found;
        for (const QJsonValue& value : m_report["items"].toArray()) {
            const QJsonObject item = value.toObject();
            if (item["kind"].toString() != QLatin1String(kind)) continue;
            // "CLASS \"NAME\"", then " [TEXT]" for a control that shows one.
            const QString name = item["name"].toString();
            const int at = name.indexOf(named);
            if (at > 0 && name.at(at - 1) == QLatin1Char(' ') &&
                (at + named.size() == name.size() || name.at(at + named.size()) == QLatin1Char(' ')))
                found << item;
        }
        return found;
    }
    QRect prv_frame() const {
        const QJsonObject frame = m_report["frame"].toObject();
        return QRect(frame["x"].toInt(), frame["y"].toInt(), frame["width"].toInt(), frame["height"].toInt());
    }
    static QRect prv_rect(const QJsonObject& item) {
        const QJsonObject rect = item["rect"].toObject();
        return QRect(rect["x"].toInt(), rect["y"].toInt(), rect["width"].toInt(), rect["height"].toInt());
    }

    QString m_path;
    QJsonObject m_report;
};

// A step: the user's screen, drawn into the PNG at that absolute path, is drawn with no fault.
inline void drawnWhole(pav::testing::Script& script, PavUser& user, const std::string& what, const QString& path) {
    script.step(what, [&user, path] {
        const DrawnScreen screen(user, path);
        ASSERT_TRUE(screen.drawn());
        EXPECT_EQ(screen.faults(), QStringList());
    });
}

}  // namespace pav::test

#endif
