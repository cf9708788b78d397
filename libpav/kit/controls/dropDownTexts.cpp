#include "pavui/dropDownTexts.h"

#include "pav/Category.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"

#include <QtCore/QCoreApplication>

namespace pavui {

QString statusDisplayText(const QString& text) {
    if (text == QLatin1String("Available")) return QCoreApplication::translate("QObject", "Available");
    if (text == QLatin1String("Busy")) return QCoreApplication::translate("QObject", "Busy");
    return text;
}

QString categoryDisplayName(const pav::Category& category, int defaultCategoryId) {
    return category.id() == defaultCategoryId ? QCoreApplication::translate("QObject", "Contacts") : category.name();
}

void addCategoryOption(const pav::Category& category, wm::rillwork::DropDown* dropDown, int defaultCategoryId) {
    auto* option = new wm::rillwork::Option;
    option->setText(categoryDisplayName(category, defaultCategoryId));
    option->setValue(category.id());
    dropDown->add(option);
}

}  // namespace pavui
