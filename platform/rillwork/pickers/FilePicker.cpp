#include "platform/rillwork/pickers/FilePicker.h"

#include <QTimer>

#include <optional>

namespace wm::rillwork::pickers {

namespace {

struct Script {
    std::optional<QStringList> next;  // empty: cancel
    QPointer<FilePicker> last;
    int opens = 0;
};

Script& prv_script() {
    static Script st_script;
    return st_script;
}

}  // namespace

void FilePicker::setNextResult(QStringList const& paths) { prv_script().next = paths; }
void FilePicker::setNextCancel() { prv_script().next.reset(); }
FilePicker* FilePicker::lastOpened() { return prv_script().last; }
int FilePicker::openCount() { return prv_script().opens; }

void FilePicker::open() {
    Script& script = prv_script();
    std::optional<QStringList> answer = script.next;
    script.next.reset();
    script.last = this;
    ++script.opens;
    m_open = true;
    int run = ++m_run;
    QTimer::singleShot(0, this, [this, answer, run] {
        // A close() or a newer open() since then owns the ending.
        if (!m_open || run != m_run) return;
        m_open = false;
        if (answer)
            emit fileSelected(*answer);
        else
            emit canceled();
        emit pickerClosed();
    });
}

void FilePicker::close() {
    if (!m_open) return;
    m_open = false;
    ++m_run;
    emit pickerClosed();
}

}  // namespace wm::rillwork::pickers
