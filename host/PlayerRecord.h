#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The tag protocol of the game port. Every tag is TAG_SIZE bytes: seven ASCII letters and a
// zero byte. A received tag matches only when all eight bytes agree, so eight bytes without
// a zero match nothing.
constexpr std::size_t TAG_SIZE = 8;
constexpr std::size_t RECORD_SIZE = 24;

constexpr char TAG_READY[TAG_SIZE] = {'R', 'E', 'A', 'D', 'Y', '?', '_', '\0'};          // client: hello
constexpr char TAG_YEAH[TAG_SIZE] = {'Y', 'E', 'A', 'H', '!', '_', '_', '\0'};           // server: answer
constexpr char TAG_CLIENT_RECORD[TAG_SIZE] = {'P', 'K', '_', 'C', '2', 'S', '_', '\0'};  // + 1 record
constexpr char TAG_SERVER_REPLY[TAG_SIZE] = {'P', 'K', '_', 'S', '2', 'C', '_', '\0'};   // + count + records
constexpr char TAG_BYE[TAG_SIZE] = {'B', 'Y', 'E', '!', '_', '_', '_', '\0'};  // client: done sending

// Whether the TAG_SIZE bytes at `received` are the tag `known`.
bool zj_isTag(const void* received, const char (&known)[TAG_SIZE]);

// One player's input of one frame: the same 24 bytes on the wire and in the queue. Numbers
// are little-endian, floats IEEE 754 single precision; the host reads bit 0 of `jump` only,
// and sends a received record back byte for byte (`opaque` included).
struct PlayerRecord {
    float moveX = 0.0f;            // x input; the host keyboard gives -1, 0 or +1
    float moveZ = 0.0f;            // z input; Up gives -1, Down +1
    std::uint8_t jump = 0;         // bit 0: jump button held
    std::uint8_t opaque[15] = {};  // never read by the host; zero in the host's own record
};

static_assert(sizeof(PlayerRecord) == RECORD_SIZE, "the record is 24 bytes on the wire");
static_assert(offsetof(PlayerRecord, jump) == 8, "the jump byte follows the two floats");
static_assert(std::is_trivially_copyable<PlayerRecord>::value, "records are copied as bytes");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "records are copied to and from the wire as they lie in memory");
