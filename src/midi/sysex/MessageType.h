// Type byte (offset 5) of each message kind of the keyboard protocol.
#pragma once

namespace qel::vkpr::sysex {

struct MessageType
{
    // 2, 3, 6, 7 and 12 are neither sent nor recognised.
    enum T {
        IPR = 0,  // parameter request
        IPS = 1,  // parameter values
        HBR = 4,  // bulk data request
        HBS = 5,  // one piece of bulk data
        SBS = 8,  // start of a bulk exchange
        EXI = 9,  // exit
        ACK = 10, // accepted
        RJC = 11, // rejected / aborted
        ESS = 13, // end of one block
        EBS = 14, // end of the bulk exchange
        ERR = 15, // receive failure report
    };
};

}
