// A folder path editor: shows the path with the platform's separators, reports it in Qt's form.
#include "gui/DirectoryLineEdit.h"

#include <QDir>

namespace qel::vkpr::gui {

DirectoryLineEdit::DirectoryLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Only editingFinished reports a path, never each keystroke.
    connect(this, &QLineEdit::editingFinished, this, &DirectoryLineEdit::emitIfChanged);
}

QString DirectoryLineEdit::originalText() const
{
    return QDir::fromNativeSeparators(text().trimmed());
}

void DirectoryLineEdit::setPath(const QString &path)
{
    // lastReported is cleared so that the shown path is reported even if it equals the previous
    // report; an empty path still is not.
    showPath(path);
    lastReported.clear();
    emitIfChanged();
}

// The shown text is recorded as reported, so a later editingFinished with no edit emits nothing.
void DirectoryLineEdit::showPath(const QString &path)
{
    setText(QDir::toNativeSeparators(path));
    lastReported = originalText();
}

void DirectoryLineEdit::emitIfChanged()
{
    // The text is trimmed and converted to "/" separators; an empty path is never reported.
    const QString path = originalText();
    if (path.isEmpty() || path == lastReported)
        return;
    lastReported = path;
    emit textChangedOriginal(path);
}

}
