// Asks the user before a send overwrites an occupied keyboard area; "to all" answers last for the batch.
#pragma once

#include "app/GenericChecker.h"

#include <QMessageBox>
#include <QMutex>

namespace qel::vkpr::gui {

class DataReplaceUserConfirmChecker : public etc::GenericChecker
{
    Q_OBJECT
    Q_DISABLE_COPY(DataReplaceUserConfirmChecker)

public:
    explicit DataReplaceUserConfirmChecker(QObject *parent = nullptr);

    // Called on the worker thread with a BulkSendCommandResult naming the area; blocks while asking.
    bool confirm(const QVariant &value) override;

    // How the question names keyboard data: the category and the area in the keyboard's numbering
    // (with the bank or set for grouped categories), on the current keyboard profile.
    static QString replaceText(int categoryNumber, int areaIndex);

public slots:
    // Forget a YesToAll or NoToAll; the window calls this when the progress panel hides.
    void clearLastSelected();

private:
    QMutex mutex;
    QMessageBox::StandardButton lastSelected = QMessageBox::NoButton;
};

}
