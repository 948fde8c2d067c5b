// After a receive or a send: what the keyboard holds in that area now, kept in the Vault as a
// receipt, so that the keyboard pane can later tell whether the computer still holds a copy of it.
// The window and the command line reach it through the same code: their receives once the
// received file is written, and every send's series once the keyboard holds the whole file.
#pragma once

#include "file/SendPlan.h"
#include "file/Vault.h"

#include <QByteArray>
#include <QString>

namespace qel::vkpr::data {
class DataCategory;
class KeyboardInfo;
}

namespace qel::vkpr::file {

class ReceiptKeeper
{
public:
    struct Keyboard
    {
        const data::KeyboardInfo *profile = nullptr;
        QString model;       // as the keyboard reported it
        QString identifier;
    };

    // `area` the keyboard's area index (for a bank or set: any of its member areas); `payload` the
    // received data (a group's member records joined), `reportedName` the name the keyboard gave.
    // False with `error` when nothing was kept; the receive itself stands either way.
    static bool keep(Vault &vault, const Keyboard &keyboard, const data::DataCategory *category, int area,
                     const QString &reportedName, const QByteArray &payload, QString *error);
    // A file the keyboard took whole: `categoryNumber` as the bulk sends named it (a bank's or set's
    // member category), its parts as they went out, empty members included.
    static bool keepSent(Vault &vault, const Keyboard &keyboard, int categoryNumber, const SendPlan::FileSend &send,
                         QString *error);

private:
    static bool keepArea(Vault::Receipt kind, Vault &vault, const Keyboard &keyboard, const data::DataCategory *category,
                         int area, const QString &name, const QByteArray &payload, QString *error);
};

}
