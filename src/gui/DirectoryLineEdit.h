// A folder path editor: shows the path with the platform's separators, reports it in Qt's form.
#pragma once

#include <QLineEdit>

namespace qel::vkpr::gui {

class DirectoryLineEdit : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(DirectoryLineEdit)

public:
    explicit DirectoryLineEdit(QWidget *parent = nullptr);

    // The shown path with "/" separators.
    QString originalText() const;

signals:
    // A path the user settled on (Enter, leaving the field, or a browsed folder). Not emitted per
    // keystroke: every half-typed path would otherwise become the stored folder and be created.
    void textChangedOriginal(const QString &path);

public slots:
    // Shows path and reports it.
    void setPath(const QString &path);
    // Shows path without reporting it.
    void showPath(const QString &path);

private:
    void emitIfChanged();

    QString lastReported;
};

}
