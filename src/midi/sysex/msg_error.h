// Exception thrown by every decoder check on a received message.
#pragma once

namespace qel::vkpr::sysex {

// Deliberately a plain class without a base: callers catch it by type and act on the code alone.
class msg_error
{
public:
    // 1: malformed (too short, wrong signature or type, missing F7, inconsistent lengths, not the reply);
    // 2: CRC-32 of a bulk data piece does not match.
    enum Code { Malformed = 1, CrcMismatch = 2 };

    explicit msg_error(int code) : code(code) {}

    int code;
};

}
