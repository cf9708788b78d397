// The system place picker: a modal show() that returns the scripted place at once (null: the
// user chose none). The caller deletes the place.
#ifndef WM_RILLWORK_PLACES_PLACEPICKER_H
#define WM_RILLWORK_PLACES_PLACEPICKER_H

#include <QObject>
#include <QVariantMap>

#include <limits>

namespace wm::rillwork::places {

class SelectedPlace : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(double latitude READ latitude CONSTANT)
    Q_PROPERTY(double longitude READ longitude CONSTANT)
public:
    // Keys as the getters; missing numbers are NaN, missing texts empty.
    explicit SelectedPlace(QVariantMap const& fields, QObject* parent = nullptr) : QObject(parent), m_fields(fields) {}
    QString name() const { return text("name"); }
    double latitude() const { return number("latitude"); }
    double longitude() const { return number("longitude"); }
    double altitude() const { return number("altitude"); }
    double horizontalAccuracy() const { return number("horizontalAccuracy"); }
    QString country() const { return text("country"); }
    QString region() const { return text("region"); }
    QString city() const { return text("city"); }
    QString street() const { return text("street"); }
    QString postalCode() const { return text("postalCode"); }

private:
    QString text(char const* key) const { return m_fields.value(key).toString(); }
    double number(char const* key) const {
        QVariant v = m_fields.value(key);
        return v.isValid() ? v.toDouble() : std::numeric_limits<double>::quiet_NaN();
    }
    QVariantMap m_fields;
};

class PlacePicker : public QObject {
    Q_OBJECT
public:
    explicit PlacePicker(QObject* parent = nullptr) : QObject(parent) {}
    // Returns at once (modal on the platform): the scripted place or null.
    SelectedPlace* show();

    // Test hook: the place the next show() returns (an empty map: none).
    static void setNextPlace(QVariantMap const& fields);
    static int showCount();
};

}  // namespace wm::rillwork::places

#endif
