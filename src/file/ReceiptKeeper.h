// After a receive: what the keyboard held in that area, kept in the Vault as a receipt, so that the
// keyboard pane can later tell whether the computer still holds a copy of it. The window and the
// command line call it the same way once the received file is written.
#pragma once

#include <QByteArray>
#include <QString>

namespace qel::vkpr::data {
class DataCategory;
class KeyboardInfo;
}

namespace qel::vkpr::file {

class Vault;

class ReceiptKeeper
{
public:
    struct Keyboard
    {
        const data::KeyboardInfo *profile = nullptr;
        QString model;       // as the keyboard reported it
        QString identifier;
    };

    // `areaIndex` as a pane row stands for it (for a bank or set: the group's index); `payload` the
    // received data (a group's member records joined), `reportedName` the name the keyboard gave.
    // False with `error` when nothing was kept; the receive itself stands either way.
    static bool keep(Vault &vault, const Keyboard &keyboard, const data::DataCategory *category, int areaIndex,
                     const QString &reportedName, const QByteArray &payload, QString *error);
};

}
