// The Backup page: the backup files on the computer beside the whole keyboard.
#include "gui/BackupPage.h"

#include "data/KeyboardInfo.h"
#include "ui_BackupPage.h"

#include <QPixmap>

namespace qel::vkpr::gui {

BackupPage::BackupPage(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::BackupPage>())
{
    ui->setupUi(this);
}

BackupPage::~BackupPage() = default;

ReloadButton *BackupPage::reloadButton() const
{
    return ui->backupReloadButton;
}

void BackupPage::showKeyboard(const data::KeyboardInfo *profile)
{
    ui->labelBackupKeyboardName->setText(profile ? profile->modelName().trimmed()
                                                 : data::KeyboardInfo::currentModelName().trimmed());
    QPixmap picture(profile ? profile->largeImage() : QString());
    if (picture.isNull())
        picture.load(QStringLiteral(":/images/kbdbig.png"));
    ui->labelBackupKeyboard->setPixmap(picture);
}

void BackupPage::showDisconnected(const QString &text)
{
    ui->labelBackupKeyboardName->setText(text);
}

void BackupPage::setKeyboardSideEnabled(bool enabled)
{
    ui->widgetBackupKeyboard->setEnabled(enabled);
    ui->widgetBackupSendReceive->setEnabled(enabled);
}

void BackupPage::retranslate()
{
    ui->retranslateUi(this);
}

}
