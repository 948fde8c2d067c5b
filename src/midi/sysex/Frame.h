// Layout constants of the SysEx frame every message shares.
#pragma once

namespace qel::vkpr::sysex {

struct Frame
{
    static constexpr unsigned char START = 0xF0;
    static constexpr unsigned char END = 0xF7;
    // Our manufacturer id; the only place it is written down.
    static constexpr unsigned char MAKER_ID = 0x7D;
    // Bytes 1-4: maker id and the fixed device/model bytes.
    static constexpr unsigned char SIGNATURE[4] = {MAKER_ID, 0x19, 0x01, 0x7F};
    static constexpr int SIGNATURE_OFFSET = 1;
    static constexpr int TYPE_OFFSET = 5;
    static constexpr int BODY_OFFSET = 6;
    // F0, signature, type, F7: a message with an empty body.
    static constexpr int MIN_LENGTH = 7;
};

}
