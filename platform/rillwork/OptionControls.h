// The option lists: DropDown, SegmentedControl and RadioGroup share one selection logic.
#ifndef WM_RILLWORK_OPTIONCONTROLS_H
#define WM_RILLWORK_OPTIONCONTROLS_H

#include "platform/rillwork/Control.h"

#include <QVariant>

namespace wm::rillwork {

class Option;

class OptionList : public Control {
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<wm::rillwork::Option> options READ optionList)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QVariant selectedValue READ selectedValue)
    Q_CLASSINFO("DefaultProperty", "options")
public:
    explicit OptionList(QObject* parent = nullptr) : Control(parent) {}

    // add reparents; an option added selected becomes the selection.
    void add(Option* option);
    // Hands the option back; removing the selected option selects none.
    bool remove(Option* option);
    // Deletes every option; selects none.
    void removeAll();
    int count() const { return m_options.size(); }
    Option* at(int index) const;

    // -1: none. Emits selectedIndexChanged only on change; an index out of range selects none.
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    Option* selectedOption() const { return at(m_selected); }
    QVariant selectedValue() const;

signals:
    void selectedIndexChanged(int selectedIndex);

private:
    QQmlListProperty<Option> optionList();

    QVector<Option*> m_options;
    int m_selected = -1;
};

class DropDown : public OptionList {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(bool expanded READ isExpanded WRITE setExpanded)
public:
    explicit DropDown(QObject* parent = nullptr) : OptionList(parent) {}
    RW_STORED(QString, title, setTitle, QString())
    RW_STORED(bool, isExpanded, setExpanded, false)
};

class SegmentedControl : public OptionList {
    Q_OBJECT
public:
    explicit SegmentedControl(QObject* parent = nullptr) : OptionList(parent) {}
};

class RadioGroup : public OptionList {
    Q_OBJECT
public:
    explicit RadioGroup(QObject* parent = nullptr) : OptionList(parent) {}
};

}  // namespace wm::rillwork

#endif
