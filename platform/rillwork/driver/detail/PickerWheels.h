// Where a date-time picker shows what a finger turns: its line (its title and value, which a tap
// opens and closes), and while it is open, under the line, a wheel for each part of its value, its
// upper third turning it back a step, its lower third on.
#ifndef WM_RILLWORK_DETAIL_PICKERWHEELS_H
#define WM_RILLWORK_DETAIL_PICKERWHEELS_H

#include <QList>
#include <QRect>
#include <QString>

class QDateTime;

namespace wm::rillwork::detail {

constexpr int pickerLineHeight = 84;
constexpr int pickerWheelsHeight = 216;

struct PickerWheel {
    int part;
    QRect column;
    QRect back;
    QRect on;
};

// The line of a picker drawn in the rectangle.
QRect pickerLine(QRect const& rect);
// The wheels of an open picker drawn in the rectangle, in the order of its parts.
QList<PickerWheel> pickerWheels(QRect const& rect);
// The value as the picker's line shows it ("2027-01-05 10:00"); empty when it is unset.
QString pickerValueText(QDateTime const& value);
// What a part's wheel shows of the value: the year, the month's short name, the day, the hour, the
// minute; and what names it ("Year", "Month"...).
QString pickerPartText(QDateTime const& value, int part);
QString pickerPartName(int part);

}  // namespace wm::rillwork::detail

#endif
