// A message with a title and one button, opened at once; the object deletes itself once the
// button's function ran.
#ifndef PAVUI_INFORMATIONDIALOG_H
#define PAVUI_INFORMATIONDIALOG_H

#include "pavui/DocumentDialog.h"

#include <functional>

namespace pavui {

class InformationDialog : public DocumentDialog {
    Q_OBJECT
public:
    InformationDialog(const QString& content, const QString& title, const QString& actionLabel,
                      std::function<void()> onOk = std::function<void()>(), QObject* parent = nullptr);

private slots:
    void handleOKClicked();

private:
    std::function<void()> m_onOk;
};

}  // namespace pavui

#endif
