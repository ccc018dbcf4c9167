/*
 * Runs CGameRules frame by frame over two ball models and a child camera. Remote input comes from
 * a stored player record and host input from key states, and each UpdateBalls call advances one
 * frame. The cases pin the jump height and gravity, the limit on a second jump, the rule that a
 * jump starts only on a fresh press, pushing below 100 apart, clamping to the ±500 floor square,
 * the camera's world placement, how host keys map to a record, how the queue is drained and how
 * non-finite input is handled.
 */
#include "host/CGameRules.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/zj_Model.h"
#include "host/CPlayerThread.h"

namespace {

// The game's three placed models as the main routine sets them up: the balls at their start
// positions, the camera 2000 behind and 1000 above the host's ball as its child.
class GameRulesTest : public ::testing::Test {
protected:
    GameRulesTest() {
        balls[0].glSetPosition(500, 10, 500);
        balls[1].glSetPosition(-500, 10, -500);
        camera.glSetPosition(0, 1000, 2000);
        // The camera is parented to balls[1], the host ball, so it follows that ball.
        camera.setParent(&balls[1], false);
    }

    void place(const zj_Vector& remote, const zj_Vector& host) {
        balls[0].glSetPosition(remote);
        balls[1].glSetPosition(host);
    }
    void setRemote(float x, float z, std::uint8_t jump) {
        // GetRecord returns the stored remote record itself, so these edits take effect at the
        // next UpdateBalls.
        PlayerRecord& r = rules.GetRecord(REMOTE_PLAYER);
        r.moveX = x;
        r.moveZ = z;
        r.jump = jump;
    }
    // One frame with the remote input given and no host keys.
    void frame(float x, float z, std::uint8_t jump) {
        setRemote(x, z, jump);
        // A value-initialised HostKeys has every key released.
        rules.SetHostInput(HostKeys());
        rules.UpdateBalls();
    }
    double height(int i) const { return balls[i].getPosition().y; }

    zj_Model balls[2];
    zj_Model camera;
    // The rules are declared after the models, so the references they take name members that are
    // already built; the positions are set later, in the constructor body.
    CGameRules rules{balls[0], balls[1], camera};
};

void expectAt(const zj_Model& m, double x, double y, double z) {
    const zj_Vector p = m.getPosition();
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

}  // namespace

TEST_F(GameRulesTest, BallThatNeverJumpsStaysAtHeightTen) {
    for (int f = 0; f < 100; ++f) {
        // moveX cycles through -1, 0 and 1, and the jump byte stays 0 throughout.
        setRemote(f % 3 - 1.0f, 0.5f, 0);
        // The keys are left, right, up, down and jump, in that order: left every other frame with
        // up held and no jump.
        rules.SetHostInput(HostKeys{f % 2 == 0, false, true, false, false});
        rules.UpdateBalls();
        ASSERT_DOUBLE_EQ(height(0), 10.0);
        ASSERT_DOUBLE_EQ(height(1), 10.0);
    }
    EXPECT_EQ(rules.GetJumpState(0), OnGround);
}

TEST_F(GameRulesTest, JumpRisesTwentyInThePressFrameAndLandsAtZero) {
    frame(0, 0, 1);
    EXPECT_DOUBLE_EQ(height(0), 30.0);
    // The press frame moves the ball by the full jump speed, from 10 to 30, while the stored
    // velocity has already lost one gravity step.
    EXPECT_DOUBLE_EQ(rules.GetVelocity(0).y, JUMP_SPEED - GRAVITY_STEP);
    EXPECT_EQ(rules.GetJumpState(0), FirstJump);
    EXPECT_DOUBLE_EQ(GRAVITY_STEP, 0.9411919999999999);

    // Held for good: the ball comes down, rests at 0 and never starts again.
    int frames = 1;
    // The cap of 200 frames keeps the loop finite if the ball never lands.
    while (rules.GetJumpState(0) != OnGround && frames < 200) {
        frame(0, 0, 1);
        ++frames;
    }
    ASSERT_EQ(rules.GetJumpState(0), OnGround);
    // The ball lands at height 0, not at its start height of 10.
    EXPECT_DOUBLE_EQ(height(0), 0.0);
    // A jump byte held at 1 without a 0 in between never starts another jump.
    for (int f = 0; f < 20; ++f) {
        frame(0, 0, 1);
        ASSERT_EQ(rules.GetJumpState(0), OnGround);
        ASSERT_DOUBLE_EQ(height(0), 0.0);
    }
}

TEST_F(GameRulesTest, SecondPressCountsOnlyBelowTheSpeedLimitAndAThirdDoesNothing) {
    frame(0, 0, 1);  // frame 0: first jump
    // In frame n the test sees vertical speed 20 - n * gravity: 6.82 at n = 14 (refused),
    // 4.94 at n = 16 (accepted).
    for (int n = 1; n <= 16; ++n) {
        // Frames 15 and the one before 14 release the key, so each press is a fresh edge.
        const bool press = n == 14 || n == 16;
        frame(0, 0, press ? 1 : 0);
        SCOPED_TRACE(n);
        EXPECT_EQ(rules.GetJumpState(0), n < 16 ? FirstJump : SecondJump);
    }
    // The second jump resets the vertical speed exactly as the first one did.
    EXPECT_DOUBLE_EQ(rules.GetVelocity(0).y, JUMP_SPEED - GRAVITY_STEP);
    frame(0, 0, 0);
    frame(0, 0, 1);  // third press
    EXPECT_EQ(rules.GetJumpState(0), SecondJump);
    // Two gravity steps after the second jump, so the third press changed nothing; the tolerance
    // allows for the repeated subtraction.
    EXPECT_NEAR(rules.GetVelocity(0).y, JUMP_SPEED - 3 * GRAVITY_STEP, 1e-12);
}

TEST_F(GameRulesTest, JumpByteWithoutBitZeroNeverJumpsButBlocksTheNextEdge) {
    // Byte 2 has bit 0 clear, so it never jumps, but being non-zero it counts as a held key.
    frame(0, 0, 2);
    EXPECT_EQ(rules.GetJumpState(0), OnGround);
    frame(0, 0, 3);  // bit 0 set, but the previous byte was not 0
    EXPECT_EQ(rules.GetJumpState(0), OnGround);
    EXPECT_DOUBLE_EQ(height(0), 10.0);
    frame(0, 0, 0);
    // After a 0 byte, the value 3 starts a jump and the ball rises from 10 to 30.
    frame(0, 0, 3);
    EXPECT_EQ(rules.GetJumpState(0), FirstJump);
    EXPECT_DOUBLE_EQ(height(0), 30.0);
}

TEST_F(GameRulesTest, PushBelowOneHundredOnlyAndThePusherCarriesTheOther) {
    struct Case {
        const char* name;
        double apart;
        bool pushed;
    };
    const Case kCases[] = {
        {"99.9 apart: pushed", 99.9, true},
        {"exactly 100 apart: not pushed", 100.0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh rules object per case, so no velocity or jump state carries over; the shared
        // balls are placed again.
        CGameRules fresh(balls[0], balls[1], camera);
        place(zj_Vector(0, 10, 0), zj_Vector(c.apart, 10, 0));
        // moveZ 0.5 moves 5 along z, so input is scaled by 10 per frame.
        fresh.GetRecord(REMOTE_PLAYER).moveZ = 0.5f;
        fresh.UpdateBalls();
        if (c.pushed) {
            expectAt(balls[0], -10, 10, 5);      // own input, then 10 away along the offset
            expectAt(balls[1], c.apart, 10, 5);  // carried by the pusher's input
        } else {
            expectAt(balls[0], 0, 10, 5);
            expectAt(balls[1], c.apart, 10, 0);
        }
    }
}

TEST_F(GameRulesTest, ContactWhileAirborneReplacesTheVelocity) {
    place(zj_Vector(0, 10, 0), zj_Vector(99.9, 10, 0));
    frame(0, 0, 1);
    // Pushed once by the contact and once more by the replaced velocity (-10, 0, 0).
    expectAt(balls[0], -20, 10, 0);
    // Each push moves 10 away from the other ball, here along -x, twice in this frame.
    EXPECT_DOUBLE_EQ(rules.GetVelocity(0).x, -PUSH_STEP);
    // The jump's upward speed is gone; only one gravity step remains, and the height stays at 10
    // although the state is FirstJump.
    EXPECT_DOUBLE_EQ(rules.GetVelocity(0).y, -GRAVITY_STEP);
    EXPECT_EQ(rules.GetJumpState(0), FirstJump);
}

TEST_F(GameRulesTest, ClampHoldsBallsOnTheFloorSquare) {
    struct Case {
        const char* name;
        float x, z;
        double wantX, wantZ;
    };
    const Case kCases[] = {
        {"moveX 1000 moves 10000 and stops at 500", 1000, 0, 500, 500},
        {"moveZ -1000 stops at -500", 0, -1000, 500, -500},
        {"both negative", -1000, -0.5f, -500, 495},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        place(zj_Vector(500, 10, 500), zj_Vector(-500, 10, -500));
        CGameRules fresh(balls[0], balls[1], camera);
        fresh.GetRecord(REMOTE_PLAYER).moveX = c.x;
        fresh.GetRecord(REMOTE_PLAYER).moveZ = c.z;
        fresh.UpdateBalls();
        expectAt(balls[0], c.wantX, 10, c.wantZ);
    }
}

TEST_F(GameRulesTest, CameraStaysAtWorldHeightThousandBehindTheHostBall) {
    for (int f = 0; f < 60; ++f) {
        // Right and down are held, with a jump at frames 0, 20 and 40.
        rules.SetHostInput(HostKeys{false, true, false, true, f % 20 == 0});
        rules.UpdateBalls();
        const zj_Vector ball = balls[1].getPosition();
        const zj_Vector eye = camera.getWorldPosition();
        SCOPED_TRACE(f);
        // The eye stays at CAMERA_HEIGHT in world space while the ball jumps, so the camera does
        // not rise with the ball.
        EXPECT_NEAR(eye.y, CAMERA_HEIGHT, 1e-9);
        EXPECT_NEAR(eye.x, ball.x, 1e-9);
        EXPECT_NEAR(eye.z, ball.z + CAMERA_DISTANCE, 1e-9);
    }
    EXPECT_GT(balls[1].getPosition().y, 10.0);  // it did jump meanwhile
}

TEST_F(GameRulesTest, HostKeysMakeTheHostRecord) {
    struct Case {
        const char* name;
        HostKeys keys;
        float x, z;
        std::uint8_t jump;
    };
    const Case kCases[] = {
        {"left and up", {true, false, true, false, false}, -1, -1, 0},
        {"right and down with X", {false, true, false, true, true}, 1, 1, 1},
        {"opposite keys cancel", {true, true, true, true, false}, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        rules.SetHostInput(c.keys);
        const PlayerRecord& host = rules.GetRecords()[HOST_PLAYER];
        EXPECT_EQ(host.moveX, c.x);
        EXPECT_EQ(host.moveZ, c.z);
        EXPECT_EQ(host.jump, c.jump);
        // All 15 opaque bytes of the host record are left zero.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(host.opaque), 15), std::string(15, '\0'));
    }
}

TEST_F(GameRulesTest, DrainTakesNoneOneOrAllButTheNewest) {
    CPlayerThread slot;  // never started: records are queued by hand
    auto queued = [](float x) {
        PlayerRecord r;
        r.moveX = x;
        return r;
    };
    rules.GetRecord(REMOTE_PLAYER) = queued(7);
    // With an empty queue the current remote record stays in use.
    rules.DrainQueue(slot);
    EXPECT_EQ(rules.GetRecords()[REMOTE_PLAYER].moveX, 7.0f);  // none queued: kept

    slot.QueueRecord(queued(1));
    rules.DrainQueue(slot);
    EXPECT_EQ(rules.GetRecords()[REMOTE_PLAYER].moveX, 1.0f);
    PlayerRecord left;
    EXPECT_FALSE(slot.PopRecord(left));

    // With one record queued it is taken; with more, all but the newest are taken and the last one
    // taken is used.
    for (float x : {2.0f, 3.0f, 4.0f}) slot.QueueRecord(queued(x));
    rules.DrainQueue(slot);
    EXPECT_EQ(rules.GetRecords()[REMOTE_PLAYER].moveX, 3.0f);  // two taken, the last used
    ASSERT_TRUE(slot.PopRecord(left));
    EXPECT_EQ(left.moveX, 4.0f);  // the newest waits for the next frame
    EXPECT_FALSE(slot.PopRecord(left));
}

TEST_F(GameRulesTest, BallsClampedOntoOneSpotAreNotPushedApartByNaN) {
    // moveX = moveZ = -1000 puts the remote ball exactly onto the host's ball in frame one.
    for (int f = 0; f < 5; ++f) {
        // A move of -10000 on both axes clamps the remote ball to (-500, -500), the host ball's
        // exact spot, so the offset between the balls is zero. The remote jumps at frame 1 and the
        // host at frame 2.
        setRemote(-1000, -1000, f == 1 ? 1 : 0);
        rules.SetHostInput(HostKeys{false, false, false, false, f == 2});
        rules.UpdateBalls();
        for (int i = 0; i < 2; ++i) {
            const zj_Vector p = balls[i].getPosition();
            SCOPED_TRACE(f * 10 + i);
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            ASSERT_TRUE(std::isfinite(rules.GetVelocity(i).x));
        }
    }
    EXPECT_NEAR(balls[0].getPosition().x, -500, 1e-9);
    EXPECT_NEAR(balls[0].getPosition().z, -500, 1e-9);
    EXPECT_NEAR(balls[1].getPosition().x, -500, 1e-9);
    // Both balls rose above 10 without being pushed sideways.
    EXPECT_GT(height(0), 10.0);  // the jumps still ran, straight up
    EXPECT_GT(height(1), 10.0);
}

TEST_F(GameRulesTest, NonFiniteInputsCountAsZeroButAreEchoedUnchanged) {
    const float kInputs[][2] = {
        {std::numeric_limits<float>::quiet_NaN(), 0.5f},
        {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()},
    };
    for (const auto& input : kInputs) {
        place(zj_Vector(0, 10, 0), zj_Vector(-500, 10, -500));
        setRemote(input[0], input[1], 0);
        PlayerRecord& r = rules.GetRecord(REMOTE_PLAYER);
        // Distinct opaque bytes show whether the record is echoed unchanged.
        for (int k = 0; k < 15; ++k) r.opaque[k] = std::uint8_t(0xC0 + k);
        PlayerRecord sent = r;
        rules.UpdateBalls();
        const zj_Vector p = balls[0].getPosition();
        EXPECT_DOUBLE_EQ(p.x, 0.0);
        // A non-finite axis counts as 0, while the finite 0.5 still moves z by 5.
        EXPECT_DOUBLE_EQ(p.z, std::isfinite(input[1]) ? 5.0 : 0.0);
        // The comparison is bytewise because NaN never compares equal to itself; inputs and opaque
        // bytes must be left unchanged.
        EXPECT_EQ(std::memcmp(&rules.GetRecords()[REMOTE_PLAYER], &sent, RECORD_SIZE), 0);
    }
}
