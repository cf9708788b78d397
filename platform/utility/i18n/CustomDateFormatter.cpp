#include "platform/utility/i18n/CustomDateFormatter.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace wm::utility::i18n {

namespace {

icu::Locale prv_locale(QLocale const& locale) { return icu::Locale(locale.name().toUtf8().constData()); }

QString prv_string(icu::UnicodeString const& text) {
    return QString(reinterpret_cast<QChar const*>(text.getBuffer()), text.length());
}

icu::UnicodeString prv_unicode(QString const& text) {
    return icu::UnicodeString(reinterpret_cast<UChar const*>(text.utf16()), text.size());
}

// Letters only, and all of them pattern letters: a skeleton rather than a pattern.
bool prv_isSkeleton(QString const& text) {
    for (QChar c : text)
        if (!c.isLetter()) return false;
    return !text.isEmpty();
}

// ICU's pattern letters as QLocale::toString reads them, where they differ: the day period in capitals
// as ICU writes it ("PM", not "pm"), the year and the weekday names.
QString prv_qtLetters(QChar letter, int count) {
    switch (letter.unicode()) {
    case 'a': return QStringLiteral("AP");
    case 'y': return count == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case 'E':
    case 'c': return count >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
    case 'L': return QString(count, QLatin1Char('M'));
    default: return QString(count, letter);
    }
}

// The pattern rewritten for QLocale::toString: quoted literals as they are, letter runs mapped.
QString prv_qtPattern(QString const& icu) {
    QString out;
    for (int i = 0; i < icu.size();) {
        QChar const c = icu.at(i);
        if (c == QLatin1Char('\'')) {
            int const end = icu.indexOf(QLatin1Char('\''), i + 1);
            int const stop = end < 0 ? icu.size() : end + 1;
            out += icu.mid(i, stop - i);
            i = stop;
        } else if (c.isLetter()) {
            int run = 1;
            while (i + run < icu.size() && icu.at(i + run) == c) ++run;
            out += prv_qtLetters(c, run);
            i += run;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString prv_stylePattern(QLocale const& locale, icu::DateFormat::EStyle date, icu::DateFormat::EStyle time) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(date, time, prv_locale(locale)));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple) return QString();
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return prv_qtPattern(prv_string(pattern));
}

}  // namespace

CustomDateFormatter::CustomDateFormatter(QString const& patternOrSkeleton, QLocale const& locale)
    : m_pattern(patternOrSkeleton), m_locale(locale) {
    if (!prv_isSkeleton(patternOrSkeleton)) return;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(prv_locale(locale), status));
    if (U_FAILURE(status)) return;
    icu::UnicodeString best = generator->getBestPattern(prv_unicode(patternOrSkeleton), status);
    if (U_SUCCESS(status)) m_pattern = prv_string(best);
}

QString CustomDateFormatter::format(QDateTime const& dateTime) const {
    if (!dateTime.isValid()) return QString();
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(prv_unicode(m_pattern), prv_locale(m_locale), status);
    if (U_FAILURE(status)) return QString();
    // The date's own offset: the app hands in local times.
    formatter.adoptTimeZone(new icu::SimpleTimeZone(dateTime.offsetFromUtc() * 1000, icu::UnicodeString("custom")));
    icu::UnicodeString text;
    formatter.format(UDate(dateTime.toMSecsSinceEpoch()), text);
    return prv_string(text);
}

QString timeFormat(QLocale const& locale, int type) {
    return prv_stylePattern(locale, icu::DateFormat::kNone,
                            type == 1 ? icu::DateFormat::kShort : icu::DateFormat::kMedium);
}

QString dateFormat(QLocale const& locale, int type) {
    static icu::DateFormat::EStyle const st_styles[] = {icu::DateFormat::kFull, icu::DateFormat::kLong,
                                                        icu::DateFormat::kMedium, icu::DateFormat::kShort};
    icu::DateFormat::EStyle style = type >= 0 && type < 4 ? st_styles[type] : icu::DateFormat::kShort;
    return prv_stylePattern(locale, style, icu::DateFormat::kNone);
}

}  // namespace wm::utility::i18n
