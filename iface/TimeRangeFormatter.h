// Turns a timestamp into a text that depends on its age, and says how long the text stays valid.
#ifndef IFACE_TIMERANGEFORMATTER_H
#define IFACE_TIMERANGEFORMATTER_H

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <boost/function.hpp>

namespace iface {

class TimeRangeFormatter {
public:
    using RuleFormatter = boost::function<QString(const long long& timestamp, const long long& elapsed)>;
    using DefaultFormatter = boost::function<QString(const long long& timestamp)>;

    struct Rule {
        long long threshold = 0;    // same day: elapsed ms; day rules: calendar days
        long long granularity = 0;  // same day: period of change in ms (0 or less: none)
        RuleFormatter formatter;
    };

    // Text and how many milliseconds it stays valid; -1 for ever.
    using Result = QPair<QString, long long>;

    virtual ~TimeRangeFormatter() = default;

    // Lists are kept as given: sorting them by threshold is the caller's duty.
    void setSameDayRules(DefaultFormatter defaultFormatter, const QList<Rule>& rules);
    void setDayRules(DefaultFormatter defaultFormatter, const QList<Rule>& rules);

    // Calendar days are local-time days. Times are milliseconds since the epoch.
    Result format(const long long& timestamp, const long long& now) const;

private:
    QList<Rule> m_sameDayRules;
    QList<Rule> m_dayRules;
    DefaultFormatter m_sameDayDefault;
    DefaultFormatter m_dayDefault;
};

}  // namespace iface

#endif
