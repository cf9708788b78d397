#include "platform/rillwork/OptionControls.h"

#include "platform/rillwork/Option.h"
#include "platform/rillwork/detail/QmlList.h"

namespace wm::rillwork {

void OptionList::add(Option* option) {
    if (!option || m_options.contains(option)) return;
    option->setParent(this);
    m_options.append(option);
    if (option->isSelected()) setSelectedIndex(m_options.size() - 1);
    // An option selected or unselected by itself (a document's binding, set after the option was
    // added) changes the list's selection.
    connect(option, &Option::selectedChanged, this, [this, option](bool selected) {
        int const index = m_options.indexOf(option);
        if (index < 0) return;
        if (selected)
            setSelectedIndex(index);
        else if (index == m_selected)
            setSelectedIndex(-1);
    });
}

bool OptionList::remove(Option* option) {
    int index = m_options.indexOf(option);
    if (index < 0) return false;
    m_options.removeAt(index);
    disconnect(option, nullptr, this, nullptr);
    option->setParent(nullptr);
    option->setSelected(false);
    if (index == m_selected) {
        m_selected = -1;
        emit selectedIndexChanged(-1);
    } else if (index < m_selected) {
        // Same option, new place: the index moves with it.
        --m_selected;
        emit selectedIndexChanged(m_selected);
    }
    return true;
}

void OptionList::removeAll() {
    auto options = std::move(m_options);
    m_options.clear();
    qDeleteAll(options);
    if (m_selected != -1) {
        m_selected = -1;
        emit selectedIndexChanged(-1);
    }
}

Option* OptionList::at(int index) const { return index >= 0 && index < m_options.size() ? m_options[index] : nullptr; }

void OptionList::setSelectedIndex(int index) {
    if (index < 0 || index >= m_options.size()) index = -1;
    if (index == m_selected) return;
    // The index first: the options' own signals then find the list as it will be.
    Option* old = at(m_selected);
    m_selected = index;
    if (old) old->setSelected(false);
    if (Option* now = at(index)) now->setSelected(true);
    emit selectedIndexChanged(index);
}

QVariant OptionList::selectedValue() const {
    Option* option = selectedOption();
    return option ? option->value() : QVariant();
}

QQmlListProperty<Option> OptionList::optionList() {
    return detail::qmlList<OptionList, Option, &OptionList::add, &OptionList::count, &OptionList::at>(this);
}

}  // namespace wm::rillwork
