// The keyboard's side of one bulk exchange.
#include "BulkExchange.h"

#include "Wire.h"

namespace qel::vkpr::sim {

namespace {

// Indexed by the Phase value, so the five texts follow the order of the Phase enumerators; p must
// lie in 0..4.
const char *phaseName(int p)
{
    static const char *const names[] = {"computer sending, between blocks", "computer sending, in a block",
                                        "keyboard sending, waiting for HBR", "keyboard sending, waiting for ACK of HBS",
                                        "keyboard sending, waiting for ACK of ESS"};
    return names[p];
}

struct Fields
{
    int category, kind, area;
};

// Byte 6 is the category, byte 7 the kind, and the area a 14-bit value read from offset 8. No
// length is checked here, so each caller first makes sure the message is long enough: 11 bytes for
// a bare block message, or a checked frame for HBS.
Fields fieldsOf(const QByteArray &msg)
{
    return {quint8(msg[6]), quint8(msg[7]), int(Wire::readBits(msg, 8, 14))};
}

}

// Mode 3 starts with the computer sending between blocks; any other value starts with the keyboard
// awaiting an HBR. Keyboard::processIdle lets only modes 2 and 3 reach here.
BulkExchange::BulkExchange(KeyboardState &state, int mode)
    : s(state)
    , phase(mode == 3 ? Phase::HostBetween : Phase::KbBetween)
{
}

QByteArray BulkExchange::sbsAck(const KeyboardState &state)
{
    // SBS names no block; the ACK names the selected area.
    return Wire::block(Wire::ACK, state.selectedCategory, 1, state.selectedArea);
}

QString BulkExchange::describe() const
{
    QString text = QString::fromLatin1(phaseName(int(phase)));
    if (current.valid)
        text += QStringLiteral(", block %1/%2/%3 with %4 bytes").arg(current.category).arg(current.kind)
                    .arg(current.area).arg(current.data.size());
    if (exiSeen)
        text += QStringLiteral(", after EXI");
    return text + QStringLiteral(", %1 block(s) staged").arg(staged.size());
}

// Consulted only after an EXI between blocks. A further piece or request in the current direction,
// another EXI, the closing EBS or an RJC keeps the exchange. Any other type lets the caller commit
// what is staged and handle the message as idle.
bool BulkExchange::continuesWith(int type) const
{
    switch (type) {
    case Wire::HBS: return phase == Phase::HostBetween;
    case Wire::HBR: return phase == Phase::KbBetween;
    case Wire::EXI:
    case Wire::EBS:
    case Wire::RJC: return true;
    default: return false;
    }
}

bool BulkExchange::namesCurrent(const QByteArray &msg) const
{
    if (msg.size() != 11)
        return false;
    const Fields f = fieldsOf(msg);
    return f.category == current.category && f.kind == current.kind && f.area == current.area;
}

// An empty why marks a refusal that is the keyboard's own, such as full storage or a message
// corrupted on purpose: RJC still goes out but no violation is logged. The violation is logged
// before reject() so its description still counts the staged blocks.
BulkExchange::Result BulkExchange::refuse(const QString &why, const QByteArray &msg)
{
    if (!why.isEmpty())
        s.violation(why + QStringLiteral(" (%1)").arg(describe()), msg);
    reject();
    return Result::Aborted;
}

// The RJC names the block in progress, else the last completed one, else the selected area with
// kind 1. Clearing staged means an aborted exchange stores nothing, even blocks already
// acknowledged.
void BulkExchange::reject()
{
    const Block &b = current.valid ? current : last;
    if (b.valid)
        s.send(Wire::block(Wire::RJC, b.category, b.kind, b.area));
    else
        s.send(Wire::block(Wire::RJC, s.selectedCategory, 1, s.selectedArea));
    staged.clear();
}

BulkExchange::Result BulkExchange::handle(int type, const QByteArray &msg, bool corruptedOnPurpose)
{
    const QString name = Wire::typeName(type);
    switch (type) {
    case Wire::EXI:
        // Between blocks it may end the data of the exchange; inside a block it only keeps it alive.
        if (between())
            exiSeen = true;
        return Result::Continue;
    case Wire::RJC:
        // An RJC from the computer gets no answer; staged blocks are discarded.
        staged.clear();
        return Result::Aborted;
    case Wire::SBS: {
        const int mode = msg.size() == 8 ? quint8(msg[6]) : -1;
        // A second SBS is accepted only between blocks and only to turn the direction: mode 2
        // while the computer sends, mode 3 while the keyboard sends. Blocks staged before the turn
        // stay staged and are committed at EBS.
        const bool turn = (phase == Phase::HostBetween && mode == 2) || (phase == Phase::KbBetween && mode == 3);
        if (!turn)
            return refuse(QStringLiteral("SBS with mode %1 in the middle of an exchange").arg(mode), msg);
        phase = mode == 3 ? Phase::HostBetween : Phase::KbBetween;
        exiSeen = false;
        s.send(sbsAck(s));
        return Result::Continue;
    }
    case Wire::HBS:
        if (phase != Phase::HostBetween && phase != Phase::HostInBlock)
            return refuse(QStringLiteral("HBS while the keyboard sends"), msg);
        return onPiece(msg, corruptedOnPurpose);
    case Wire::ESS:
        if (phase != Phase::HostInBlock || !namesCurrent(msg))
            return refuse(QStringLiteral("ESS that does not end the block in progress"), msg);
        // A keyboard that cannot keep the block says so now, while the computer still listens.
        if (s.storageProblem && !s.storageProblem(current.data).isEmpty())
            return refuse(QString(), msg);
        // Only after its ACK does the block join staged; last keeps it so a later EBS or RJC can
        // name it.
        s.send(Wire::block(Wire::ACK, current.category, current.kind, current.area));
        staged << current;
        last = current;
        current = Block{};
        phase = Phase::HostBetween;
        return Result::Continue;
    case Wire::EBS:
        // An EBS inside a block aborts without sending RJC, and nothing staged is kept.
        if (!between()) {
            s.violation(QStringLiteral("EBS in the middle of a block (%1)").arg(describe()), msg);
            staged.clear();
            return Result::Aborted;
        }
        // Only category and area are compared with the last block, not the kind; a mismatch is
        // logged but the exchange still commits. With no completed block only the length is
        // checked.
        if (msg.size() != 11 || (last.valid && (fieldsOf(msg).category != last.category || fieldsOf(msg).area != last.area)))
            s.violation(QStringLiteral("EBS does not name the last block (%1)").arg(describe()), msg);
        commit();
        return Result::Done;
    case Wire::HBR:
        if (phase != Phase::KbBetween)
            return refuse(QStringLiteral("HBR while %1").arg(QString::fromLatin1(phaseName(int(phase)))), msg);
        return onBlockRequest(msg);
    case Wire::ACK:
        if (phase != Phase::KbPieceAck && phase != Phase::KbEssAck)
            return refuse(QStringLiteral("ACK while the keyboard awaits none"), msg);
        return onAck(msg);
    default:
        return refuse(QStringLiteral("%1 in the middle of an exchange").arg(name), msg);
    }
}

BulkExchange::Result BulkExchange::onPiece(const QByteArray &msg, bool corruptedOnPurpose)
{
    // Layout: header and block (10 bytes), piece length (2), packed piece, CRC (5), F7.
    const int n = msg.size() >= 12 ? int(Wire::readBits(msg, 10, 14)) : -1;
    // packed is ceil(8n/7): for n = 100 it is (800 + 6) / 7 = 115, so the message must be 18 + 115
    // = 133 bytes.
    const int packed = (8 * n + 6) / 7;
    QByteArray piece;
    const bool wellFormed = n >= 0 && Wire::hasFrame(msg) && msg.size() == 18 + packed
        && Wire::unpack(msg.mid(12, packed), n, piece);
    // The CRC covers bytes 1 through 11 + packed, everything after the first byte up to the end of
    // the packed piece, and is read from the bytes right after it.
    const bool crcGood = wellFormed
        && Wire::readBits(msg, 12 + packed, 32) == Wire::crc32(msg.constData() + 1, 11 + packed);
    if (!crcGood) {
        const QString why = wellFormed ? QStringLiteral("HBS fails its CRC") : QStringLiteral("malformed HBS");
        return refuse(corruptedOnPurpose ? QString() : why, msg);
    }
    const Fields f = fieldsOf(msg);
    // The first piece opens a block and fixes limit from what can be held there: a backup area
    // (kind 3) by its size in the model, the display image (kind 1, area 0) by its fixed size, any
    // other existing area of kind 1 by its capacity.
    if (phase == Phase::HostBetween) {
        const Model &model = s.memory.model();
        if (f.category == Model::BackupCategory && f.kind == 3 && f.area >= 0 && f.area < s.memory.backupAreaCount())
            limit = model.backupAreaSizes[f.area];
        else if (f.category == Model::DisplayCategory && f.kind == 1 && f.area == 0)
            limit = Model::DisplayImageSize;
        else if (f.kind == 1 && s.memory.hasArea(f.category, f.area))
            limit = s.memory.capacityFor(f.category, f.area);
        else
            return refuse(QStringLiteral("HBS for block %1/%2/%3, which this keyboard cannot store")
                              .arg(f.category).arg(f.kind).arg(f.area), msg);
        current = Block{f.category, f.kind, f.area, {}, true};
        phase = Phase::HostInBlock;
        exiSeen = false;
    } else if (f.category != current.category || f.kind != current.kind || f.area != current.area) {
        return refuse(QStringLiteral("HBS for block %1/%2/%3 inside another block").arg(f.category).arg(f.kind).arg(f.area), msg);
    }
    current.data.append(piece);
    // The piece is appended before the check, so the refusal comes with the piece that takes the
    // block past limit; a block ending exactly on limit is accepted.
    if (current.data.size() > limit)
        return refuse(QString(), msg);  // memory full: a refusal, not a fault of the computer
    s.send(Wire::block(Wire::ACK, current.category, current.kind, current.area));
    return Result::Continue;
}

BulkExchange::Result BulkExchange::onBlockRequest(const QByteArray &msg)
{
    if (msg.size() != 11)
        return refuse(QStringLiteral("malformed HBR"), msg);
    const Fields f = fieldsOf(msg);
    Block b{f.category, f.kind, f.area, {}, true};
    if (f.category == Model::BackupCategory && f.kind == 3 && f.area >= 0 && f.area < s.memory.backupAreaCount()) {
        if (!s.memory.backupFits())
            return refuse(QString(), msg);  // a refusal of the keyboard, not a fault of the computer
        b.data = s.memory.backupArea(f.area);
    } else if (f.kind == 1 && s.memory.hasArea(f.category, f.area) && s.memory.area(f.category, f.area).occupied) {
        b.data = s.memory.area(f.category, f.area).data;
    } else {
        return refuse(QStringLiteral("HBR for block %1/%2/%3, which holds no data").arg(f.category).arg(f.kind).arg(f.area), msg);
    }
    // Sending starts at once; each ACK from the computer pulls the next piece.
    current = b;
    nextPiece = 0;
    exiSeen = false;
    sendPiece();
    return Result::Continue;
}

void BulkExchange::sendPiece()
{
    // Rounded up: data two and a half pieces long gives 3 pieces. Empty data gives 0, so ESS goes
    // out immediately.
    const int pieces = (current.data.size() + Wire::PieceSize - 1) / Wire::PieceSize;
    if (nextPiece < pieces) {
        s.send(Wire::hbs(current.category, current.kind, current.area,
                         current.data.mid(nextPiece * Wire::PieceSize, Wire::PieceSize)));
        phase = Phase::KbPieceAck;
    } else {
        s.send(Wire::block(Wire::ESS, current.category, current.kind, current.area));
        phase = Phase::KbEssAck;
    }
}

BulkExchange::Result BulkExchange::onAck(const QByteArray &msg)
{
    if (!namesCurrent(msg))
        return refuse(QStringLiteral("ACK naming another block"), msg);
    if (phase == Phase::KbPieceAck) {
        ++nextPiece;
        sendPiece();
    } else {
        // Once the ESS is acknowledged the block becomes last, and the keyboard waits for the next
        // HBR.
        last = current;
        current = Block{};
        phase = Phase::KbBetween;
    }
    return Result::Continue;
}

void BulkExchange::commit()
{
    QMap<int, QByteArray> restored;
    for (Block &b : staged) {
        // The alteration hook runs before storing, so planned alterations change only what the
        // keyboard keeps.
        if (s.alterStored)
            s.alterStored(b.category, b.area, b.data);
        if (b.category == Model::BackupCategory) {
            // Backup areas are gathered rather than stored one by one; a later block for the same
            // area replaces an earlier one in the map.
            restored.insert(b.area, b.data);
        } else if (b.category == Model::DisplayCategory) {
            // Display data is padded with zero bytes, or cut, to exactly DisplayImageSize.
            s.display = b.data.leftJustified(Model::DisplayImageSize, '\0', true);
            ++s.displayBlocks;
        } else {
            s.memory.store(b.category, b.area, b.data,
                           Memory::nameFor(s.memory.model().categories.value(b.category), b.area, b.data));
        }
    }
    // The whole restore at once: the memory is read from the areas only when all are in.
    if (!restored.isEmpty())
        s.memory.setBackupAreas(restored);
    // memoryChanged fires whenever anything was staged, even if only the display changed.
    const bool changed = !staged.isEmpty();
    staged.clear();
    if (changed && s.memoryChanged)
        s.memoryChanged();
}

}
