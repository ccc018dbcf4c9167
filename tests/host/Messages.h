#pragma once

// The bytes a test player sends and expects on the game port.

#include <cstdint>
#include <string>

#include "host/PlayerRecord.h"

// The eight bytes of a tag given as its seven letters plus the zero byte.
inline std::string tagBytes(const char* letters) { return std::string(letters, 7) + '\0'; }

// A record whose opaque bytes count up from `fill`, so the records of one test can be told apart.
inline PlayerRecord makeRecord(float x, float z, std::uint8_t jump, std::uint8_t fill) {
    PlayerRecord r;
    r.moveX = x;
    r.moveZ = z;
    r.jump = jump;
    for (int i = 0; i < 15; ++i) r.opaque[i] = std::uint8_t(fill + i);
    return r;
}

// The record's 24 bytes as they go on the wire.
inline std::string recordBytes(const PlayerRecord& r) {
    return std::string(reinterpret_cast<const char*>(&r), RECORD_SIZE);
}

// "PK_C2S_" and the record: one message of the remote player.
inline std::string clientRecordMessage(const PlayerRecord& r) { return tagBytes("PK_C2S_") + recordBytes(r); }
