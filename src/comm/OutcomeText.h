// The sentences that tell the user what an action did or why it failed: one source for the window's
// status bar and messages and for the command-line tool, so both give the same reason.
#pragma once

#include "comm/CommandErrorCode.h"

#include <QCoreApplication>
#include <QString>

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::comm {

class OutcomeText
{
    Q_DECLARE_TR_FUNCTIONS(OutcomeText)

public:
    // A command's failure in a few words; "cancelled" for a cancel.
    static QString error(CommandErrorCode::T code);
    // Why a user data file cannot be sent (a FileResult code), as a predicate of the file:
    // "was made for a keyboard that does not take it".
    static QString fileProblem(int fileResult, const data::DataCategory *category);

    // Why a package is not sent (a PackageSender::check() code other than Sendable).
    static QString packageRefused(int checkCode, const QString &packageModel, const QString &keyboardModel);

    // `area` is an area title ("Rhythm 5"); `oldName` the data name the area held (empty: none).
    static QString sent(const QString &fileName, const QString &area, const QString &oldName, bool kept);
    static QString skipped(const QString &fileName, const QString &area);
    static QString sendFailed(const QString &fileName, const QString &area, CommandErrorCode::T code);
    static QString notKept(const QString &area, CommandErrorCode::T code);
    static QString deleted(const QString &area, const QString &oldName, bool kept);
    static QString deleteFailed(const QString &area, CommandErrorCode::T code);
    static QString received(const QString &area, const QString &path);
    static QString backedUp(const QString &path);
    static QString restored(const QString &fileName);
};

}
