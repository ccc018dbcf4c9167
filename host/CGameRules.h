#pragma once

#include <cstdint>
#include <vector>

#include "core/zj_Vector.h"
#include "host/PlayerRecord.h"

class CPlayerThread;
class zj_Model;

enum JumpState { OnGround = 0, FirstJump = 1, SecondJump = 2 };

constexpr int REMOTE_PLAYER = 0;
constexpr int HOST_PLAYER = 1;

constexpr double MOVE_STEP = 10.0;            // distance per frame per unit of input
constexpr double COLLISION_DISTANCE = 100.0;  // two ball radii of 50
constexpr double PUSH_STEP = 10.0;
constexpr double JUMP_SPEED = 20.0;
constexpr double SECOND_JUMP_LIMIT = 5.0;  // a second press counts below this vertical speed
constexpr double GRAVITY_STEP = 0.98 * 0.98 * 0.98;
constexpr double ARENA_HALF_SIZE = 500.0;
constexpr double CAMERA_HEIGHT = 1000.0;
constexpr double CAMERA_DISTANCE = 2000.0;

// The host player's keys as held in this frame.
struct HostKeys {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool jump = false;  // the X key
};

// The game rules of one frame, applied to the two balls and the camera through their
// placement operations (positions in the parent frame; the balls have no parent, the camera
// is a child of the host's ball). The object keeps the state that lives across frames: both
// players' records (the remote one as last taken from the queue), velocities, jump states and
// the previous frame's jump bytes.
//
// Two inputs are made safe: a non-finite moveX or moveZ counts as 0 (the record itself is
// echoed unchanged), and when both balls lie on the same spot there is no push direction, so
// the push and the airborne velocity replacement are skipped.
class CGameRules {
public:
    // The models must outlive the rules. Ball 0 is the remote player's, ball 1 the host's.
    CGameRules(zj_Model& remoteBall, zj_Model& hostBall, zj_Model& cameraModel);

    // A whole frame: DrainQueue, SetHostInput, then UpdateBalls.
    void RunFrame(CPlayerThread& slot, const HostKeys& keys);

    // Pops from the slot while a pop succeeds and more than one record is still queued, so
    // the newest record stays queued when several arrived; with none queued the previous
    // remote record stays in use.
    void DrainQueue(CPlayerThread& slot);

    // The host's record of this frame: opposite keys cancel; bytes 9 to 23 stay zero.
    void SetHostInput(const HostKeys& keys);

    // Move, push, jump, clamp for ball 0 and then ball 1, and the camera after ball 1.
    void UpdateBalls();

    // Both records in wire order (remote, host): what the reply sends.
    const std::vector<PlayerRecord>& GetRecords() const { return records; }
    PlayerRecord& GetRecord(int player) { return records[player]; }
    JumpState GetJumpState(int player) const { return jumpState[player]; }
    const zj_Vector& GetVelocity(int player) const { return velocity[player]; }

private:
    void UpdateBall(int i);

    std::vector<PlayerRecord> records;
    zj_Model* ballModels[2];
    zj_Model* cameraModel;
    zj_Vector velocity[2];
    JumpState jumpState[2] = {OnGround, OnGround};
    std::uint8_t prevJump[2] = {0, 0};
    zj_Vector collisionOffset;
};
