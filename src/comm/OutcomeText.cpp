// The sentences that tell the user what an action did or why it failed.
#include "comm/OutcomeText.h"

#include "comm/PackageSender.h"
#include "data/DataCategory.h"
#include "file/FileResult.h"

#include <QDir>

namespace qel::vkpr::comm {

// A code whose message is empty reads "cancelled"; this text is used by sendFailed(), notKept()
// and deleteFailed().
QString OutcomeText::error(CommandErrorCode::T code)
{
    const QString text = CommandErrorCode::message(code);
    return text.isEmpty() ? tr("cancelled") : text;
}

// Each text finishes a sentence whose subject is the file. Unknown codes fall to the last wording,
// and a null category leaves the file type empty.
QString OutcomeText::fileProblem(int fileResult, const data::DataCategory *category)
{
    switch (fileResult) {
    case file::FileResult::CannotRead: return tr("cannot be read");
    case file::FileResult::ModelMismatch: return tr("was made for a keyboard that does not take it");
    case file::FileResult::TooLarge: return tr("is larger than one area holds");
    default: return tr("is not a valid %1 file").arg(category ? category->upperName() : QString());
    }
}

// Model names are trimmed before they are put into the sentence. Any code not listed, including
// NoCommunicator, gets the last wording.
QString OutcomeText::packageRefused(int checkCode, const QString &packageModel, const QString &keyboardModel)
{
    switch (checkCode) {
    case PackageSender::OtherModel:
        return tr("made for the %1, not for the %2").arg(packageModel.trimmed(), keyboardModel.trimmed());
    case PackageSender::AreaCountDiffers: return tr("the keyboard's areas are not those its profile describes");
    case PackageSender::SequencerFull: return tr("its sequencer data would not fit in the keyboard's memory");
    case PackageSender::MusicPresetFull: return tr("its music presets would not fit in the keyboard's memory");
    default: return tr("there is no keyboard to send to");
    }
}

// There are three forms: no old name, an old name kept, and an old name replaced. Example:
// sent("a.rhy", "Rhythm 5", "Old", true) gives "Sent a.rhy to Rhythm 5; the old 'Old' is kept in
// History."
QString OutcomeText::sent(const QString &fileName, const QString &area, const QString &oldName, bool kept)
{
    if (oldName.isEmpty())
        return tr("Sent %1 to %2.").arg(fileName, area);
    return kept ? tr("Sent %1 to %2; the old '%3' is kept in History.").arg(fileName, area, oldName)
                : tr("Sent %1 to %2; the old '%3' is replaced (no copy kept).").arg(fileName, area, oldName);
}

QString OutcomeText::skipped(const QString &fileName, const QString &area)
{
    return tr("Skipped %1: %2 holds data and was left as it is.").arg(fileName, area);
}

QString OutcomeText::sendFailed(const QString &fileName, const QString &area, CommandErrorCode::T code)
{
    return tr("Sending %1 to %2 failed: %3.").arg(fileName, area, error(code));
}

QString OutcomeText::notKept(const QString &area, CommandErrorCode::T code)
{
    return tr("Keeping a copy of %1 failed: %2; nothing was changed.").arg(area, error(code));
}

// With no old name the area stands alone: deleted("Rhythm 5", "", false) gives "Deleted Rhythm 5."
QString OutcomeText::deleted(const QString &area, const QString &oldName, bool kept)
{
    const QString what = oldName.isEmpty() ? area : tr("'%1' from %2").arg(oldName, area);
    return kept ? tr("Deleted %1; a copy is kept in History.").arg(what) : tr("Deleted %1.").arg(what);
}

QString OutcomeText::deleteFailed(const QString &area, CommandErrorCode::T code)
{
    return tr("Deleting %1 failed: %2.").arg(area, error(code));
}

// The path is shown with the platform's native separators.
QString OutcomeText::received(const QString &area, const QString &path)
{
    return tr("Received %1 into %2.").arg(area, QDir::toNativeSeparators(path));
}

QString OutcomeText::backedUp(const QString &path)
{
    return tr("Backed up the keyboard into %1.").arg(QDir::toNativeSeparators(path));
}

QString OutcomeText::restored(const QString &fileName)
{
    return tr("Restored the keyboard from %1.").arg(fileName);
}

}
