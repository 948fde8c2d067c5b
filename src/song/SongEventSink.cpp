// Turns the MIDI events of one song track into song elements.
#include "song/SongEventSink.h"

#include "song/SongBuilder.h"

#include <algorithm>
#include <cstring>

namespace qel::vkpr::song {

namespace {

// Element codes of the controllers that map one to one (part, value).
int controllerElement(int number)
{
    // Numbers without a one-to-one element give -1, which controller() takes as "no element". Bank
    // select, data entry, parameter numbers, the velocity prefix and the mode messages never reach
    // this lookup, because controller() handles them first.
    switch (number) {
    case 1: return 134;
    case 5: return 148;
    case 7: return 145;
    case 10: return 135;
    case 11: return 136;
    case 64: return 137;
    case 65: return 149;
    case 66: return 138;
    case 67: return 139;
    case 71: return 150;
    case 72: return 151;
    case 73: return 152;
    case 74: return 153;
    case 76: return 154;
    case 77: return 155;
    case 78: return 156;
    case 84: return 157;
    case 91: return 142;
    case 93: return 143;
    case 94: return 144;
    default: return -1;
    }
}

// Element code of data entry for registered parameter 0, 1, 2 or 5.
int registeredElement(int parameter)
{
    // Any other parameter gives -1, and so does the -1 that dataEntry() passes when the parameter
    // MSB is not 0. Either way the data entry is dropped.
    switch (parameter) {
    case 0: return 147;
    case 1: return 141;
    case 2: return 140;
    case 5: return 169;
    default: return -1;
    }
}

// systemExclusive() compares a message with this table byte by byte, skipping index 1, which may
// hold any value below 0x80.
const uint8_t gsReset[] = {0x41, 0xFF, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41};

} // namespace

SongEventSink::SongEventSink(SongBuilder &builder) : builder(builder) {}

bool SongEventSink::beginTrack(int t)
{
    track = t;
    // Every note slot is freed, so a note still open from the previous track cannot be closed into
    // this one. endTrack() has normally closed them all already.
    for (auto &slots : pending)
        for (Pending &p : slots)
            p = Pending();
    rotation.fill(0);
    noteOrder = 0;
    bankMsb = bankLsb = 0;
    velocityPrefix = -1;
    // With 127 in both halves no parameter is selected. registeredElement(127 * 0 ...) is never
    // reached, because the MSB is not 0, so data entry sent before any parameter number is
    // dropped.
    paramMsb = paramLsb = 127;
    registeredSelected = false;
    // Power-on values: bend range 2 semitones, centred fine and coarse tuning.
    registeredValue = {2 << 7, 8192, 64 << 7, 0, 0, 0};
    lastBend = 8192;
    lastPressure = 0;
    lastController.fill(0);
    // Controller 121 compares against these starting values, so a reset that changes nothing
    // writes no element.
    lastController[7] = 100;
    lastController[10] = 64;
    lastController[11] = 127;
    // The name element is added only once the builder has opened the track. A refusal at either
    // step ends the track with false.
    if (!builder.beginTrack(t))
        return false;
    return builder.addTrackName(0, QByteArray("No Name"));
}

bool SongEventSink::writeSongDefaults()
{
    // The && chain stops at the first element the builder refuses and returns false. Later
    // defaults are then not written.
    return builder.addElement(0, 279, {0}) && builder.addElement(0, 280, {0})
        && builder.addElement(0, 278, {0}) && builder.addElement(0, 275, {0, 64})
        && builder.addElement(0, 276, {0, 1}) && builder.addElement(0, 276, {1, 0});
}

bool SongEventSink::writePart()
{
    return builder.addElement(0, 292, {part(), 0});
}

// Channel and system events go through here, so the builder's result is not passed back to their
// callers. Only the begin and end paths report a refusal.
void SongEventSink::add(uint32_t time, int code, const ElementArgs &args)
{
    builder.addElement(time, code, args);
}

void SongEventSink::noteOn(uint32_t time, int note, int velocity)
{
    using namespace NoteArg;
    ElementArgs a;
    a[Part] = part();
    if (velocityPrefix >= 0) {
        // The prefix carries the low 7 bits of a 14-bit velocity for this one note.
        a[WideVelocity] = 1;
        // For example, prefix 5 and velocity 100 give (100 << 7) | 5 = 12805. The prefix is then
        // cleared, so the next note uses a plain 7-bit velocity.
        a[Velocity] = (velocity << 7) | velocityPrefix;
        velocityPrefix = -1;
    } else {
        a[Velocity] = velocity;
    }
    // The length is not known yet. close() rewrites the note in place once its note off, a mode
    // message or the end of the track arrives.
    a[Length] = LengthPending;
    a[Extra] = ExtraAbsent;
    a[Tail] = 254;

    auto &slots = pending[size_t(note)];
    Pending *slot = nullptr;
    for (Pending &p : slots)
        if (p.offset < 0) {
            slot = &p;
            break;
        }
    // All four slots for this note number are sounding, so the slot at rotation[note] is closed at
    // this time and reused. A fifth overlapping note evicts slot 0, a sixth slot 1, and so on.
    if (!slot) {
        uint8_t &r = rotation[size_t(note)];
        slot = &slots[r];
        close(*slot, note, time);
        r = uint8_t((r + 1) % SlotsPerNote);
    }
    const int offset = builder.addNote(time, note, a);
    // If the builder did not store the note, the slot stays free; an evicted note was already
    // closed above.
    if (offset < 0)
        return;
    slot->offset = offset;
    slot->start = time;
    // The running order lets noteOff() find the earliest open note of this number.
    slot->order = noteOrder++;
    slot->args = a;
}

void SongEventSink::close(Pending &p, int note, uint32_t time)
{
    if (p.offset < 0)
        return;
    // An end that is not after the start gives length 0 instead of wrapping around.
    const uint32_t length = time > p.start ? time - p.start : 0;
    // The length is capped at 0x7FFF = 32767 ticks, about 341 quarters at 96 ticks per quarter.
    p.args[NoteArg::Length] = int32_t(std::min<uint32_t>(length, 0x7FFF));
    builder.rewriteNote(p.offset, note, p.args);
    // Marking the slot free stops a later close of the same slot from rewriting the note a second
    // time.
    p.offset = -1;
}

void SongEventSink::noteOff(uint32_t time, int note)
{
    // The earliest note of that number ends first.
    Pending *oldest = nullptr;
    for (Pending &p : pending[size_t(note)])
        if (p.offset >= 0 && (!oldest || p.order < oldest->order))
            oldest = &p;
    // A note off with no open note of that number changes nothing.
    if (oldest)
        close(*oldest, note, time);
}

void SongEventSink::allNotesOff(uint32_t time)
{
    for (int n = 0; n < 128; ++n)
        for (Pending &p : pending[size_t(n)])
            close(p, n, time);
}

void SongEventSink::pitchBend(uint32_t time, int value)
{
    lastBend = value;
    add(time, 146, {part(), value});
}

void SongEventSink::pressure(uint32_t time, int value)
{
    lastPressure = value;
    add(time, 133, {part(), value});
}

void SongEventSink::dataEntry(uint32_t time, int number, int value)
{
    if (!registeredSelected)
        return; // unregistered parameters have no element
    // Only MSB 0 with LSB 0, 1, 2 or 5 has an element; every other selection maps to -1 below.
    const int parameter = paramMsb == 0 ? paramLsb : -1;
    const int code = registeredElement(parameter);
    if (code < 0)
        return;
    int &v = registeredValue[size_t(parameter)];
    switch (number) {
    // The MSB replaces bits 7 to 13 and keeps the low bits. A bend range of 256 with value 12
    // becomes (12 << 7) | 0 = 1536, and the element receives 1536 >> 7 = 12.
    case 6: v = (value << 7) | (v & 0x7F); break;
    case 38:
        v = (v & ~0x7F) | value;
        if (parameter != 1)
            return; // only fine tuning has a 14-bit element
        break;
    // Increment and decrement step fine tuning by one 14-bit unit and the other parameters by one
    // MSB unit (128), limited to 0 to 0x3FFF.
    case 96: v = parameter == 1 ? std::min(v + 1, 0x3FFF) : std::min(v + 128, 0x3FFF); break;
    case 97: v = parameter == 1 ? std::max(v - 1, 0) : std::max(v - 128, 0); break;
    default: return;
    }
    // Fine tuning's element takes the whole 14-bit value; the others take only the MSB.
    add(time, code, {part(), parameter == 1 ? v : v >> 7});
}

void SongEventSink::controller(uint32_t time, int number, int value)
{
    switch (number) {
    case 0: bankMsb = value; return;
    case 32: bankLsb = value; return;
    case 88: velocityPrefix = value; return;
    // NRPN (98/99) and RPN (100/101) numbers share paramMsb and paramLsb. Only the registered flag
    // tells them apart, and the last one set decides.
    case 98: paramLsb = value; registeredSelected = false; return;
    case 99: paramMsb = value; registeredSelected = false; return;
    case 100: paramLsb = value; registeredSelected = true; return;
    case 101: paramMsb = value; registeredSelected = true; return;
    case 6: case 38: case 96: case 97: dataEntry(time, number, value); return;
    case 120: add(time, 158, {part()}); return;
    case 121: {
        // Reset all controllers: only what actually changes gets an element.
        if (lastBend != 8192)
            pitchBend(time, 8192);
        if (lastPressure != 0)
            pressure(time, 0);
        const std::pair<int, int> resets[] = {{1, 0}, {11, 127}, {64, 0}, {65, 0}, {66, 0}, {67, 0}};
        for (const auto &r : resets)
            if (lastController[size_t(r.first)] != r.second)
                controller(time, r.first, r.second);
        return;
    }
    // These close every open note of the track but add no element of their own.
    case 123: case 124: case 125: case 126: case 127: allNotesOff(time); return;
    default: break;
    }
    const int code = controllerElement(number);
    if (code < 0)
        return;
    // Only mapped controllers are recorded, which is what controller 121 compares against.
    lastController[size_t(number)] = value;
    // Portamento's element holds one switch bit: on from 64 up, as the controller means.
    add(time, code, {part(), number == 65 ? (value >= 64 ? 1 : 0) : value});
}

void SongEventSink::channelMessage(uint32_t time, const uint8_t *msg, int size)
{
    // Track 0 takes no channel messages; messages shorter than two bytes are ignored.
    if (track < 1 || size < 2)
        return;
    const int kind = msg[0] & 0xF0;
    const int d1 = msg[1] & 0x7F;
    const int d2 = size > 2 ? msg[2] & 0x7F : 0;
    switch (kind) {
    case 0x90:
        if (size < 3)
            return;
        // A note on with velocity 0 ends the note, as a note off would.
        if (d2 > 0)
            noteOn(time, d1, d2);
        else
            noteOff(time, d1);
        return;
    case 0x80:
        noteOff(time, d1);
        return;
    case 0xB0:
        if (size >= 3)
            controller(time, d1, d2);
        return;
    case 0xC0:
        // The bank is MSB * 128 + LSB; MSB 1 and LSB 3 give 131. Bank select values persist until
        // the track ends.
        add(time, 132, {part(), bankMsb * 128 + bankLsb, d1});
        return;
    case 0xD0:
        pressure(time, d1);
        return;
    case 0xE0:
        if (size >= 3)
            pitchBend(time, d1 | (d2 << 7));
        return;
    default:
        return; // polyphonic key pressure has no element
    }
}

void SongEventSink::systemExclusive(uint32_t time, const uint8_t *data, int size)
{
    if (track != 0)
        return;
    const uint8_t *d = data;
    int n = size;
    // A trailing F7 is dropped, so a message is matched with or without its terminator.
    if (n > 0 && d[n - 1] == 0xF7)
        --n;
    if (n == 4 && d[0] == 0x7E && d[2] == 0x09 && d[3] >= 1 && d[3] <= 3) {
        // d[3] of 1, 2 or 3 gives element 165, 166 or 167.
        add(time, 164 + d[3], {0}); // general MIDI on, off, level 2 on
        return;
    }
    // Any message of the table's length ends here, whether it matched or not.
    if (n == int(sizeof gsReset)) {
        bool same = true;
        for (int i = 0; i < n; ++i)
            if (i != 1 && d[i] != gsReset[i])
                same = false;
        if (same && d[1] < 0x80)
            add(time, 168, {0});
        return;
    }
    if (n < 4 || d[0] != 0x7F || d[2] != 0x04)
        return; // other makers' messages, the keyboard maker's own included, have no element
    if (n == 6 && (d[3] == 0x01 || d[3] == 0x03 || d[3] == 0x04)) {
        // d[4] is the 7-bit LSB and d[5] the MSB; 0x00 and 0x40 give 8192.
        const int value = (d[4] & 0x7F) | ((d[5] & 0x7F) << 7);
        if (d[3] == 0x01)
            add(time, 170, {value});
        else if (d[3] == 0x03)
            add(time, 172, {value});
        else
            add(time, 173, {d[5] & 0x7F}); // coarse tuning is the MSB in semitones
        return;
    }
    if (d[3] != 0x05 || n < 7)
        return;
    // Global parameter control: slot path length, parameter and value widths, slot path, pairs.
    const int slots = d[4], paramWidth = d[5], valueWidth = d[6];
    // Only a slot path of one two-byte entry, at d[7] and d[8], is accepted. The pairs then start
    // at byte 9.
    if (slots != 1 || paramWidth < 1 || paramWidth > 4 || valueWidth < 1 || valueWidth > 4 || n < 9)
        return;
    int base;
    int count;
    // The slot path selects the first element code and how many parameters that slot has.
    if (d[7] == 0x01 && d[8] == 0x01) {
        base = 203;
        count = 2;
    } else if (d[7] == 0x01 && d[8] == 0x02) {
        base = 209;
        count = 5;
    } else {
        return;
    }
    auto readLsbFirst = [&](int at, int width) {
        int v = 0;
        // The bytes are read least significant first: 0x10 then 0x01 at width 2 give (1 << 7) |
        // 0x10 = 144.
        for (int i = width - 1; i >= 0; --i)
            v = (v << 7) | (d[at + i] & 0x7F);
        return v;
    };
    // The loop stops before a pair that the message cuts short.
    for (int at = 9; at + paramWidth + valueWidth <= n; at += paramWidth + valueWidth) {
        const int parameter = readLsbFirst(at, paramWidth);
        const int value = readLsbFirst(at + paramWidth, valueWidth);
        // Parameters beyond the slot's count are skipped; the others go to base + parameter.
        if (parameter >= 0 && parameter < count)
            add(time, base + parameter, {value, 0});
    }
}

void SongEventSink::tempo(uint32_t time, uint32_t microsecondsPerQuarter)
{
    if (track != 0 || microsecondsPerQuarter == 0)
        return;
    // The field holds 9 bits; faster tempos stay at the fastest the field can say.
    const uint32_t bpm = std::min<uint32_t>(60000000u / microsecondsPerQuarter, 511);
    add(time, 131, {int32_t(bpm), 0});
}

void SongEventSink::timeSignature(uint32_t time, int numerator, int denominatorExponent)
{
    if (track != 0)
        return;
    // 2^7 is the largest denominator an 8-bit field holds.
    add(time, 130, {1 << std::min(denominatorExponent & 0xFF, 7), numerator});
}

bool SongEventSink::endTrack(uint32_t time)
{
    // Open notes are closed first, so their lengths are written before the builder ends the track.
    allNotesOff(time);
    return builder.endTrack(time);
}

}
