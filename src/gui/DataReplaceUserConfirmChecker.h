// Asks the user before a send overwrites an occupied keyboard area; "to all" answers last for the batch.
#pragma once

#include "app/GenericChecker.h"

#include <QHash>
#include <QMessageBox>
#include <QMutex>
#include <QPair>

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

    // What a queued send to `area` would replace, so that its question can say it: the data name the
    // area shows, the file that replaces it and whether a copy is kept. Sends of one batch are
    // described together; "to all" is offered only while more than one is waiting.
    void describe(int categoryNumber, int area, const QString &heldName, const QString &fileName, bool kept);
    void forget(int categoryNumber, int area);

public slots:
    // Forget a YesToAll or NoToAll; the window calls this when the progress panel hides.
    void clearLastSelected();

private:
    QMutex mutex;
    QMessageBox::StandardButton lastSelected = QMessageBox::NoButton;
    struct Description
    {
        QString heldName;
        QString fileName;
        bool kept = false;
    };
    QHash<QPair<int, int>, Description> described;
};

}
