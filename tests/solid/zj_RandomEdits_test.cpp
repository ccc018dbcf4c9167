// Seeded random sequences of public Euler operations with recording on, SetLoop steps mixed
// in, and settings of their own given to new elements. After every step the solid is sound;
// a refused step, and any SetLoop step (unrecorded), changes nothing and records nothing;
// undo and redo between marks give back the stores seen before, IDs and element settings
// included; undoing everything gives the empty store and redoing everything the final one.
// A seed that fails here replays exactly.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ElementSettings.h"
#include "OperationFixtures.h"
#include "RandomEdits.h"
#include "SolidSoundness.h"

namespace {

struct Totals {
    std::array<long, RandomEdits::kKindCount> tried{}, done{};
    std::array<long, RandomEdits::kRouteCount> routesTried{};
    long undos = 0, redos = 0;
};

using element_settings::StoreSnapshot;

std::unique_ptr<StoreSnapshot> snapshot(const zj_DataBase& db) { return std::make_unique<StoreSnapshot>(db); }

// Runs one sequence; returns "" or a description of the first fault. `setLoops` mixes
// SetLoop steps in (RandomEdits::mixInSetLoop), `edgesToSelf` tries of edges from a vertex
// to itself (RandomEdits::mixInEdgesToSelf).
std::string runSequence(unsigned seed, int steps, Totals& totals, bool setLoops = false,
                        bool edgesToSelf = false) {
    // A second solid grown by the same mix; its elements are offered to the first one now
    // and then, and must be refused there and left alone.
    OpSolid other;
    {
        RandomEdits grow(other.op, seed + 100000u);
        grow.planPolygon(4);
        RandomEdits::Kind kind;
        for (int i = 0; i < 30; ++i) grow.step(kind);
    }
    const std::unique_ptr<StoreSnapshot> otherBefore = snapshot(other.db);
    OpSolid s;
    s.op.SetHistoryRecording(true);
    RandomEdits edits(s.op, seed);
    edits.mixInForeign(&other.op);
    if (setLoops) edits.mixInSetLoop();
    edits.mixInSettings(seed ^ 0x5e77u);
    if (edgesToSelf) edits.mixInEdgesToSelf();
    std::mt19937 side(seed ^ 0x5eedu);
    // states[k]: the store after k marked steps; `at` is the step now in effect.
    std::vector<std::unique_ptr<StoreSnapshot>> states;
    states.push_back(snapshot(s.db));
    std::size_t at = 0;
    auto fault = [&](int step, const std::string& what) {
        return "step " + std::to_string(step) + ": " + what;
    };
    // "" when the store is the one of states[k], else the difference after `what`.
    auto differs = [&](std::size_t k, const std::string& what) {
        const std::string d = states[k]->differenceFrom(s.db);
        return d.empty() ? d : what + " (" + d + ")";
    };
    for (int i = 0; i < steps; ++i) {
        const int choice = edits.planned() ? -1 : std::uniform_int_distribution<int>(0, 13)(side);
        if (choice == 2 && at < 8) edits.planPolygon(3 + int(side() % 6));
        if (choice == 0 && at > 0) {
            if (!s.op.UndoToMark()) return fault(i, "undo refused");
            --at;
            ++totals.undos;
            if (std::string d = differs(at, "undo did not restore the store"); !d.empty()) return fault(i, d);
        } else if (choice == 1 && at + 1 < states.size()) {
            if (!s.op.RedoToMark()) return fault(i, "redo refused");
            ++at;
            ++totals.redos;
            if (std::string d = differs(at, "redo did not repeat the step"); !d.empty()) return fault(i, d);
        } else {
            const int before = s.op.getHistory().GetComIndex();
            RandomEdits::Kind kind;
            const bool ok = edits.step(kind);
            const std::string what = RandomEdits::name(kind);
            if (!ok) {
                if (std::string d = differs(at, "refused " + what + " changed the store"); !d.empty())
                    return fault(i, d);
                if (s.op.getHistory().GetComIndex() != before)
                    return fault(i, "refused " + what + " was recorded");
            } else if (!RandomEdits::recorded(kind)) {
                if (std::string d = differs(at, what + " changed the store"); !d.empty()) return fault(i, d);
                if (s.op.getHistory().GetComIndex() != before) return fault(i, what + " was recorded");
            } else {
                if (s.op.getHistory().GetComIndex() != before + 1)
                    return fault(i, what + " did not record one command");
                s.op.MarkHistory();
                states.resize(at + 1);
                states.push_back(snapshot(s.db));
                ++at;
            }
            if (std::string bad = solid_soundness::check(s.db); !bad.empty())
                return fault(i, what + ": " + bad);
            if (!s.op.checkAll()) return fault(i, what + ": the store's own check fails");
            continue;
        }
        if (std::string bad = solid_soundness::check(s.db); !bad.empty()) return fault(i, "replay: " + bad);
    }
    // Nothing but this sequence could have touched the other solid.
    if (!otherBefore->matches(other.db)) return "the other solid was changed";
    if (std::string bad = solid_soundness::check(other.db); !bad.empty()) return "the other solid: " + bad;
    // Redo to the end, undo to the start, redo to the end again.
    while (at + 1 < states.size()) {
        if (!s.op.RedoToMark()) return "redo to the end refused";
        if (std::string d = differs(++at, "redo to the end differs"); !d.empty()) return d;
    }
    while (at > 0) {
        if (!s.op.UndoToMark()) return "undo to the start refused at " + std::to_string(at);
        --at;
        if (std::string bad = solid_soundness::check(s.db); !bad.empty()) return "undo to the start: " + bad;
        if (std::string d = differs(at, "undo to the start differs at " + std::to_string(at)); !d.empty())
            return d;
    }
    if (s.op.getVertexNum() != 0 || s.op.getHalfNum() != 0 || s.op.getEdgeNum() != 0 ||
        s.op.getLoopNum() != 0)
        return "undo to the start left elements";
    if (s.op.UndoToMark()) return "undo beyond the start";
    while (s.op.RedoToMark()) {
        ++at;
        if (std::string bad = solid_soundness::check(s.db); !bad.empty()) return "redo: " + bad;
    }
    if (at + 1 != states.size()) return "redo to the end stopped early";
    if (std::string d = differs(states.size() - 1, "redo to the end gives another store"); !d.empty())
        return d;
    for (int k = 0; k < RandomEdits::kKindCount; ++k) {
        totals.tried[std::size_t(k)] += edits.tried[std::size_t(k)];
        totals.done[std::size_t(k)] += edits.done[std::size_t(k)];
    }
    for (int r = 0; r < RandomEdits::kRouteCount; ++r)
        totals.routesTried[std::size_t(r)] += edits.routesTried[std::size_t(r)];
    return "";
}

// Seeds 1 to 2000 in four blocks, so that the blocks run side by side.
class ZjRandomEdits : public ::testing::TestWithParam<unsigned> {};

TEST_P(ZjRandomEdits, SoundAfterEveryStepAndUndoRedoRoundTrips) {
    constexpr unsigned kSeedsPerBlock = 500;
    constexpr int kSteps = 60;
    Totals totals;
    int failures = 0;
    const unsigned first = 1 + GetParam() * kSeedsPerBlock;
    for (unsigned seed = first; seed < first + kSeedsPerBlock && failures < 5; ++seed) {
        const std::string fault = runSequence(seed, kSteps, totals, true);
        if (!fault.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ", " << fault;
        }
    }
    // The mix reaches every operation, successful and refused, and the replays.
    for (int k = 0; k < RandomEdits::kKindCount; ++k) {
        if (k == RandomEdits::kEdgeToSelf) continue;  // not mixed in here, see below
        SCOPED_TRACE(RandomEdits::name(RandomEdits::Kind(k)));
        EXPECT_GE(totals.done[std::size_t(k)], 20);
        if (k != RandomEdits::kReverseAllLoops && k != RandomEdits::kMakeVertex) {
            EXPECT_GT(totals.tried[std::size_t(k)], totals.done[std::size_t(k)]);
        }
    }
    EXPECT_GT(totals.undos, 250);
    EXPECT_GT(totals.redos, 75);
}

INSTANTIATE_TEST_SUITE_P(SeedBlocks, ZjRandomEdits, ::testing::Values(0u, 1u, 2u, 3u));

// With tries of edges from a vertex to itself mixed in as well, on seeds of their own so
// that the sequences above stay as they were: every route is reached with arguments that
// would make such an edge, each try is refused and leaves the solid as it was, and the
// sequences stay sound with exact undo and redo.
TEST(ZjRandomEdits, EdgesFromAVertexToItselfAreRefused) {
    Totals totals;
    int failures = 0;
    for (unsigned seed = 10001; seed <= 10500 && failures < 5; ++seed) {
        const std::string fault = runSequence(seed, 60, totals, true, true);
        if (!fault.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ", " << fault;
        }
    }
    EXPECT_GT(totals.tried[RandomEdits::kEdgeToSelf], 500);
    EXPECT_EQ(totals.done[RandomEdits::kEdgeToSelf], 0);
    for (int r = 0; r < RandomEdits::kRouteCount; ++r) {
        SCOPED_TRACE(RandomEdits::name(RandomEdits::Route(r)));
        EXPECT_GE(totals.routesTried[std::size_t(r)], 50);
    }
    // The planned lenses are built and joined to the rest.
    EXPECT_GE(totals.done[RandomEdits::kMakeEdgeBetweenCorners], 200);
}

// Seeds that found faults, kept by name: each failed at the step given before its mend.
struct Regression {
    const char* name;
    unsigned seed;
};
const Regression kRegressions[] = {
    {"undo of a wire edge split was refused (step 53)", 4},
    {"makeLoop on a lone edge made a two-half loop (step 25)", 5},
    {"moveVertex moved a vertex of another store", 8},
    {"separateEdge linked another store's edge into this one (step 4)", 15},
};

TEST(ZjRandomEdits, SeedsThatFoundFaults) {
    for (const Regression& r : kRegressions) {
        SCOPED_TRACE(r.name);
        Totals totals;
        EXPECT_EQ(runSequence(r.seed, 60, totals), "");
    }
}

}  // namespace
