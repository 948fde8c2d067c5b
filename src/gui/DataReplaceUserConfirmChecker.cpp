// Asks the user before a send overwrites an occupied keyboard area; "to all" answers last for the batch.
#include "gui/DataReplaceUserConfirmChecker.h"

#include "comm/BulkSendCommandResult.h"
#include "data/AreaTitle.h"
#include "data/KeyboardInfo.h"
#include "gui/MessageDialog.h"

#include <QMutexLocker>

namespace qel::vkpr::gui {

DataReplaceUserConfirmChecker::DataReplaceUserConfirmChecker(QObject *parent)
    : GenericChecker(parent)
{
}

bool DataReplaceUserConfirmChecker::confirm(const QVariant &value)
{
    {
        QMutexLocker lock(&mutex);
        if (lastSelected == QMessageBox::YesToAll)
            return true;
        if (lastSelected == QMessageBox::NoToAll)
            return false;
    }
    if (value.userType() != qMetaTypeId<comm::BulkSendCommandResult>())
        return false;
    const auto area = value.value<comm::BulkSendCommandResult>();
    // A bank or set asked about as a whole is named as one.
    const QString text = area.group
        ? data::AreaTitle::group(data::KeyboardInfo::currentProfile(), area.category, area.area)
        : replaceText(area.category, area.area);

    // The lock is not held while the user thinks: the GUI thread clears the answer through it, and
    // waiting for the lock there while the box waits for the GUI thread would hang both.
    const auto forward = connect(MessageDialog::instance(), &MessageDialog::waitRequired, this,
                                 &GenericChecker::waitRequired, Qt::DirectConnection);
    const QMessageBox::StandardButton answer = MessageDialog::confirmReplace(text);
    disconnect(forward);

    QMutexLocker lock(&mutex);
    lastSelected = answer;
    return answer == QMessageBox::Yes || answer == QMessageBox::YesToAll;
}

void DataReplaceUserConfirmChecker::clearLastSelected()
{
    QMutexLocker lock(&mutex);
    lastSelected = QMessageBox::NoButton;
}

QString DataReplaceUserConfirmChecker::replaceText(int categoryNumber, int areaIndex)
{
    return data::AreaTitle::area(data::KeyboardInfo::currentProfile(), categoryNumber, areaIndex);
}

}
