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
    QString text = area.group
        ? data::AreaTitle::group(data::KeyboardInfo::currentProfile(), area.category, area.area)
        : replaceText(area.category, area.area);
    QString details;
    bool toAll = true;
    {
        QMutexLocker lock(&mutex);
        const auto found = described.constFind(qMakePair(area.category, area.area));
        if (found != described.constEnd()) {
            const Description &d = found.value();
            if (!d.heldName.isEmpty())
                text = tr("%1 '%2'", "area, data name").arg(text, d.heldName);
            text = tr("%1 with %2", "replaced, file").arg(text, d.fileName);
            const QString held = d.heldName.isEmpty() ? tr("what it holds") : QStringLiteral("'%1'").arg(d.heldName);
            details = d.kept ? tr("A copy of %1 is kept in History.").arg(held)
                             : tr("No copy of %1 is kept.").arg(held);
            toAll = described.size() > 1;
            described.erase(found);
        }
    }

    // The lock is not held while the user thinks: the GUI thread clears the answer through it, and
    // waiting for the lock there while the box waits for the GUI thread would hang both.
    const auto forward = connect(MessageDialog::instance(), &MessageDialog::waitRequired, this,
                                 &GenericChecker::waitRequired, Qt::DirectConnection);
    const QMessageBox::StandardButton answer = MessageDialog::confirmReplace(text, details, toAll);
    disconnect(forward);

    QMutexLocker lock(&mutex);
    lastSelected = answer;
    return answer == QMessageBox::Yes || answer == QMessageBox::YesToAll;
}

void DataReplaceUserConfirmChecker::clearLastSelected()
{
    QMutexLocker lock(&mutex);
    lastSelected = QMessageBox::NoButton;
    described.clear();
}

void DataReplaceUserConfirmChecker::describe(int categoryNumber, int area, const QString &heldName,
                                             const QString &fileName, bool kept)
{
    QMutexLocker lock(&mutex);
    described.insert(qMakePair(categoryNumber, area), Description{heldName, fileName, kept});
}

void DataReplaceUserConfirmChecker::forget(int categoryNumber, int area)
{
    QMutexLocker lock(&mutex);
    described.remove(qMakePair(categoryNumber, area));
}

QString DataReplaceUserConfirmChecker::replaceText(int categoryNumber, int areaIndex)
{
    return data::AreaTitle::area(data::KeyboardInfo::currentProfile(), categoryNumber, areaIndex);
}

}
