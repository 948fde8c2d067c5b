// The process-wide message dispatcher: error boxes requested from any thread, and the questions.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>

namespace qel::vkpr::gui {

class MessageDialog : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(MessageDialog)

public:
    // The message kinds an error request may name.
    enum Code : int {
        NoMessage = 0,
        CommunicationError = 1,
        FileReadError = 2,
        FileWriteError = 3,
        FileFormatError = 4,
        AlreadyRunning = 5,
        MemoryFull = 6,
        ModelMismatch = 7,  // shown as "File Format Error"
        FileTooLarge = 8,
        KeyboardDataDifferent = 9,
        MembersNotCleared = 10, // members of a bank or set the file leaves empty still hold data
        AreaEmpty = 11,
        PartlyRestored = 12,  // a restore stopped part-way; the detail line says where
        NotKept = 13,  // the data a send or delete would replace could not be kept: nothing changed
        BackupNotRestored = 14,  // a backup that fails its checksum: nothing sent; the detail says why
        RestoreFailed = 15,      // read back after a restore, the memory differs (or could not be read)
    };

    // Runs a prepared box and returns the button pressed (QMessageBox::exec() by default).
    using BoxRunner = std::function<int(QMessageBox &box)>;

    // The one dispatcher; the first call creates it on the GUI thread's side and connects the
    // error requests to the boxes (queued), whatever thread it is made from.
    static MessageDialog *instance();

    // Asks for an error box from any thread; it opens on the GUI thread once the caller moved on.
    static void request(int code, const QVariant &value = QVariant());

    static QString errorTitle();
    static QString confirmationTitle();
    // The text of a code; empty for codes that show nothing.
    static QString text(int code);
    // Whether a code shows its value on a second line.
    static bool hasDetailLine(int code);
    // The whole text of an error box: the code's text, plus the detail line where it applies.
    static QString fullText(int code, const QVariant &value);
    // Message code for a command's failure (0: nothing to show) and whether its detail is passed.
    static int codeForCommandError(int commandError);
    static bool passesDetail(int commandError);
    // Message code for a user data file's result code (1..5); 0 for anything else.
    static int codeForFileResult(int fileResult);

    // Questions; GUI thread only. Each box beeps as it opens.
    // `replacedAreas`: the areas holding data the package replaces, one name each.
    static bool confirmSendPackage(const QString &name, const QStringList &replacedAreas = QStringList());
    // The files of a package that were not sent, after the send, each with why ("NAME: reason").
    static void informNotSent(const QStringList &names);
    // Says that everything is replaced and whether a backup is taken first.
    static bool confirmRestore(const QString &name, bool backupFirst);
    // `areas`: one line per area, naming it and the data it holds.
    static bool confirmDelete(const QStringList &areas, bool kept);
    // Deleting play-only audio from the SD card; `names` are the entries as the list shows them.
    static bool confirmDeleteCardAudio(const QStringList &names);
    // An error box with a sentence made elsewhere (the Vault's outcomes); GUI thread only.
    static void showText(const QString &text);
    // "Delete snapshot <name>?"; GUI thread only.
    static bool confirmDeleteSnapshot(const QString &name);
    // The second question for a backup without a checksum; `why` says that it cannot be checked.
    static bool confirmUncheckedRestore(const QString &why);
    static bool confirmExit();
    // "Stop the transfer?" (Stop, Continue); the box closes by itself, answered Continue, when
    // signal of sender fires.
    template <typename Func>
    static bool confirmCancel(const typename QtPrivate::FunctionPointer<Func>::Object *sender, Func signal)
    {
        QMessageBox box;
        prepareStopQuestion(box);
        QObject::connect(sender, signal, &box, [&box] { box.done(QMessageBox::No); });
        return runQuestion(box) == QMessageBox::Yes;
    }
    // Yes, No or Cancel.
    static QMessageBox::StandardButton confirmSavePackageChanges();
    // Asks "Replace <text>" on the GUI thread and blocks the calling thread until it is answered,
    // emitting waitRequired() every 10 ms meanwhile. Yes, YesToAll, No or NoToAll.
    // `details` goes under the question (what is kept); without `toAll` only Yes and No are offered.
    static QMessageBox::StandardButton confirmReplace(const QString &text, const QString &details = QString(),
                                                      bool toAll = true);

    // Test seam: every box of the dispatcher is run through this; an empty runner restores exec().
    static void setBoxRunner(BoxRunner runner);

signals:
    void requested(int type);
    void requested(int type, QVariant value);
    void requestedConfirmReplace(QString text);
    void confirmReplaceFinished(QMessageBox::StandardButton button);
    void waitRequired();

public slots:
    void show(int type);
    void show(int type, QVariant value);
    void confirmReplaceEntity(QString text);
    void setConfirmReplaceResult(QMessageBox::StandardButton button);

private:
    MessageDialog();
    static void prepareQuestion(QMessageBox &box, const QString &text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton);
    static int runQuestion(QMessageBox &box);
    static void prepareStopQuestion(QMessageBox &box);
    static int runBox(QMessageBox &box);

    // Written on the GUI thread, polled by the asking thread; 0 while unanswered.
    std::atomic<int> lastConfirmReplaceResult{0};
    // Of the replace question being asked (one at a time).
    QString replaceDetails;
    bool replaceToAll = true;
};

}
