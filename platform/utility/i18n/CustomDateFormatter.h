// Dates and times in the user's locale. A skeleton ("MMMd", "hm" …) becomes the locale's best
// pattern for it (ICU's pattern generator); any other text is used as a pattern itself.
#ifndef WM_UTILITY_I18N_CUSTOMDATEFORMATTER_H
#define WM_UTILITY_I18N_CUSTOMDATEFORMATTER_H

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace wm::utility::i18n {

struct DateFormatType {
    enum Type { Full = 0, Long = 1, Medium = 2, Short = 3 };
};

class CustomDateFormatter {
public:
    // In QLocale()'s locale (the system's).
    explicit CustomDateFormatter(QString const& patternOrSkeleton, QLocale const& locale = QLocale());
    // The date in its own offset from UTC; empty for an invalid date.
    QString format(QDateTime const& dateTime) const;
    QString pattern() const { return m_pattern; }

private:
    QString m_pattern;
    QLocale m_locale;
};

// The locale's time pattern, as QLocale::toString takes it: type 1 short ("h:mm AP"), else medium.
// The texts come out as this formatter's own do ("2:07 PM").
QString timeFormat(QLocale const& locale, int type);
// The locale's date pattern of that DateFormatType (3: short, date only), as QLocale::toString
// takes it [name ours].
QString dateFormat(QLocale const& locale, int type);

}  // namespace wm::utility::i18n

#endif
