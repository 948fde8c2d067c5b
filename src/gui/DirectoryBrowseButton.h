// "Browse..." next to a folder path editor: picks a folder starting from the editor's path.
#pragma once

#include <QToolButton>

namespace qel::vkpr::gui {

class DirectoryBrowseButton : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY(DirectoryBrowseButton)

public:
    explicit DirectoryBrowseButton(QWidget *parent = nullptr);

    QString defaultPath() const { return startPath; }

signals:
    void gotDirectoryPath(const QString &path);

public slots:
    void setDefaultPath(const QString &path);
    void browse();

private:
    QString startPath;
};

}
