// Asks the user before a send overwrites an occupied keyboard area; "to all" answers last for the batch.
#include "gui/DataReplaceUserConfirmChecker.h"

#include "comm/BulkSendCommandResult.h"
#include "data/DataCategory.h"
#include "data/DrawbarDataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/PhraseSetDataCategory.h"
#include "data/RegistrationBankDataCategory.h"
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
    const QString text = replaceText(area.category, area.area);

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
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    const data::DataCategory *category = data::DataCategory::categoryForNumber(categoryNumber);
    if (!profile || !category || !profile->holds(category))
        return tr("Data %1").arg(areaIndex + 1);

    // Drawbar organ settings share the tone category's number from their first index upwards.
    const data::DataCategory *drawbar = data::DrawbarDataCategory::instance();
    if (profile->holds(drawbar) && areaIndex >= profile->firstAreaIndex(drawbar))
        category = drawbar;

    const data::DataCategory *group = nullptr;
    int perGroup = 0;
    if (categoryNumber == 45) {
        group = data::RegistrationBankDataCategory::instance();
        perGroup = profile->registrationsPerBank();
    } else if (categoryNumber == 35) {
        group = data::PhraseSetDataCategory::instance();
        perGroup = profile->phrasesPerSet();
    }
    if (group && perGroup > 0 && profile->holds(group)) {
        const int groupNumber = areaIndex / perGroup + 1;
        const int member = areaIndex % perGroup + 1;
        const QString groupName = categoryNumber == 45 ? tr("Bank") : group->translatedName();
        return tr("%1 %2 in %3 %4").arg(category->translatedName()).arg(member).arg(groupName).arg(groupNumber);
    }
    return tr("%1 %2").arg(category->translatedName()).arg(profile->areaNumber(category, areaIndex));
}

}
