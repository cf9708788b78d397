// A question with an action and a cancel button, opened at once. Each button calls only its own
// function and closes the dialog; the object deletes itself when the dialog closes.
#ifndef PAVUI_OKCANCELDIALOG_H
#define PAVUI_OKCANCELDIALOG_H

#include "pavui/DocumentDialog.h"

#include <functional>

namespace pavui {

class OkCancelDialog : public DocumentDialog {
    Q_OBJECT
public:
    OkCancelDialog(const QString& title, const QString& labelText, const QString& dismissLabel,
                   const QString& actionLabel, std::function<void()> onAction,
                   std::function<void()> onCancel = std::function<void()>(), QObject* parent = nullptr);

private slots:
    void handleCancelButtonClicked();
    void handleActionButtonClicked();

private:
    std::function<void()> m_onAction;
    std::function<void()> m_onCancel;
};

}  // namespace pavui

#endif
