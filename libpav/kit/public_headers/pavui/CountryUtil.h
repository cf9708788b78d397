// The country table of the channel forms: names as shown (translated when the table is built) and
// their two-letter codes. Channels store the code; the forms show the name. Build one when needed.
#ifndef PAVUI_COUNTRYUTIL_H
#define PAVUI_COUNTRYUTIL_H

#include <QtCore/QHash>
#include <QtCore/QString>

namespace wm::rillwork {
class DropDown;
}

namespace pavui {

class CountryUtil {
public:
    CountryUtil();
    virtual ~CountryUtil();

    // One option per country (text the name, value the code) in code-unit order of the names;
    // the option of the code is selected, none when the code is not in the table.
    void fillDropDown(wm::rillwork::DropDown* dropDown, const QString& selectedCode) const;
    // The name of the code; empty for a code not in the table.
    QString countryName(const QString& code) const;
    int size() const { return m_codes.size(); }

private:
    // Name to code.
    QHash<QString, QString> m_codes;
};

}  // namespace pavui

#endif
