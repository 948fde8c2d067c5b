// Area delete: display image, selection in enumeration mode, execute, then a long wait for the area to empty.
#include "comm/AreaDeleteCommand.h"

#include "app/Resources.h"
#include "app/TimerThread.h"
#include "app/Timing.h"
#include "comm/AreaDeleteCommandInfo.h"
#include "comm/AreaDeleteCommandResult.h"
#include "midi/DeviceHandler.h"
#include "midi/sysex/IPREncoder.h"
#include "midi/sysex/IPSEncoder.h"
#include "midi/sysex/MessageType.h"

#include <QFile>
#include <QVector>

namespace qel::vkpr::comm {

namespace {

constexpr int DisplayCategory = 48;
// 270 bytes in messages of 9 values make 30 messages, at offsets 0, 9, ..., 261. Because 270 is a
// multiple of 9, the last value read is byte 269.
constexpr int ImageBytesSent = 270;
constexpr int ImageValuesPerMessage = 9;
constexpr int TickMs = 10;
constexpr int SettingCategory = 2;
constexpr int SettingKind = 1;
constexpr int SettingNumber = 4;

}

AreaDeleteCommand::AreaDeleteCommand(midi::DeviceHandler *device, int category, int area, QObject *parent)
    : BulkDumpCommand(device, category, area, nullptr, parent)
{
}

QVariant AreaDeleteCommand::commandInfo() const
{
    // A stored info that converts (it can carry a name) wins. Otherwise one is built from category
    // and area with an empty name.
    if (info.canConvert<AreaDeleteCommandInfo>())
        return info;
    AreaDeleteCommandInfo i;
    i.category = category;
    i.area = area;
    return QVariant::fromValue(i);
}

QVariant AreaDeleteCommand::result() const
{
    AreaDeleteCommandResult r;
    r.category = category;
    r.area = area;
    r.error = errorCode;
    return QVariant::fromValue(r);
}

// Example with estimatedMs 2000: 100 ticks give x=1000, so 45. 200 ticks give 90. 300 ticks give
// 90+7*0.5, so 93. 400 ticks give 97. After that it rises 2 per further estimate, capped at 99.
// qMax keeps an unset 0 estimate from dividing by zero.
int AreaDeleteCommand::estimate(int ticks, int estimatedMs)
{
    const double x = double(ticks) * TickMs;
    const double a = qMax(1, estimatedMs);
    double p;
    if (x < a)
        p = x / a * 90;
    else if (x < 2 * a)
        p = (x - a) / a * 7 + 90;
    else
        p = (x - 2 * a) / a * 2 + 97;
    return qMin(int(p), 99);
}

void AreaDeleteCommand::sendProgress()
{
    // ticks is atomic because this runs on the timer thread while step() resets it on the
    // command's thread.
    emit progress(estimate(++ticks, estimatedMs), 100);
}

void AreaDeleteCommand::showDeleteImage()
{
    etc::initResources();
    QFile file(QStringLiteral(":/lcd/deleting.lcd"));
    QByteArray image;
    if (file.open(QIODevice::ReadOnly))
        image = file.read(ImageBytesSent);
    // leftJustified pads with zeros or truncates to exactly 270 bytes. A missing or short resource
    // therefore still yields 30 full messages, and image.at never reads past the end.
    image = image.leftJustified(ImageBytesSent, '\0', true);
    sysex::IPSEncoder encoder(DisplayCategory, 1);
    encoder.setId(0);
    for (int offset = 0; offset < ImageBytesSent; offset += ImageValuesPerMessage) {
        QVector<int> values;
        for (int i = 0; i < ImageValuesPerMessage; ++i)
            values.append(quint8(image.at(offset + i)));
        encoder.setOffset(quint16(offset));
        encoder.setValues(values);
        device->send(encoded(encoder));
    }
}

void AreaDeleteCommand::writeBackSetting()
{
    // readParameter builds its request from iprEncoder. It is swapped for the category 2 request
    // only for this read and restored afterwards, so later area reads are unaffected.
    const sysex::IPREncoder savedRequest = iprEncoder;
    iprEncoder = sysex::IPREncoder(SettingCategory, SettingKind);
    const QList<unsigned> values = readParameter(1, SettingNumber, 0);
    iprEncoder = savedRequest;
    if (values.size() != 1) {
        // An earlier error (such as a failed delete) is not overwritten.
        if (errorCode == CommandErrorCode::NoError)
            errorCode = CommandErrorCode::CommunicationError;
        return;
    }
    sysex::IPSEncoder write(SettingCategory, SettingKind);
    write.setId(SettingNumber);
    write.setValue(int(values.first()));
    // The one cancel-aware message of a delete: once cancelled it becomes an RJC for the area.
    sendMessage(encoded(write));
}

void AreaDeleteCommand::step()
{
    // Making a Delete-kind block current lets a cancel turn the next sent message into an RJC
    // naming this area with kind 3.
    appendBlock(BulkBlock::ToKeyboard, BulkBlock::Delete);
    currentBlock = blocks.size() - 1;

    showDeleteImage();
    if (!select({{SelectMode, AreaEnumeration}, {SelectCategory, category}, {SelectArea, area}})) {
        // Nothing was erased: the selection could not be made sure of.
        stop();
        return;
    }
    writeParameter(Execute, 0);

    // The occupied read below waits for the keyboard to finish erasing, so its timeout is three
    // times the estimate, never below the configured floor. Example: with estimatedMs 2000 it is
    // 6000 ms unless the floor is larger.
    replyTimeoutMs = qMax(3 * estimatedMs, etc::Timing::current().deleteFloorMs.load());
    ticks = 0;
    // The blocking read cannot report progress, so a separate 10 ms timer thread emits the
    // estimate directly. quit() and wait() come before delete so that no tick can run after the
    // timer is gone.
    auto *timer = new etc::TimerThread;
    timer->setIntervalMs(TickMs);
    connect(timer, &etc::TimerThread::timeout, this, &AreaDeleteCommand::sendProgress, Qt::DirectConnection);
    timer->start();
    timer->startClock();
    const QList<unsigned> occupied = readParameter(1, AreaOccupied, 0);
    timer->quit();
    timer->wait();
    delete timer;

    // A missing reply or an occupied value of 1 means the area was not confirmed empty.
    if (occupied.size() != 1 || occupied.first() == 1) {
        errorCode = CommandErrorCode::CommunicationError;
    } else {
        errorCode = CommandErrorCode::NoError;
        emit progress(100, 100);
    }
    // The setting is written back whether the delete succeeded or not.
    writeBackSetting();
    stop();
}

}
