#include "platform/rillwork/driver/detail/PickerWheels.h"

#include "platform/rillwork/ValueControls.h"

#include <QDateTime>
#include <QLocale>

namespace wm::rillwork::detail {

QRect pickerLine(QRect const& rect) { return QRect(rect.left(), rect.top(), rect.width(), pickerLineHeight); }

QList<PickerWheel> pickerWheels(QRect const& rect) {
    QList<PickerWheel> wheels;
    int const top = rect.top() + pickerLineHeight;
    int const third = pickerWheelsHeight / 3;
    for (int part = 0; part < DateTimePicker::partCount; ++part) {
        int const left = rect.left() + part * rect.width() / DateTimePicker::partCount;
        int const right = rect.left() + (part + 1) * rect.width() / DateTimePicker::partCount;
        QRect const column(left, top, right - left, pickerWheelsHeight);
        wheels.append({part, column, QRect(left, top, right - left, third),
                       QRect(left, top + pickerWheelsHeight - third, right - left, third)});
    }
    return wheels;
}

QString pickerValueText(QDateTime const& value) {
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd hh:mm")) : QString();
}

QString pickerPartText(QDateTime const& value, int part) {
    switch (part) {
    case DateTimePicker::Year: return QString::number(value.date().year());
    case DateTimePicker::Month: return QLocale::c().monthName(value.date().month(), QLocale::ShortFormat);
    case DateTimePicker::Day: return QString::number(value.date().day());
    case DateTimePicker::Hour: return QStringLiteral("%1").arg(value.time().hour(), 2, 10, QLatin1Char('0'));
    case DateTimePicker::Minute: return QStringLiteral("%1").arg(value.time().minute(), 2, 10, QLatin1Char('0'));
    default: return QString();
    }
}

QString pickerPartName(int part) {
    static char const* const st_names[] = {"Year", "Month", "Day", "Hour", "Minute"};
    return part >= 0 && part < DateTimePicker::partCount ? QString::fromLatin1(st_names[part]) : QString();
}

}  // namespace wm::rillwork::detail
