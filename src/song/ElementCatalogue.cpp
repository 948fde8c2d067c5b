// Payload layout of every song element code, and the bit-field packing of payloads.
#include "song/ElementCatalogue.h"

#include <cstring>

namespace qel::vkpr::song {

namespace {

// Codes above this value get the shared empty layout from layout(), so the table needs
// HighestFieldCode + 1 entries to make code 296 itself a valid index.
constexpr int HighestFieldCode = 296;

struct Range { int first, last; };

// Each code in every range gets Kind::Fields and its own copy of widths. A later call for the same
// code overwrites an earlier one.
void assign(std::vector<ElementCatalogue::Layout> &t, std::initializer_list<Range> codes,
            std::vector<int> widths)
{
    for (const Range &r : codes)
        for (int c = r.first; c <= r.last; ++c) {
            t[c].kind = ElementCatalogue::Kind::Fields;
            t[c].widths = widths;
        }
}

// Codes that are never assigned below keep a default-constructed Layout, which is the same value
// layout() returns for out-of-range codes.
std::vector<ElementCatalogue::Layout> buildTable()
{
    std::vector<ElementCatalogue::Layout> t(HighestFieldCode + 1);
    // Codes 0-127 all use the variable-length note layout that noteFields walks.
    for (int c = 0; c < 128; ++c)
        t[c].kind = ElementCatalogue::Kind::Note;
    // Code 129 takes RawNameSize bytes that are skipped when read and never packed.
    t[129].kind = ElementCatalogue::Kind::Raw12;
    assign(t, {{173, 173}, {261, 261}, {287, 287}}, {7});
    // Widths give args fields in order. For example, {8} packs args[0] into one byte.
    assign(t, {{158, 168}, {177, 179}, {181, 181}, {184, 185}, {187, 187}, {191, 191}, {193, 202},
               {271, 271}, {278, 282}, {286, 286}, {290, 290}, {293, 296}}, {8});
    assign(t, {{170, 172}}, {14});
    assign(t, {{262, 262}, {285, 285}}, {16});
    assign(t, {{149, 149}}, {8, 1});
    assign(t, {{133, 140}, {142, 145}, {148, 148}, {150, 157}, {169, 169}, {263, 263}, {269, 270},
               {272, 273}}, {8, 7});
    assign(t, {{130, 130}, {147, 147}, {175, 176}, {180, 180}, {182, 182}, {186, 186}, {188, 188},
               {190, 190}, {192, 192}, {203, 218}, {220, 227}, {229, 230}, {233, 234}, {239, 239},
               {264, 265}, {275, 277}, {283, 284}, {288, 289}, {291, 292}}, {8, 8});
    assign(t, {{131, 131}}, {9, 7});
    assign(t, {{141, 141}, {146, 146}}, {8, 14});
    assign(t, {{183, 183}, {189, 189}, {219, 219}, {228, 228}, {231, 231}, {235, 238}, {241, 245},
               {250, 260}, {266, 267}}, {8, 8, 8});
    // The widths add up to 8 + 16 + 8 = 32 bits, which is 4 bytes.
    assign(t, {{132, 132}, {268, 268}}, {8, 16, 8});
    assign(t, {{246, 249}}, {8, 8, 8, 8});
    // The widths add up to 39 bits, so the payload is 5 bytes and the last bit is left as a zero
    // pad.
    assign(t, {{174, 174}}, {8, 8, 8, 8, 7});
    assign(t, {{232, 232}}, {8, 8, 8, 8, 8});
    assign(t, {{240, 240}}, {8, 8, 8, 8, 8, 8});
    return t;
}

// Most-significant-bit-first writer over a zeroed byte area.
class BitWriter
{
public:
    // put only ORs in the bits that are set, so out must already be zeroed and large enough for
    // every bit written.
    explicit BitWriter(uint8_t *out) : out(out) {}
    void put(uint32_t value, int bits)
    {
        // Bits go out highest first. For example, put(5, 3) writes 1, 0, 1 at the next three bit
        // positions.
        for (int i = bits - 1; i >= 0; --i) {
            if ((value >> i) & 1u)
                out[bit / 8] |= uint8_t(0x80u >> (bit % 8));
            ++bit;
        }
    }
    // A partly filled last byte counts as a whole byte, so 9 bits gives 2 bytes.
    int bytes() const { return (bit + 7) / 8; }

private:
    uint8_t *out;
    int bit = 0;
};

class BitReader
{
public:
    BitReader(const uint8_t *data, int available) : data(data), available(available) {}
    bool get(int bits, uint32_t &value)
    {
        // A read whose last bit would fall past the available bytes is refused and bit is left
        // unchanged. For example, at bit 6 with 1 byte available, a 3-bit read needs (6+3+7)/8 = 2
        // bytes and returns false.
        if ((bit + bits + 7) / 8 > available)
            return false;
        value = 0;
        for (int i = 0; i < bits; ++i, ++bit)
            value = (value << 1) | ((data[bit / 8] >> (7 - bit % 8)) & 1u);
        return true;
    }
    int bytes() const { return (bit + 7) / 8; }

private:
    const uint8_t *data;
    int available;
    int bit = 0;
};

// Keeps only the low bits, so negative or oversized values wrap. For example, mask(-1, 7) = 127
// and mask(200, 7) = 72.
uint32_t mask(int32_t value, int bits) { return uint32_t(value) & ((1u << bits) - 1u); }

// Walks the note element's fields; Sink is called as sink(value, bits).
template <typename Sink>
void noteFields(const ElementArgs &a, bool forceWideLength, Sink &&sink)
{
    using namespace NoteArg;
    // The two presence flags come first, so a reader knows whether the optional Extra and Tail
    // fields follow.
    const bool hasExtra = a[Extra] != ExtraAbsent;
    const bool hasTail = a[Tail] != TailAbsent;
    sink(hasExtra ? 1 : 0, 1);
    sink(hasTail ? 1 : 0, 1);
    sink(mask(a[Part], 6), 6);
    const bool wideVelocity = a[WideVelocity] != 0;
    sink(wideVelocity ? 1 : 0, 1);
    if (wideVelocity) {
        // A wide velocity takes 14 bits plus a zero pad bit, so it is 15 bits in all.
        sink(mask(a[Velocity], 14), 14);
        sink(0, 1);
    } else {
        sink(mask(a[Velocity], 7), 7);
    }
    // A length of 128 or more cannot fit in 7 bits and uses 15. forceWideLength uses 15 bits even
    // for a short length.
    const bool wideLength = forceWideLength || a[Length] >= 128;
    sink(wideLength ? 1 : 0, 1);
    sink(mask(a[Length], wideLength ? 15 : 7), wideLength ? 15 : 7);
    if (hasExtra) {
        const bool wideExtra = a[WideExtra] != 0;
        sink(wideExtra ? 1 : 0, 1);
        if (wideExtra) {
            sink(mask(a[Extra], 14), 14);
            sink(0, 1);
        } else {
            sink(mask(a[Extra], 7), 7);
        }
    }
    if (hasTail)
        sink(mask(a[Tail], 8), 8);
}

} // namespace

const ElementCatalogue::Layout &ElementCatalogue::layout(int code)
{
    // The table is built once, on the first call.
    static const std::vector<Layout> table = buildTable();
    static const Layout none;
    if (code < 0 || code > HighestFieldCode)
        return none;
    return table[size_t(code)];
}

// Codes 128 and up need two bytes. For example, 296 gives 0x80|(296&0x7F) = 0xA8, then 296>>7 = 2.
int ElementCatalogue::writeCode(uint8_t *out, int code)
{
    if (code < 128) {
        out[0] = uint8_t(code);
        return 1;
    }
    out[0] = uint8_t(0x80 | (code & 0x7F));
    out[1] = uint8_t(code >> 7);
    return 2;
}

int ElementCatalogue::payloadSize(int code, const ElementArgs &args, bool forceWideLength)
{
    const Layout &l = layout(code);
    switch (l.kind) {
    case Kind::None:
        return 0;
    case Kind::Raw12:
        return RawNameSize;
    case Kind::Note: {
        int bits = 0;
        // The smallest note is 1+1+6+1+7+1+7 = 24 bits, which is 3 bytes. With wide velocity, wide
        // length, wide Extra and a tail it is 64 bits, which is 8 bytes.
        noteFields(args, forceWideLength, [&](uint32_t, int n) { bits += n; });
        return (bits + 7) / 8;
    }
    case Kind::Fields: {
        int bits = 0;
        for (int w : l.widths)
            bits += w;
        return (bits + 7) / 8;
    }
    }
    return 0;
}

int ElementCatalogue::packPayload(uint8_t *out, int code, const ElementArgs &args, bool forceWideLength)
{
    const Layout &l = layout(code);
    // The size comes from the same walk as the writer, so exactly the bytes it fills are zeroed
    // first.
    const int n = payloadSize(code, args, forceWideLength);
    if (l.kind == Kind::None || l.kind == Kind::Raw12)
        return 0;
    std::memset(out, 0, size_t(n));
    BitWriter w(out);
    if (l.kind == Kind::Note) {
        noteFields(args, forceWideLength, [&](uint32_t v, int bits) { w.put(v, bits); });
    } else {
        // Args beyond the layout's field count are ignored.
        for (size_t i = 0; i < l.widths.size(); ++i)
            w.put(mask(args[int(i)], l.widths[i]), l.widths[i]);
    }
    return w.bytes();
}

// Reads from data[pos] up to end, exclusive. pos advances by the bytes used only on success. On
// failure args may hold a partial decode.
bool ElementCatalogue::unpackPayload(const uint8_t *data, int end, int &pos, int code, ElementArgs &args)
{
    using namespace NoteArg;
    const Layout &l = layout(code);
    // The reset gives every unfilled slot the value 0, whatever the kind.
    args = ElementArgs();
    if (l.kind == Kind::None)
        return true;
    if (l.kind == Kind::Raw12) {
        if (end - pos < RawNameSize)
            return false;
        pos += RawNameSize;
        return true;
    }
    BitReader r(data + pos, end - pos);
    uint32_t v = 0;
    if (l.kind == Kind::Fields) {
        for (size_t i = 0; i < l.widths.size(); ++i) {
            if (!r.get(l.widths[i], v))
                return false;
            args[int(i)] = int32_t(v);
        }
        pos += r.bytes();
        return true;
    }
    // Note decoding mirrors noteFields bit for bit, and the pad bits after wide values are read
    // and then dropped.
    uint32_t hasExtra = 0, hasTail = 0, wide = 0, pad = 0;
    if (!r.get(1, hasExtra) || !r.get(1, hasTail) || !r.get(6, v))
        return false;
    args[Part] = int32_t(v);
    if (!r.get(1, wide))
        return false;
    args[WideVelocity] = int32_t(wide);
    if (!r.get(wide ? 14 : 7, v) || (wide && !r.get(1, pad)))
        return false;
    args[Velocity] = int32_t(v);
    if (!r.get(1, wide) || !r.get(wide ? 15 : 7, v))
        return false;
    args[Length] = int32_t(v);
    // The absent markers are set before the optional fields, so a note without them decodes to the
    // markers noteFields tests for.
    args[Extra] = ExtraAbsent;
    args[Tail] = TailAbsent;
    if (hasExtra) {
        if (!r.get(1, wide))
            return false;
        args[WideExtra] = int32_t(wide);
        if (!r.get(wide ? 14 : 7, v) || (wide && !r.get(1, pad)))
            return false;
        args[Extra] = int32_t(v);
    }
    if (hasTail) {
        if (!r.get(8, v))
            return false;
        args[Tail] = int32_t(v);
    }
    // A partly used last byte counts as consumed, so pos lands on the next byte boundary.
    pos += r.bytes();
    return true;
}

}
