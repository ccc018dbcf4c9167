#include "host/CGameRules.h"

#include <cmath>

#include "core/zj_Model.h"
#include "host/CPlayerThread.h"

namespace {
// A remote input that is NaN or infinite would make the ball's position NaN for good.
double finiteOrZero(float input) { return std::isfinite(input) ? double(input) : 0.0; }
}  // namespace

CGameRules::CGameRules(zj_Model& remoteBall, zj_Model& hostBall, zj_Model& cameraModel)
    : records(2), ballModels{&remoteBall, &hostBall}, cameraModel(&cameraModel) {}

void CGameRules::RunFrame(CPlayerThread& slot, const HostKeys& keys) {
    DrainQueue(slot);
    SetHostInput(keys);
    UpdateBalls();
}

void CGameRules::DrainQueue(CPlayerThread& slot) {
    while (slot.PopRecord(records[REMOTE_PLAYER]) && slot.HasQueuedMoreThanOne()) {}
}

void CGameRules::SetHostInput(const HostKeys& keys) {
    PlayerRecord& host = records[HOST_PLAYER];
    host.moveX = 0;
    host.moveZ = 0;
    if (keys.up) host.moveZ -= 1;
    if (keys.down) host.moveZ += 1;
    if (keys.left) host.moveX -= 1;
    if (keys.right) host.moveX += 1;
    host.jump = keys.jump ? 1 : 0;
}

void CGameRules::UpdateBalls() {
    UpdateBall(0);
    UpdateBall(1);
}

void CGameRules::UpdateBall(int i) {
    const int j = 1 - i;
    zj_Model& ball = *ballModels[i];
    zj_Model& other = *ballModels[j];
    const PlayerRecord& record = records[i];
    const double mx = finiteOrZero(record.moveX);
    const double mz = finiteOrZero(record.moveZ);

    // The offset is taken before this ball moves; for ball 1 it sees ball 0 already moved.
    collisionOffset = ball.getPosition();
    collisionOffset -= other.getPosition();
    const double distance = collisionOffset.length();
    // Balls on one spot give no push direction: no push then.
    const bool touching = distance < COLLISION_DISTANCE && !collisionOffset.isZero();
    zj_Vector push;
    if (touching) {
        push = collisionOffset;
        push *= PUSH_STEP / distance;
    }

    ball.glTranslate(MOVE_STEP * mx, 0, MOVE_STEP * mz);
    if (touching) {
        ball.glTranslate(push);
        // The pusher carries the other ball along with its own input.
        other.glTranslate(MOVE_STEP * mx, 0, MOVE_STEP * mz);
    }

    const bool pressEdge = (record.jump & 1) != 0 && prevJump[i] == 0;
    bool airborne = false;
    switch (jumpState[i]) {
    case OnGround:
        if (!pressEdge) break;
        velocity[i] = zj_Vector(0, JUMP_SPEED, 0);
        jumpState[i] = FirstJump;
        [[fallthrough]];  // the first jump's rules apply in the frame of the press
    case FirstJump:
        if (velocity[i].y < SECOND_JUMP_LIMIT && pressEdge) {
            velocity[i].y = JUMP_SPEED;
            jumpState[i] = SecondJump;
        }
        airborne = true;
        break;
    case SecondJump: airborne = true; break;
    }
    if (airborne) {
        if (touching) velocity[i] = push;
        ball.glTranslate(velocity[i]);
        velocity[i].y -= GRAVITY_STEP;
        if (ball.getPosition().y <= 0) jumpState[i] = OnGround;
    }

    zj_Vector p = ball.getPosition();
    if (p.x > ARENA_HALF_SIZE) p.x = ARENA_HALF_SIZE;
    if (p.x < -ARENA_HALF_SIZE) p.x = -ARENA_HALF_SIZE;
    if (p.y < 0) p.y = 0;
    if (p.z > ARENA_HALF_SIZE) p.z = ARENA_HALF_SIZE;
    if (p.z < -ARENA_HALF_SIZE) p.z = -ARENA_HALF_SIZE;
    ball.glSetPosition(p);

    if (i == HOST_PLAYER) cameraModel->glSetPosition(0, CAMERA_HEIGHT - p.y, CAMERA_DISTANCE);

    prevJump[i] = record.jump;
}
