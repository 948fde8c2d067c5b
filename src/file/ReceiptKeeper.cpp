/*
 * Records what a keyboard area now holds as a Vault receipt, after a receive or after a send the
 * keyboard took whole. Both public entry points go through keepArea. keepArea finds the area's row
 * in the keyboard profile's AreaRows, serialises the payload into the user data file a receive
 * writes, and passes a one-area SnapshotRecord to Vault::keepReceipt. For a group send, keepSent
 * first joins the member parts into the group payload.
 */
#include "file/ReceiptKeeper.h"

#include "data/AreaRows.h"
#include "data/DataCategory.h"
#include "file/AbstractFile.h"
#include "file/FileResult.h"
#include "file/MemberRecords.h"

#include <QCoreApplication>

namespace qel::vkpr::file {

bool ReceiptKeeper::keep(Vault &vault, const Keyboard &keyboard, const data::DataCategory *category, int area,
                         const QString &reportedName, const QByteArray &payload, QString *error)
{
    // Received data keeps the name the keyboard reported, unless keepArea finds the area is a
    // group row.
    return keepArea(Vault::Receipt::Received, vault, keyboard, category, area, reportedName, payload, error);
}

bool ReceiptKeeper::keepSent(Vault &vault, const Keyboard &keyboard, int categoryNumber, const SendPlan::FileSend &send,
                             QString *error)
{
    // A send with no parts leaves nothing to record; false comes back without touching `error`.
    if (send.parts.isEmpty())
        return false;
    if (!send.group) {
        // The keyboard names the data itself; the receipt holds no name.
        return keepArea(Vault::Receipt::Sent, vault, keyboard, data::DataCategory::categoryForNumber(categoryNumber),
                        send.parts.first().area, QString(), send.parts.first().bytes, error);
    }
    // `categoryNumber` names the member category, so it is mapped to its bank or set category;
    // with no such group, false without an error text.
    const data::DataCategory *group = MemberRecords::groupCategory(categoryNumber);
    if (!group)
        return false;
    // The group file as a receive of the same members would build it.
    QByteArray payload;
    // Records are joined in the order the parts went out. The first part's area is enough to
    // locate the group's row.
    for (const SendPlan::Part &part : send.parts)
        payload += MemberRecords::recordFor(group, part.bytes);
    return keepArea(Vault::Receipt::Sent, vault, keyboard, group, send.parts.first().area, QString(), payload, error);
}

bool ReceiptKeeper::keepArea(Vault::Receipt kind, Vault &vault, const Keyboard &keyboard, const data::DataCategory *category,
                             int area, const QString &reportedName, const QByteArray &payload, QString *error)
{
    // Sets `error` only when the caller gave one, and always yields false, so each check can
    // return it directly.
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const data::AreaRows rows(keyboard.profile, category);
    const int row = rows.rowOfArea(area);
    // A negative row means the area is not among the profile's areas for this category. A blank
    // model would leave the receipt without a model.
    if (!category || row < 0 || keyboard.model.trimmed().isEmpty())
        return fail(QCoreApplication::translate("qel::vkpr::file::Vault", "the area is not one of the keyboard's"));
    // Kept as the user data file a receive writes, like a snapshot's areas.
    QByteArray bytes;
    // A payload the category's file format refuses is not kept at all.
    if (AbstractFile::serialiseReceived(category, payload, bytes) != FileResult::Success)
        return fail(QCoreApplication::translate("qel::vkpr::file::Vault", "the received data is no valid file"));

    SnapshotRecord record;
    record.model = keyboard.model.trimmed();
    record.identifier = keyboard.identifier;
    record.time = QDateTime::currentDateTimeUtc();
    SnapshotRecord::Area seen;
    seen.category = category;
    seen.areaIndex = rows.areaIndex(row);
    seen.areaNumber = rows.areaNumber(row);
    // Group rows carry a fixed name, so any reported name is ignored. Sent receipts pass an empty
    // name either way.
    seen.name = rows.isGroup() ? rows.fixedName(row) : reportedName.trimmed();
    record.areas << seen;
    // The Vault stores the record with the serialised file, and its own failure text comes back
    // through `error`.
    return vault.keepReceipt(kind, record, bytes, error);
}

}
