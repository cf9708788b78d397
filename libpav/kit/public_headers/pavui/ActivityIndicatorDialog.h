// A busy indicator with a text, opened at once; the object deletes itself when it closes.
#ifndef PAVUI_ACTIVITYINDICATORDIALOG_H
#define PAVUI_ACTIVITYINDICATORDIALOG_H

#include "pavui/DocumentDialog.h"

namespace pavui {

class ActivityIndicatorDialog : public DocumentDialog {
    Q_OBJECT
public:
    explicit ActivityIndicatorDialog(const QString& labelText, QObject* parent = nullptr);

public slots:
    void close() { pro_close(); }
};

}  // namespace pavui

#endif
