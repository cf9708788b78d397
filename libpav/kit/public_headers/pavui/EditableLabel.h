// A name label the user can edit in place: a smart text area with a validator and a length limit,
// drawn as a label (no field's frame) until it has the focus. It passes on the area's committed
// text and its focus changes.
#ifndef PAVUI_EDITABLELABEL_H
#define PAVUI_EDITABLELABEL_H

#include "pavui/SmartTextArea.h"
#include "platform/rillwork/Control.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class UIStyleManager;

class EditableLabel : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    EditableLabel(SmartTextArea::Validator validator, const QSharedPointer<UIStyleManager>& styleManager, int maxLength,
                  QObject* parent = nullptr);

    SmartTextArea* textArea() const { return m_area; }
    QString text() const { return m_area->text(); }
    void setText(const QString& text) { m_area->setText(text, false); }

public slots:
    void onTextChanged(QString text);
    void onFocusChanged(bool focused);

signals:
    void textChanged(QString text);
    void focusedChanged(bool focused);

private:
    SmartTextArea* m_area;
};

}  // namespace pavui

#endif
