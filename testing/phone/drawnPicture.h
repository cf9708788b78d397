// What a phone's driver drew into a screenshot (the PNG, its layout report NAME.layout.json beside
// it): whether a picture of a colour shows, as a user sees it, whatever control draws it. Link
// Qt5::Gui to use it.
#ifndef PAV_TESTING_PHONE_DRAWNPICTURE_H
#define PAV_TESTING_PHONE_DRAWNPICTURE_H

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdlib>

namespace pav::testing::phone {

// Whether the layout report names a picture drawn at least that many pixels on each side whose
// middle is of that colour on the screen (give or take a little).
inline bool drewPictureOf(QImage const& screen, QJsonObject const& layout, QRgb colour, int side) {
    QColor const wanted(colour);
    for (QJsonValue const& value : layout["items"].toArray()) {
        QJsonObject const item = value.toObject();
        QJsonObject const r = item["rect"].toObject();
        QRect const rect(r["x"].toInt(), r["y"].toInt(), r["width"].toInt(), r["height"].toInt());
        if (item["kind"].toString() != QLatin1String("image") || item["placeholder"].toBool() || rect.width() < side ||
            rect.height() < side || !screen.rect().contains(rect.center()))
            continue;
        QColor const drawn = screen.pixelColor(rect.center());
        int const apart = std::abs(drawn.red() - wanted.red()) + std::abs(drawn.green() - wanted.green()) +
                          std::abs(drawn.blue() - wanted.blue());
        if (apart <= 12) return true;
    }
    return false;
}

// The same of the screenshot at that path; false when the driver drew none there.
inline bool drewPictureOf(QString const& png, QRgb colour, int side) {
    QString report = png;
    if (report.endsWith(QLatin1String(".png"))) report.chop(4);
    QFile layout(report + ".layout.json");
    QImage const screen(png);
    if (!layout.open(QIODevice::ReadOnly) || screen.isNull()) return false;
    return drewPictureOf(screen, QJsonDocument::fromJson(layout.readAll()).object(), colour, side);
}

}  // namespace pav::testing::phone

#endif
