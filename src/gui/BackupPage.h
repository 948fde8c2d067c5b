// The Backup page: the backup files on the computer beside the whole keyboard, received into one
// file or restored from one.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class BackupPage;
}

namespace qel::vkpr::data {
class KeyboardInfo;
}

namespace qel::vkpr::gui {

class ReloadButton;

class BackupPage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(BackupPage)

public:
    explicit BackupPage(QWidget *parent = nullptr);
    ~BackupPage() override;

    ReloadButton *reloadButton() const;

public slots:
    // The connected keyboard's name and picture (the default picture when the profile has none).
    void showKeyboard(const qel::vkpr::data::KeyboardInfo *profile);
    void showDisconnected(const QString &text);
    // The buttons and the keyboard picture work only while a keyboard is connected.
    void setKeyboardSideEnabled(bool enabled);

    // The form's texts again, after a language change (the window then shows the keyboard again).
    void retranslate();

private:
    std::unique_ptr<Ui::BackupPage> ui;
};

}
