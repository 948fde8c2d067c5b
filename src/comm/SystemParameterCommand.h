// Base of every query and transfer command: the system parameters (category 0, kind 3) and area selection.
#pragma once

#include "comm/IndividualParameterCommand.h"

#include <QList>
#include <QString>
#include <QVector>

#include <initializer_list>

namespace qel::vkpr::comm {

class SystemParameterCommand : public IndividualParameterCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(SystemParameterCommand)

public:
    // System parameters the command engine reads and writes.
    enum Parameter : int {
        ModelName = 0,
        IdentifierForVaultKeeper = 2,
        SelectCategory = 166,
        SelectMode = 167,
        SelectArea = 168,
        AreaOccupied = 174,
        AreaSize = 175,
        AreaName = 176,
        CategoryTotalMemory = 178,
        AreaFreeCapacity = 179,
        CategoryFreeMemory = 180,
        CategoryAreaCount = 181,
        ClearSelection = 209,
        Execute = 0xFFFF,
    };
    // Values of SelectMode.
    enum Mode : int { AreaAccess = 1, AreaEnumeration = 3 };

    explicit SystemParameterCommand(midi::DeviceHandler *device, QObject *parent = nullptr);

    void selectCategory(int c) { writeParameter(SelectCategory, c); }
    void selectMode(int m) { writeParameter(SelectMode, m); }
    void selectAreaNumber(int a) { writeParameter(SelectArea, a); }

    // One write of a selection: SelectMode, SelectCategory or SelectArea and its value.
    struct Selection
    {
        int number;
        int value;
    };
    // Points the keyboard at a mode, category and area, writing them in the order given. The keyboard
    // answers no write and keeps its old selection when one is lost; the reads that follow would then
    // describe another area, and a delete would erase it. So the writes go out twice with
    // awaitKeyboard() between: a lost write is made good by its second copy, and losing both copies
    // means losing the probe or its answer too, which fails the selection; so does a refused write.
    // Leading writes that this command has already made sure of, with nothing since that could
    // have moved them, are left out; when all are, nothing goes out.
    // False: the command has failed with CommunicationError and stopped.
    bool select(std::initializer_list<Selection> writes);

    // Both ports open; otherwise fails the command with CommunicationError and answers false.
    bool portsOpen();
    // The selected area's 16-character name, read as two requests of 8; ok only when both answer 8 values.
    QString readAreaName(bool *ok);
    // Size of one area (empty on failure).
    QList<unsigned> readAreaValues(int category, int area);
    // Sizes of every area of a category (enumeration mode); empty when any read fails.
    QList<unsigned> readAreaSizes(int category);

    // Character codes up to the first 0, as the keyboard sends names and identifiers.
    static QString valuesToText(const QList<unsigned> &values);

protected:
    void step() override;
    QVariant result() const override;
    void selectionMayHaveMoved() override { inForce.clear(); }

private:
    bool isInForce(const Selection &w) const;

    // The selection writes made sure of since the last thing that could have moved them.
    QVector<Selection> inForce;
};

}
