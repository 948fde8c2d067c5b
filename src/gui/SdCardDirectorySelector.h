// The "Select" button of the Audio page: a menu of the mounted volumes and a folder chooser for
// the SD card's directory (the folder that holds MUSICDAT).
#pragma once

#include <QDir>
#include <QPushButton>

namespace qel::vkpr::gui {

class SdCardDirectorySelector : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY(SdCardDirectorySelector)

public:
    explicit SdCardDirectorySelector(QWidget *parent = nullptr);

    // The stored directory, shown in the tool tip and offered first.
    void setCurrent(const QString &path);

signals:
    void selected(QDir dir);

private:
    void rebuildMenu();

    QString current;
};

}
