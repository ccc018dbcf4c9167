/*
 * Unit tests for zj_Tree and zj_TreeNode. They build a rooted tree of named nodes and check that
 * each node's depth, and the deepest depth below it, stay correct across adds, moves, copies and
 * deletes. They also check that data attached to a node is freed only when the node owns it.
 * Helpers print the tree and list a node's children, and the Chain fixture gives a three-level
 * start. Other tests cover refusing nodes of another tree or already deleted ones, clamped sibling
 * shifts, and a derived tree whose makeNode override makes every node.
 */
#include "core/zj_Tree.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/zj_ErrorLog.h"

namespace {

// Data object that counts its destructions, to see owned data freed exactly once.
struct Counted {
    explicit Counted(int* counter) : counter(counter) {}
    // Each Counted increments the same counter, so the total can be compared with how many owned
    // items should have been freed.
    ~Counted() { ++*counter; }
    int* counter;
};

// Switches the error log to stdout only while print runs so gtest can capture the text, then sets
// it to discard. Each printed line is "(name, deepest depth)", indented by one tab per depth.
std::string printed(const zj_Tree& tree) {
    zj_setErrorMode(ZJ_ERR_STDOUT);
    testing::internal::CaptureStdout();
    tree.print();
    std::string text = testing::internal::GetCapturedStdout();
    zj_setErrorMode(ZJ_ERR_DISCARD);
    return text;
}

std::vector<std::string> childNames(const zj_TreeNode* node) {
    std::vector<std::string> names;
    // nextChild(nullptr) gives the first child and nextChild(c) the one after c; nullptr ends the
    // walk.
    for (const zj_TreeNode* c = node->nextChild(nullptr); c; c = node->nextChild(c))
        names.push_back(c->getName());
    return names;
}

// root "modelTree" with c under it and g under c.
struct Chain : ::testing::Test {
    // Members are built in declaration order, so root is read before c is added under it, and c
    // exists before g.
    zj_Tree tree{"modelTree"};
    zj_TreeNode* root = tree.getRoot();
    zj_TreeNode* c = tree.addNode(root, "c");
    zj_TreeNode* g = tree.addNode(c, "g");
};

TEST(ZjTree, NewTreeIsALoneRoot) {
    zj_Tree tree("modelTree");
    zj_TreeNode* root = tree.getRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tree.getNodeCount(), 1);
    EXPECT_EQ(root->getDepth(), 0);
    EXPECT_EQ(root->getMaxDepth(), 0);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getSiblingIndex(), 0);
    EXPECT_EQ(root->getNextSibling(), nullptr);
    // nextNode(nullptr) starts the walk at the root; a lone root has no successor.
    EXPECT_EQ(tree.nextNode(nullptr), root);
    EXPECT_EQ(tree.nextNode(root), nullptr);
    EXPECT_EQ(printed(tree), "(modelTree, 0)\n");
}

// Every printed number is the node's getMaxDepth: c is at depth 1 but shows 2 because g is below
// it, while the leaf d shows its own depth 1.
TEST_F(Chain, PrintShowsDepthTabsAndDeepestDepth) {
    EXPECT_EQ(root->getMaxDepth(), 2);
    EXPECT_EQ(g->getDepth(), 2);
    EXPECT_EQ(printed(tree), "(modelTree, 2)\n\t(c, 2)\n\t\t(g, 2)\n");
    tree.addNode(root, "d");  // preorder: d after c's whole subtree
    EXPECT_EQ(printed(tree), "(modelTree, 2)\n\t(c, 2)\n\t\t(g, 2)\n\t(d, 1)\n");
}

// moveNode takes the new parent first and the moved node second. A refused call returns false, and
// the unchanged print shows it altered nothing.
TEST_F(Chain, MovesThatWouldMakeACycleAreRefused) {
    const std::string before = printed(tree);
    EXPECT_FALSE(tree.moveNode(c, c));
    EXPECT_FALSE(tree.moveNode(g, c));     // under its own descendant
    EXPECT_FALSE(tree.moveNode(g, root));  // the root never moves
    EXPECT_FALSE(tree.moveNode(nullptr, g));
    EXPECT_EQ(printed(tree), before);
    EXPECT_EQ(g->getParent(), c);
}

// Moving d (depth 1) under g (depth 2) puts d at 3, e at 4 and f at 5. The new deepest depth 5 is
// carried up through c to the root, which keeps only c as a child.
TEST_F(Chain, MoveRedoesDepthsOfTheWholeSubtree) {
    zj_TreeNode* d = tree.addNode(root, "d");
    zj_TreeNode* e = tree.addNode(d, "e");
    zj_TreeNode* f = tree.addNode(e, "f");
    ASSERT_TRUE(tree.moveNode(g, d));  // d, e, f go one level below g
    EXPECT_EQ(d->getParent(), g);
    EXPECT_EQ(d->getDepth(), 3);
    EXPECT_EQ(e->getDepth(), 4);
    EXPECT_EQ(f->getDepth(), 5);
    EXPECT_EQ(f->getMaxDepth(), 5);
    EXPECT_EQ(c->getMaxDepth(), 5);
    EXPECT_EQ(root->getMaxDepth(), 5);
    EXPECT_EQ(root->getChildCount(), 1);

    ASSERT_TRUE(tree.moveNode(root, e));  // the old chain's deepest depths come down
    EXPECT_EQ(e->getDepth(), 1);
    EXPECT_EQ(f->getDepth(), 2);
    // d now has no children, so its deepest depth is its own depth 3 (root, c, g, d), and c and
    // the root drop from 5 to 3.
    EXPECT_EQ(d->getMaxDepth(), 3);
    EXPECT_EQ(c->getMaxDepth(), 3);
    EXPECT_EQ(root->getMaxDepth(), 3);

    zj_TreeNode* h = tree.addNode(root, "h");
    ASSERT_TRUE(tree.moveNode(root, c));  // under its present parent: becomes last
    // Re-parenting c to the root it already has moves it behind e and h, so h's index drops from 2
    // to 1.
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"e", "h", "c"}));
    EXPECT_EQ(h->getSiblingIndex(), 1);
}

// p owns its data (flag 1). Of its children, a borrows a stack object (flag 0), while b and c own
// theirs. b also has a grandchild, so the root's deepest depth is 3.
TEST(ZjTree, DeletingFreesOwnedDataOnceAndForgetsNodes) {
    int freed = 0;
    zj_Tree tree("root");
    zj_TreeNode* p = tree.addNode(tree.getRoot(), "p");
    p->setData(new Counted(&freed), 1);
    Counted borrowed(&freed);
    std::vector<zj_TreeNode*> kids;
    for (const char* name : {"a", "b", "c"}) kids.push_back(tree.addNode(p, name));
    kids[0]->setData(&borrowed, 0);
    kids[1]->setData(new Counted(&freed), 1);
    kids[2]->setData(new Counted(&freed), 1);
    tree.addNode(kids[1], "grandchild");
    EXPECT_EQ(tree.getRoot()->getMaxDepth(), 3);

    // The root can never be deleted; deleting p removes its three-level subtree and leaves only
    // the root.
    EXPECT_FALSE(tree.deleteNode(tree.getRoot()));
    EXPECT_TRUE(tree.deleteNode(p));
    EXPECT_EQ(tree.getNodeCount(), 1);
    EXPECT_EQ(freed, 3);  // p, b and c; the borrowed one survives
    // Deleted nodes are no longer the tree's, and asking does not touch them.
    EXPECT_FALSE(tree.containsNode(p));
    for (zj_TreeNode* k : kids) EXPECT_FALSE(tree.containsNode(k));
    EXPECT_FALSE(tree.deleteNode(p));
    // A deleted node is refused like a foreign one: false or nullptr, and no node is added.
    EXPECT_EQ(tree.addNode(p, "x"), nullptr);
    EXPECT_EQ(tree.nextNode(p), nullptr);
    // With p's subtree gone the root is a leaf again, so its deepest depth falls back to its own
    // depth 0.
    EXPECT_EQ(tree.getRoot()->getMaxDepth(), 0);
    EXPECT_EQ(tree.getRoot()->getChildCount(), 0);
}

// A plain function holds no state, so the deleter counts its calls in this global; the test resets
// it before use.
int untypedFrees = 0;
void freeUntyped(void* p) {
    ++untypedFrees;
    delete static_cast<int*>(p);
}

TEST(ZjTree, UntypedDataIsFreedThroughItsDeleterOnlyWhenOwned) {
    untypedFrees = 0;
    zj_Tree tree("root");
    zj_TreeNode* owned = tree.addNode(tree.getRoot(), "owned");
    zj_TreeNode* kept = tree.addNode(tree.getRoot(), "kept");
    zj_TreeNode* noDeleter = tree.addNode(tree.getRoot(), "noDeleter");
    int stays = 5;
    // The third argument is the deleter. Only owned has both flag 1 and a deleter, so only its int
    // is freed and counted.
    owned->setData(new int(1), 1, freeUntyped);
    kept->setData(&stays, 0, freeUntyped);
    noDeleter->setData(&stays, 1, nullptr);  // owned but with no way to free: left alone
    EXPECT_EQ(owned->getDeleteDataFlag(), 1);
    tree.deleteNode(owned);
    tree.deleteNode(kept);
    tree.deleteNode(noDeleter);
    EXPECT_EQ(untypedFrees, 1);
    EXPECT_EQ(stays, 5);
}

TEST(ZjTree, DeleteDescendantsKeepsTheNodeAlone) {
    zj_Tree tree("root");
    zj_TreeNode* n = tree.addNode(tree.getRoot(), "n");
    // Each of a, b and c gets a child named deep: root, n, three children and three grandchildren
    // make 8 nodes.
    for (const char* name : {"a", "b", "c"}) tree.addNode(tree.addNode(n, name), "deep");
    EXPECT_EQ(tree.getNodeCount(), 8);
    // Only n's six descendants go, leaving root and n; n's deepest depth shrinks to its own depth
    // 1.
    EXPECT_TRUE(tree.deleteDescendants(n));
    EXPECT_EQ(n->getChildCount(), 0);
    EXPECT_EQ(n->getMaxDepth(), n->getDepth());
    EXPECT_EQ(tree.getRoot()->getMaxDepth(), 1);
    EXPECT_EQ(tree.getNodeCount(), 2);
    EXPECT_EQ(tree.findNode("deep"), nullptr);
}

TEST(ZjTree, ResetAndDestructionFreeOwnedData) {
    int freed = 0;
    {
        zj_Tree tree("root");
        tree.getRoot()->setData(new Counted(&freed), 1);
        tree.addNode(tree.getRoot(), "a")->setData(new Counted(&freed), 1);
        // reset frees the owned data of every node, the root's included, and starts over with one
        // root under the new name.
        tree.reset("fresh");
        EXPECT_EQ(freed, 2);
        EXPECT_EQ(tree.getNodeCount(), 1);
        EXPECT_EQ(tree.getRoot()->getName(), "fresh");
        tree.addNode(tree.getRoot(), "b")->setData(new Counted(&freed), 1);
    }
    // Destroying the tree frees b's data too, bringing the total to 3.
    EXPECT_EQ(freed, 3);
}

// copySubtree takes the new parent first and the source second. The copy reuses each source data
// pointer but with delete flag 0, so deleting the copy frees nothing.
TEST_F(Chain, CopiesShareDataButNeverOwnIt) {
    int freed = 0;
    zj_TreeNode* g2 = tree.addNode(c, "g2");
    c->setData(new Counted(&freed), 1);
    g->setData(new Counted(&freed), 1);
    zj_TreeNode* other = tree.addNode(root, "other");

    zj_TreeNode* copy = tree.copySubtree(other, c);
    ASSERT_NE(copy, nullptr);
    // Five nodes (root, c, g, g2, other), plus copies of c, g and g2.
    EXPECT_EQ(tree.getNodeCount(), 5 + 3);
    EXPECT_EQ(copy->getParent(), other);
    EXPECT_EQ(childNames(copy), (std::vector<std::string>{"g", "g2"}));
    EXPECT_EQ(copy->getData(), c->getData());
    EXPECT_EQ(copy->getDeleteDataFlag(), 0);
    EXPECT_EQ(copy->nextChild(nullptr)->getData(), g->getData());
    // other is at depth 1, so the copy of c is at 2 and the copy of g at 3, which also becomes the
    // root's deepest depth.
    EXPECT_EQ(copy->nextChild(nullptr)->getDepth(), 3);
    EXPECT_EQ(root->getMaxDepth(), 3);
    EXPECT_TRUE(tree.containsNode(copy));
    for (const zj_TreeNode* k : copy->getChildren()) EXPECT_TRUE(tree.containsNode(k));

    ASSERT_TRUE(tree.deleteNode(copy));
    EXPECT_EQ(freed, 0);  // the source's data is intact

    // copyNode copies one node without its children; a null source or parent yields nullptr.
    zj_TreeNode* single = tree.copyNode(root, g2);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getName(), "g2");
    EXPECT_EQ(single->getChildCount(), 0);
    EXPECT_EQ(tree.copyNode(root, nullptr), nullptr);
    EXPECT_EQ(tree.copySubtree(nullptr, c), nullptr);
}

TEST_F(Chain, CopyingASubtreeIntoItselfCopiesItAsItWas) {
    // c's subtree is copied under its own descendant g. Only the two nodes present before the call
    // are copied, so the count rises by 2 and the copy does not contain itself.
    zj_TreeNode* copy = tree.copySubtree(g, c);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(tree.getNodeCount(), 3 + 2);
    EXPECT_EQ(printed(tree), "(modelTree, 4)\n\t(c, 4)\n\t\t(g, 4)\n\t\t\t(c, 4)\n\t\t\t\t(g, 4)\n");
}

TEST(ZjTree, ShiftsReorderSiblings) {
    struct Case {
        const char* name;
        bool forward;
        int count;
        const char* node;
        const char* order;
    };
    // shiftForward moves a node toward the front of its siblings by count places, and
    // shiftBackward toward the back, both clamped to the ends. A negative count goes all the way
    // and 0 does nothing. For example, c at index 2 shifted forward 2 lands at index 0: cabd.
    const Case kCases[] = {
        {"forward 2 from position 2", true, 2, "c", "cabd"},
        {"forward past the front", true, 5, "d", "dabc"},
        {"forward negative goes to the front", true, -1, "c", "cabd"},
        {"backward 1", false, 1, "a", "bacd"},
        {"backward to exactly last", false, 3, "a", "bcda"},
        {"backward past the back", false, 9, "a", "bcda"},
        {"backward negative goes to the back", false, -2, "b", "acdb"},
        {"count 0 changes nothing", true, 0, "c", "abcd"},
        {"backward count 0 changes nothing", false, 0, "a", "abcd"},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        // Each case starts from a fresh tree with root children a, b, c, d, since every shift
        // reorders them.
        zj_Tree tree("root");
        for (const char* n : {"a", "b", "c", "d"}) tree.addNode(tree.getRoot(), n);
        zj_TreeNode* node = tree.findNode(k.node);
        if (k.forward)
            tree.shiftForward(k.count, node);
        else
            tree.shiftBackward(k.count, node);
        std::string order;
        for (const std::string& n : childNames(tree.getRoot())) order += n;
        EXPECT_EQ(order, k.order);
    }
    zj_Tree tree("root");
    tree.shiftForward(1, tree.getRoot());  // the root has no siblings: nothing, no crash
    tree.shiftBackward(1, nullptr);
}

// dupe is created after e but sits under d. The walk order therefore shows that nextNode follows
// creation order, not the preorder that print uses.
TEST_F(Chain, IterationAndSiblingQueries) {
    zj_TreeNode* d = tree.addNode(root, "d");
    zj_TreeNode* e = tree.addNode(root, "e");
    zj_TreeNode* dupe = tree.addNode(d, "c");
    std::vector<zj_TreeNode*> order;
    for (zj_TreeNode* n = tree.nextNode(nullptr); n; n = tree.nextNode(n)) order.push_back(n);
    EXPECT_EQ(order, (std::vector<zj_TreeNode*>{root, c, g, d, e, dupe}));
    EXPECT_EQ(tree.findNode("c"), c);  // first in creation order
    EXPECT_EQ(tree.findNode("nope"), nullptr);

    EXPECT_EQ(d->getPrevSibling(), c);
    EXPECT_EQ(d->getNextSibling(), e);
    EXPECT_EQ(c->getPrevSibling(), nullptr);
    EXPECT_EQ(e->getNextSibling(), nullptr);
    EXPECT_EQ(e->getSiblingIndex(), 2);
    EXPECT_EQ(root->nextChild(e), nullptr);
    EXPECT_EQ(root->nextChild(g), nullptr);  // not a child of the root
    EXPECT_EQ(g->nextChild(nullptr), nullptr);
}

// Every mutating call on a node of tree b fails, and b keeps its single child, so nothing in b
// changed.
TEST(ZjTree, NodesOfAnotherTreeAreRefused) {
    zj_Tree a("a");
    zj_Tree b("b");
    zj_TreeNode* inB = b.addNode(b.getRoot(), "x");
    EXPECT_FALSE(a.containsNode(inB));
    EXPECT_FALSE(a.containsNode(nullptr));
    EXPECT_EQ(a.addNode(inB, "y"), nullptr);
    EXPECT_FALSE(a.moveNode(a.getRoot(), inB));
    EXPECT_FALSE(a.deleteNode(inB));
    EXPECT_FALSE(a.deleteDescendants(b.getRoot()));
    EXPECT_EQ(a.nextNode(inB), nullptr);
    a.shiftForward(1, inB);
    EXPECT_EQ(b.getRoot()->getChildCount(), 1);
    // Copying from another tree is allowed: names and borrowed data only.
    zj_TreeNode* copy = a.copySubtree(a.getRoot(), b.getRoot());
    ASSERT_NE(copy, nullptr);
    // The copy adds b's root and x under a's root: 1 + 2 nodes, all belonging to a.
    EXPECT_EQ(a.getNodeCount(), 3);
    EXPECT_EQ(copy->getTree(), &a);
}

// A derived tree whose factory makes derived nodes: every node comes from the factory and
// is destroyed as its own type.
struct TaggedNode : zj_TreeNode {
    // Increments the counter shared with the test when destroyed, so every node freed as a
    // TaggedNode is counted.
    TaggedNode(zj_Tree* t, const std::string& n, zj_TreeNode* p, int* gone)
        : zj_TreeNode(t, n, p), gone(gone) {}
    ~TaggedNode() override { ++*gone; }
    int* gone;
};
struct TaggedTree : zj_Tree {
    // During the zj_Tree base constructor the makeNode override is not yet in effect, so the
    // placeholder root comes from the base; reset("root") replaces it with a factory-made node.
    explicit TaggedTree(int* gone) : zj_Tree("placeholder"), gone(gone) { reset("root"); }
    // reset frees the present nodes while the object is still a TaggedTree and makes one more
    // root, "last", through the factory. The base destructor then frees it, which is the final +1
    // in the test's count.
    ~TaggedTree() override { reset("last"); }
    int made = 0;
    int* gone;

protected:
    // Counts each call, so the test can check that adds and copies all go through the factory.
    zj_TreeNode* makeNode(const std::string& name, zj_TreeNode* parent) override {
        ++made;
        return new TaggedNode(this, name, parent, gone);
    }
};

TEST(ZjTree, NodeFactoryMakesEveryNode) {
    int gone = 0;
    {
        TaggedTree tree(&gone);
        EXPECT_EQ(tree.made, 1);  // the root of reset("root")
        zj_TreeNode* a = tree.addNode(tree.getRoot(), "a");
        tree.addNode(a, "b");
        tree.copySubtree(tree.getRoot(), a);
        // reset's root, a, b, and the copies of a and b: five factory calls.
        EXPECT_EQ(tree.made, 5);
        EXPECT_NE(dynamic_cast<TaggedNode*>(tree.findNode("b")), nullptr);
        tree.deleteNode(a);
        // Deleting a frees a and b.
        EXPECT_EQ(gone, 2);
    }
    EXPECT_EQ(gone, 2 + 3 + 1);  // two copies and the root, then the destructor's new root
}

}  // namespace
