#include "pavui/DropDownOptionManager.h"

#include "pav/Category.h"
#include "pav/StatusType.h"
#include "pavui/dropDownTexts.h"
#include "platform/rillwork/Option.h"

namespace pavui {
namespace {

wm::rillwork::Option* prv_option(const QString& text) {
    auto* option = new wm::rillwork::Option;
    option->setText(text);
    return option;
}

}  // namespace

wm::rillwork::Option* DropDownOptionManager::createOption(const QVariant&) {
    return prv_option(QStringLiteral("Option"));
}

wm::rillwork::Option* StatusDropDownManager::createOption(const QVariant& value) {
    const pav::StatusType status = value.value<pav::StatusType>();
    return prv_option(status.readOnly() ? statusDisplayText(status.status()) : status.status());
}

wm::rillwork::Option* CategoryDropDownManager::createOption(const QVariant& value) {
    return prv_option(value.value<pav::Category>().name());
}

}  // namespace pavui
