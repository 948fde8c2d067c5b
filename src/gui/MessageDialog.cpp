// The process-wide message dispatcher: error boxes requested from any thread, and the questions.
#include "gui/MessageDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSharedPointer>
#include <QThread>

namespace qel::vkpr::gui {

namespace {

// Function-local static, so every caller shares one runner for the process. It starts empty, and
// while empty runBox falls back to QMessageBox::exec; setBoxRunner replaces it.
MessageDialog::BoxRunner &boxRunner()
{
    static MessageDialog::BoxRunner runner;
    return runner;
}

// Held while a "Communication Error" box is open, so a burst of failures shows one box.
QMutex &communicationErrorGuard()
{
    static QMutex guard;
    return guard;
}

}

MessageDialog::MessageDialog() = default;

// Creates the dispatcher lazily under its own mutex. The static QSharedPointer keeps that one
// object alive for the rest of the process, so every call gets the same pointer.
MessageDialog *MessageDialog::instance()
{
    static QMutex creation;
    static QSharedPointer<MessageDialog> dialog;
    QMutexLocker lock(&creation);
    if (!dialog) {
        // A queued connection copies its arguments into an event, and that needs the argument type
        // registered with the meta-type system.
        qRegisterMetaType<QVariant>("QVariant");
        dialog.reset(new MessageDialog);
        // Boxes are widgets: the dispatcher must live on the GUI thread whoever asks first.
        if (QCoreApplication::instance())
            dialog->moveToThread(QCoreApplication::instance()->thread());
        MessageDialog *d = dialog.data();
        // Queued even when the request comes from the GUI thread. This way show always runs later
        // from the GUI event loop, and request never blocks while a box is open.
        connect(d, qOverload<int>(&MessageDialog::requested), d, qOverload<int>(&MessageDialog::show),
                Qt::QueuedConnection);
        connect(d, qOverload<int, QVariant>(&MessageDialog::requested), d,
                qOverload<int, QVariant>(&MessageDialog::show), Qt::QueuedConnection);
    }
    return dialog.data();
}

// Both branches end in show(int, QVariant). A null value takes the one-argument signal, which
// reaches the same place through show(int).
void MessageDialog::request(int code, const QVariant &value)
{
    MessageDialog *d = instance();
    if (value.isNull())
        emit d->requested(code);
    else
        emit d->requested(code, value);
}

QString MessageDialog::errorTitle()
{
    return tr("ORVEN Vault Keeper Error");
}

QString MessageDialog::confirmationTitle()
{
    return tr("ORVEN Vault Keeper Confirmation");
}

// Unknown codes, NoMessage among them, give an empty string, and show treats that as nothing to
// display. ModelMismatch shares the format-error title, so the detail line is what tells them
// apart.
QString MessageDialog::text(int code)
{
    switch (code) {
    case CommunicationError: return tr("Communication Error");
    case FileReadError: return tr("File Read Error");
    case FileWriteError: return tr("File Write Error");
    case FileFormatError:
    case ModelMismatch: return tr("File Format Error");
    case AlreadyRunning: return tr("Already Running");
    case MemoryFull: return tr("Memory Full");
    case FileTooLarge: return tr("File Too Large");
    case KeyboardDataDifferent: return tr("Keyboard Data is Different");
    case MembersNotCleared: return tr("Members Not Cleared");
    case AreaEmpty: return tr("Area is Empty");
    case PartlyRestored: return tr("Restore Incomplete");
    case NotKept: return tr("No Copy Kept: Nothing Replaced");
    case BackupNotRestored: return tr("Backup Damaged: Nothing Restored");
    case RestoreFailed: return tr("Restore Failed");
    default: return QString();
    }
}

bool MessageDialog::hasDetailLine(int code)
{
    return code == FileReadError || code == FileFormatError || code == ModelMismatch || code == FileTooLarge
        || code == MembersNotCleared || code == PartlyRestored || code == NotKept || code == BackupNotRestored
        || code == RestoreFailed;
}

// The detail is added only for codes that hasDetailLine accepts and only when it is non-empty. For
// example, FileReadError with "a.bin" gives "File Read Error\na.bin", while CommunicationError
// with the same value gives just "Communication Error".
QString MessageDialog::fullText(int code, const QVariant &value)
{
    QString message = text(code);
    if (message.isEmpty() || !hasDetailLine(code) || !value.canConvert<QString>())
        return message;
    const QString detail = value.toString();
    if (!detail.isEmpty())
        message += QLatin1Char('\n') + detail;
    return message;
}

int MessageDialog::codeForCommandError(int commandError)
{
    // Command error codes: 1 communication, 2 memory full, 3 file format, 4 retry over,
    // 5 cancelled, 6 file read, 7 file write, 8 keyboard data different, 9 area empty.
    switch (commandError) {
    // 5 (cancelled) and any number not listed fall to NoMessage, so a cancelled command produces
    // no box.
    case 1:
    case 4: return CommunicationError;
    case 2: return MemoryFull;
    case 3: return FileFormatError;
    case 6: return FileReadError;
    case 7: return FileWriteError;
    case 8: return KeyboardDataDifferent;
    case 9: return AreaEmpty;
    default: return NoMessage;
    }
}

bool MessageDialog::passesDetail(int commandError)
{
    // Only 3 and 6 carry a detail worth passing; they map to FileFormatError and FileReadError,
    // both accepted by hasDetailLine.
    return commandError == 3 || commandError == 6;
}

int MessageDialog::codeForFileResult(int fileResult)
{
    // Result 0 and anything unlisted map to NoMessage, which show ignores.
    switch (fileResult) {
    case 1: return FileReadError;
    case 2: return FileWriteError;
    case 3: return FileFormatError;
    case 4: return ModelMismatch;
    case 5: return FileTooLarge;
    default: return NoMessage;
    }
}

void MessageDialog::show(int type)
{
    show(type, QVariant());
}

// Runs on the GUI thread through the queued connections. A Communication Error box holds the
// non-recursive guard while its modal loop runs. Further Communication Error requests handled
// inside that loop fail tryLock and are dropped, not queued. Other codes are not guarded and can
// open boxes on top of it.
void MessageDialog::show(int type, QVariant value)
{
    const QString message = fullText(type, value);
    if (message.isEmpty())
        return;
    const bool guarded = type == CommunicationError;
    if (guarded && !communicationErrorGuard().tryLock())
        return;
    QMessageBox box(QMessageBox::Warning, errorTitle(), message, QMessageBox::Ok);
    runBox(box);
    if (guarded)
        communicationErrorGuard().unlock();
}

// Every question here offers No, so when Cancel is absent the escape button is a button that
// exists.
void MessageDialog::prepareQuestion(QMessageBox &box, const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(confirmationTitle());
    box.setText(text);
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    // Escape and the close button answer the safe choice.
    box.setEscapeButton(buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No);
}

// The beep marks a question; plain error boxes go through runBox without it.
int MessageDialog::runQuestion(QMessageBox &box)
{
    QApplication::beep();
    return runBox(box);
}

// A runner installed by setBoxRunner replaces exec entirely. Callers compare its return value with
// QMessageBox::StandardButton values, so a runner must return one of those.
int MessageDialog::runBox(QMessageBox &box)
{
    const BoxRunner &runner = boxRunner();
    return runner ? runner(box) : box.exec();
}

void MessageDialog::setBoxRunner(BoxRunner runner)
{
    boxRunner() = std::move(runner);
}

// Defaults to No. The area list appears only when at least one area already holds data, and %n
// picks the plural from the list size.
bool MessageDialog::confirmSendPackage(const QString &name, const QStringList &replacedAreas)
{
    QMessageBox box;
    prepareQuestion(box, tr("Send Package \"%1\",\nSure?").arg(name), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::No);
    // The package replaces without asking area by area: say once how much it replaces.
    if (!replacedAreas.isEmpty())
        box.setInformativeText(tr("%n area(s) holding data will be replaced:", nullptr, replacedAreas.size())
                               + QLatin1Char('\n') + replacedAreas.join(QLatin1Char('\n')));
    return runQuestion(box) == QMessageBox::Yes;
}

// An information box rather than a question: it neither beeps nor returns anything.
void MessageDialog::informNotSent(const QStringList &names)
{
    QMessageBox box(QMessageBox::Information, confirmationTitle(),
                    tr("%n file(s) of the package were not sent:", nullptr, names.size()),
                    QMessageBox::Ok);
    box.setInformativeText(names.join(QLatin1Char('\n')));
    runBox(box);
}

// Free text with a critical icon. It bypasses the code table and the queued request, so it must be
// called on the GUI thread.
void MessageDialog::showText(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, errorTitle(), text, QMessageBox::Ok);
    runBox(box);
}

bool MessageDialog::confirmDeleteSnapshot(const QString &name)
{
    QMessageBox box;
    prepareQuestion(box, tr("Delete snapshot %1?").arg(name), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return runQuestion(box) == QMessageBox::Yes;
}

bool MessageDialog::confirmRestore(const QString &name, bool backupFirst)
{
    QMessageBox box;
    prepareQuestion(box, tr("Restore from \"%1\"?").arg(name), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    box.setInformativeText(
        tr("Everything on the keyboard is replaced by this backup.") + QLatin1Char('\n')
        + (backupFirst ? tr("A backup of what the keyboard holds now is taken first.")
                       : tr("No backup of what the keyboard holds now is taken first.")));
    // Only the labels change. The roles stay Yes and No, so the comparison below still works, and
    // Escape still answers the button now labelled Cancel.
    box.button(QMessageBox::Yes)->setText(tr("Restore"));
    box.button(QMessageBox::No)->setText(tr("Cancel"));
    return runQuestion(box) == QMessageBox::Yes;
}

// The kept flag only changes the wording; this dialog neither keeps nor deletes anything.
bool MessageDialog::confirmDelete(const QStringList &areas, bool kept)
{
    QMessageBox box;
    prepareQuestion(box, tr("Delete from the keyboard?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    box.setInformativeText(areas.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                           + (kept ? tr("A copy of each is kept in History.") : tr("No copy is kept.")));
    box.button(QMessageBox::Yes)->setText(tr("Delete"));
    box.button(QMessageBox::No)->setText(tr("Cancel"));
    return runQuestion(box) == QMessageBox::Yes;
}

// Prepares the box without running it, so the caller decides when it is shown. Continue has the No
// role, so it is both the default and the escape answer.
void MessageDialog::prepareStopQuestion(QMessageBox &box)
{
    prepareQuestion(box, tr("Stop the transfer?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(tr("Stop"));
    box.button(QMessageBox::No)->setText(tr("Continue"));
}

bool MessageDialog::confirmDeleteCardAudio(const QStringList &names)
{
    QMessageBox box;
    prepareQuestion(box, tr("Delete %n play-only file(s) from the SD card?", nullptr, names.size()),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    box.setInformativeText(names.join(QLatin1Char('\n')));
    box.button(QMessageBox::Yes)->setText(tr("Delete"));
    box.button(QMessageBox::No)->setText(tr("Cancel"));
    return runQuestion(box) == QMessageBox::Yes;
}

bool MessageDialog::confirmUncheckedRestore(const QString &why)
{
    QMessageBox box;
    prepareQuestion(box, why + QStringLiteral("\n\n") + tr("Restore it without a check?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return runQuestion(box) == QMessageBox::Yes;
}

bool MessageDialog::confirmExit()
{
    QMessageBox box;
    prepareQuestion(box, tr("Exit?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return runQuestion(box) == QMessageBox::Yes;
}

// Cancel is both default and escape here. Any other result, such as a runner returning something
// unexpected, is folded into Cancel.
QMessageBox::StandardButton MessageDialog::confirmSavePackageChanges()
{
    QMessageBox box;
    prepareQuestion(box, tr("Package Data has Changed.\nSave Changes?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    const int answer = runQuestion(box);
    if (answer == QMessageBox::Yes || answer == QMessageBox::No)
        return QMessageBox::StandardButton(answer);
    return QMessageBox::Cancel;
}

// Slot for requestedConfirmReplace. It reads the details and toAll flag that confirmReplace stored
// just before emitting, and No falls into the default branch.
void MessageDialog::confirmReplaceEntity(QString text)
{
    QMessageBox box;
    // "to all" only where more than one area may be asked about: a single file gets Yes and No.
    prepareQuestion(box, tr("Replace %1,\nSure?").arg(text),
                    replaceToAll ? QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll
                                 : QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::No);
    box.setInformativeText(replaceDetails);
    const int answer = runQuestion(box);
    switch (answer) {
    case QMessageBox::Yes:
    case QMessageBox::YesToAll:
    case QMessageBox::NoToAll:
        emit confirmReplaceFinished(QMessageBox::StandardButton(answer));
        break;
    default:
        // Anything but a button (the box torn down) must still release the waiting command.
        emit confirmReplaceFinished(QMessageBox::No);
        break;
    }
}

// Any real button value is non-zero, so storing it ends the polling loop in confirmReplace.
void MessageDialog::setConfirmReplaceResult(QMessageBox::StandardButton button)
{
    lastConfirmReplaceResult = int(button);
}

// Blocks the calling thread until the box is answered. From a worker thread the auto connection is
// queued and the loop polls every 10 ms. On the dispatcher's own thread the connection is direct:
// the box runs inside the emit, and the loop is already satisfied.
QMessageBox::StandardButton MessageDialog::confirmReplace(const QString &text, const QString &details, bool toAll)
{
    // One question at a time: the answer field is shared.
    static QMutex askers;
    QMutexLocker lock(&askers);
    MessageDialog *d = instance();
    // Read by the box on the GUI thread; the queued request below publishes them.
    d->replaceDetails = details;
    d->replaceToAll = toAll;
    // Connected only for the length of one call, so requestedConfirmReplace shows a box only while
    // someone is waiting for the answer.
    const auto ask = connect(d, &MessageDialog::requestedConfirmReplace, d, &MessageDialog::confirmReplaceEntity);
    const auto answer = connect(d, &MessageDialog::confirmReplaceFinished, d, &MessageDialog::setConfirmReplaceResult);
    // Zero is the unanswered mark. Resetting it before the emit keeps a previous call's answer
    // from ending this wait at once.
    d->lastConfirmReplaceResult = 0;
    emit d->requestedConfirmReplace(text);
    while (d->lastConfirmReplaceResult == 0) {
        // No GUI thread left to answer: treat as declined rather than wait forever.
        if (!QCoreApplication::instance() || QCoreApplication::closingDown()) {
            d->lastConfirmReplaceResult = int(QMessageBox::No);
            break;
        }
        QThread::msleep(10);
        // Emitted on every pass of the wait, from the waiting thread.
        emit d->waitRequired();
    }
    disconnect(ask);
    disconnect(answer);
    // The field is read through an atomic load, since the GUI thread writes it while this thread
    // polls.
    return QMessageBox::StandardButton(d->lastConfirmReplaceResult.load());
}

}
