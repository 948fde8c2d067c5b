// What the simulated keyboard's message handlers share: memory, selections and the way out.
#pragma once

#include "Memory.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>

namespace qel::vkpr::sim {

struct KeyboardState
{
    explicit KeyboardState(const Model &model) : memory(model), display(Model::DisplayImageSize, '\0') {}

    Memory memory;

    // System parameters 166, 167, 168 and 209.
    int selectedCategory = 0;
    int selectedMode = 0;
    int selectedArea = 0;
    quint32 value209 = 0;
    // Directory parameter 2 of categories 30, 36, 37, 38: the area pointed at and the value written.
    QMap<int, int> directoryArea;
    QMap<int, quint32> directoryValue;

    QByteArray display;         // the keyboard's screen (category 48)
    int displayWrites = 0;      // parameter writes to it
    int displayBlocks = 0;      // whole images received as bulk blocks

    bool shortModelName = false;
    int deleteMs = 100;
    qint64 busyUntil = 0;       // a delete runs until then; replies wait for it

    std::function<void(const QByteArray &)> send;
    std::function<void(const QString &why, const QByteArray &msg)> violation;
    std::function<qint64()> now;
    std::function<void()> memoryChanged;
    // Changes what is about to be stored in an area (an injected fault); may be empty.
    std::function<void(int category, int area, QByteArray &data)> alterStored;
    // Why a received block cannot be stored; empty when it can. May be empty.
    std::function<QString(const QByteArray &block)> storageProblem;

    // Whether the selection names an area the keyboard has (31 included).
    bool selectionValid() const
    {
        if (selectedCategory == Model::BackupCategory)
            return selectedArea >= 0 && selectedArea < memory.backupAreaCount();
        return memory.hasArea(selectedCategory, selectedArea);
    }
    bool categoryValid() const
    {
        return selectedCategory == Model::BackupCategory || memory.model().holds(selectedCategory);
    }
};

}
