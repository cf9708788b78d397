// Option of a DropDown, SegmentedControl or RadioGroup.
#ifndef WM_RILLWORK_OPTION_H
#define WM_RILLWORK_OPTION_H

#include "platform/rillwork/Control.h"

#include <QVariant>

namespace wm::rillwork {

class Option : public Control {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QVariant value READ value WRITE setValue)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription)
public:
    explicit Option(QObject* parent = nullptr) : Control(parent) {}
    RW_STORED(QString, text, setText, QString())
    RW_STORED(QVariant, value, setValue, QVariant())
    RW_STORED(QString, description, setDescription, QString())
    RW_NOTIFIED(bool, isSelected, setSelected, false, selectedChanged)

signals:
    void selectedChanged(bool selected);
};

}  // namespace wm::rillwork

#endif
