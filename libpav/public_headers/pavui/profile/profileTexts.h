// The rules of the display name on the profile page: smileys that start with a colon start with
// "=" instead, and a name may then hold neither a colon nor a comma and may not be blank. Also the
// flag text shown beside a profile's location.
#ifndef PAVUI_PROFILETEXTS_H
#define PAVUI_PROFILETEXTS_H

#include <QtCore/QString>

namespace pavui {

// The first character of each smiley match becomes "=".
QString rewriteNameEmoticons(const QString& name);

enum class NameError { None, ColonOrComma, Empty };
// Of the rewritten name.
NameError displayNameError(const QString& name);

// "*UK*" for "GB", else the code between asterisks.
QString locationFlagText(const QString& countryCode);
// The country's name in English ("Canada" for "CA"); an unknown code as it is.
QString locationCountryName(const QString& countryCode);

}  // namespace pavui

#endif
