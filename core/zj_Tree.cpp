/*
 * Every node is kept in a creation-order std::list, and a hash map ties each node pointer to its
 * list iterator, so lookup and erasure take constant time. Each node holds its parent link, its
 * child vector, its depth and maxDepth, the deepest depth in its subtree. Appending raises
 * maxDepth up the ancestors, removals recompute it with updateMaxDepth, and moves rebuild depths
 * with setSubtreeDepth. Nodes are destroyed only through eraseNode or deleteAllNodes, and a node's
 * destructor frees the data it owns.
 */
#include "core/zj_Tree.h"

#include <algorithm>

#include "core/zj_ErrorLog.h"

// ---- zj_TreeNode ----

zj_TreeNode::zj_TreeNode(zj_Tree* owner, const std::string& nodeName, zj_TreeNode* parentNode)
    : tree(owner), name(nodeName), parent(parentNode), depth(parentNode ? parentNode->depth + 1 : 0),
      maxDepth(depth) {}

zj_TreeNode::~zj_TreeNode() {
    // Data is freed only when the flag is exactly 1 and both deleter and data are set; copies pass
    // flag 0, so shared data is freed once, by its source.
    if (deleteDataFlag == 1 && deleter && data) deleter(data);
}

void zj_TreeNode::setData(void* object, int flag, zj_TreeDataDeleter dataDeleter) {
    data = object;
    deleteDataFlag = flag;
    deleter = dataDeleter;
}

long zj_TreeNode::findChild(const zj_TreeNode* node) const {
    auto it = std::find(children.begin(), children.end(), node);
    // A linear search; for children [A, B, C], findChild(C) gives 2, and a non-child gives -1.
    return it == children.end() ? -1 : long(it - children.begin());
}

zj_TreeNode* zj_TreeNode::nextChild(const zj_TreeNode* child) const {
    if (!child) return children.empty() ? nullptr : children.front();
    long k = findChild(child);
    // With three children, the child at index 2 has no successor, so the result is null.
    if (k < 0 || std::size_t(k + 1) >= children.size()) return nullptr;
    return children[std::size_t(k + 1)];
}

zj_TreeNode* zj_TreeNode::getNextSibling() const { return parent ? parent->nextChild(this) : nullptr; }

zj_TreeNode* zj_TreeNode::getPrevSibling() const {
    if (!parent) return nullptr;
    long k = parent->findChild(this);
    return k > 0 ? parent->children[std::size_t(k - 1)] : nullptr;
}

int zj_TreeNode::getSiblingIndex() const { return parent ? int(parent->findChild(this)) : 0; }

void zj_TreeNode::appendChild(zj_TreeNode* node) {
    children.push_back(node);
    // Same result as updateMaxDepth on a consistent tree: a new child can only raise the
    // deepest depths, so only raise them, without rescanning long child lists.
    for (zj_TreeNode* n = this; n && n->maxDepth < node->maxDepth; n = n->parent)
        n->maxDepth = node->maxDepth;
}

void zj_TreeNode::unlinkChild(zj_TreeNode* node) {
    long k = findChild(node);
    if (k >= 0) children.erase(children.begin() + k);
}

void zj_TreeNode::updateMaxDepth() {
    for (zj_TreeNode* n = this; n; n = n->parent) {
        n->maxDepth = n->depth;
        // Recomputed from the children at every level, not only raised, because a removed branch
        // may have held the deepest depth; this relies on each child's maxDepth being right.
        for (const zj_TreeNode* c : n->children) n->maxDepth = std::max(n->maxDepth, c->maxDepth);
    }
}

void zj_TreeNode::print() const {
    // Iterative preorder, so that a very deep tree cannot exhaust the stack.
    std::vector<const zj_TreeNode*> stack{this};
    while (!stack.empty()) {
        const zj_TreeNode* n = stack.back();
        stack.pop_back();
        zj_putMessage(std::string(std::size_t(std::max(n->depth, 0)), '\t') + "(" + n->name + ", " +
                      std::to_string(n->maxDepth) + ")");
        // Children are pushed last to first so that the first child pops first, which gives
        // preorder.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(*it);
    }
}

// ---- zj_Tree ----

namespace {

// The node and every node below it, parents before children.
std::vector<zj_TreeNode*> collectSubtree(zj_TreeNode* top) {
    std::vector<zj_TreeNode*> out{top};
    // Indexed rather than range-for, because push_back may reallocate `out` while it is walked;
    // `out` serves as a breadth-first queue.
    for (std::size_t k = 0; k < out.size(); ++k)
        for (zj_TreeNode* c : out[k]->getChildren()) out.push_back(c);
    return out;
}

}  // namespace

zj_Tree::zj_Tree(const std::string& rootName) { reset(rootName); }

zj_Tree::~zj_Tree() { deleteAllNodes(); }

zj_TreeNode* zj_Tree::makeNode(const std::string& name, zj_TreeNode* parent) {
    return new zj_TreeNode(this, name, parent);
}

void zj_Tree::registerNode(zj_TreeNode* node) {
    nodes.push_back(node);
    // std::list iterators stay valid when other elements are inserted or erased, so this entry
    // stays usable until the node itself is erased.
    index[node] = std::prev(nodes.end());
}

void zj_Tree::reset(const std::string& rootName) {
    deleteAllNodes();
    root = makeNode(rootName, nullptr);
    registerNode(root);
}

bool zj_Tree::containsNode(const zj_TreeNode* node) const {
    return node && index.count(node) != 0 && node->tree == this;
}

void zj_Tree::eraseNode(zj_TreeNode* node) {
    auto it = index.find(node);
    if (it == index.end()) return;
    nodes.erase(it->second);
    index.erase(it);
    delete node;
}

void zj_Tree::deleteAllNodes() {
    NodeList doomed;
    // The list, index and root are emptied before any node is destroyed, so the tree already reads
    // as empty while data deleters run.
    doomed.swap(nodes);
    index.clear();
    root = nullptr;
    for (zj_TreeNode* n : doomed) delete n;
}

zj_TreeNode* zj_Tree::addNode(zj_TreeNode* parent, const std::string& name) {
    if (!containsNode(parent)) return nullptr;
    zj_TreeNode* node = makeNode(name, parent);
    registerNode(node);
    parent->appendChild(node);
    return node;
}

bool zj_Tree::deleteDescendants(zj_TreeNode* node) {
    if (!containsNode(node)) return false;
    std::vector<zj_TreeNode*> doomed = collectSubtree(node);
    // Cleared first, so the node never lists a freed child.
    node->children.clear();
    // Children before parents, so a node is never destroyed while below a live one.
    for (std::size_t k = doomed.size(); k-- > 1;) eraseNode(doomed[k]);
    node->updateMaxDepth();
    return true;
}

bool zj_Tree::deleteNode(zj_TreeNode* node) {
    if (!containsNode(node) || node == root) return false;
    deleteDescendants(node);
    zj_TreeNode* parent = node->parent;
    if (parent) parent->unlinkChild(node);
    eraseNode(node);
    // Parent is never null here, since the root was refused.
    if (parent) parent->updateMaxDepth();
    return true;
}

void zj_Tree::setSubtreeDepth(zj_TreeNode* node, int depth) {
    std::vector<zj_TreeNode*> order = collectSubtree(node);
    node->depth = depth;
    // Depths top-down: each parent in `order` is set before its children.
    for (zj_TreeNode* n : order)
        for (zj_TreeNode* c : n->children) c->depth = n->depth + 1;
    // Bottom-up: every child comes after its parent in `order`.
    for (std::size_t k = order.size(); k-- > 0;) {
        zj_TreeNode* n = order[k];
        n->maxDepth = n->depth;
        for (const zj_TreeNode* c : n->children) n->maxDepth = std::max(n->maxDepth, c->maxDepth);
    }
}

bool zj_Tree::moveNode(zj_TreeNode* newParent, zj_TreeNode* node) {
    if (!containsNode(newParent) || !containsNode(node)) return false;
    // Walks up from newParent; the root is an ancestor of every node, so moving the root is
    // refused too.
    for (const zj_TreeNode* a = newParent; a; a = a->parent)
        if (a == node) return false;
    zj_TreeNode* oldParent = node->parent;  // never null: the root was refused above
    oldParent->unlinkChild(node);
    // Recomputed after unlinking and before appendChild, which can only raise depths.
    oldParent->updateMaxDepth();
    node->parent = newParent;
    // Depths must be right before appendChild, which raises the ancestors to the node's new
    // maxDepth. Example: a depth-3 node with one child, moved under the root at depth 0, gets
    // depth 1, its child 2, and maxDepth 2.
    setSubtreeDepth(node, newParent->depth + 1);
    newParent->appendChild(node);
    return true;
}

zj_TreeNode* zj_Tree::copyNode(zj_TreeNode* parent, const zj_TreeNode* source) {
    if (!containsNode(parent) || !source) return nullptr;
    // addNode cannot fail here because the parent was checked; flag 0 leaves the data owned by the
    // source.
    zj_TreeNode* node = addNode(parent, source->name);
    node->setData(source->data, 0, nullptr);
    return node;
}

zj_TreeNode* zj_Tree::copySubtree(zj_TreeNode* parent, const zj_TreeNode* source) {
    if (!containsNode(parent) || !source) return nullptr;
    // The copy is linked under `parent` only once it is complete, so a subtree copied into
    // itself is copied as it was.
    struct Step {
        const zj_TreeNode* from;
        zj_TreeNode* under;
    };
    // The top copy gets its parent link now, but it joins the parent's child list only at the end,
    // so walking a source that contains `parent` never reaches the copy.
    zj_TreeNode* top = makeNode(source->name, parent);
    registerNode(top);
    top->setData(source->data, 0, nullptr);
    std::vector<Step> pending;
    // Reverse push order makes the copies appear in preorder, in creation order.
    for (auto it = source->children.rbegin(); it != source->children.rend(); ++it)
        pending.push_back({*it, top});
    while (!pending.empty()) {
        Step s = pending.back();
        pending.pop_back();
        zj_TreeNode* copy = makeNode(s.from->name, s.under);
        registerNode(copy);
        copy->setData(s.from->data, 0, nullptr);
        s.under->appendChild(copy);
        for (auto it = s.from->children.rbegin(); it != s.from->children.rend(); ++it)
            pending.push_back({*it, copy});
    }
    parent->appendChild(top);
    return top;
}

void zj_Tree::shiftForward(int count, zj_TreeNode* node) { shiftAmongSiblings(node, count, true); }

void zj_Tree::shiftBackward(int count, zj_TreeNode* node) { shiftAmongSiblings(node, count, false); }

void zj_Tree::shiftAmongSiblings(zj_TreeNode* node, int count, bool towardFront) {
    if (count == 0 || !containsNode(node) || node == root) return;
    std::vector<zj_TreeNode*>& siblings = node->parent->children;
    long n = node->parent->findChild(node);
    if (n < 0) return;
    // Example for shifts: for [A, B, C, D], shifting D forward by 2 gives n 3 and [A, B, C], then
    // at 1 and [A, D, B, C]. Shifting B backward by 5 gives n 1 and others 3; 1 + 5 > 3, so at is
    // 3, giving [A, C, D, B].
    siblings.erase(siblings.begin() + n);
    long others = long(siblings.size());
    long at;
    if (towardFront)
        at = (count < 0 || count > n) ? 0 : n - count;
    else
        at = (count >= 0 && n + long(count) <= others) ? n + count : others;
    siblings.insert(siblings.begin() + at, node);
}

zj_TreeNode* zj_Tree::findNode(const std::string& name) const {
    // A linear scan of all nodes, so the earliest-created match wins.
    for (zj_TreeNode* n : nodes)
        if (n->name == name) return n;
    return nullptr;
}

zj_TreeNode* zj_Tree::nextNode(const zj_TreeNode* node) const {
    // The front is always the root, which reset registers first and which is never erased alone.
    if (!node) return nodes.empty() ? nullptr : nodes.front();
    auto it = index.find(node);
    if (it == index.end()) return nullptr;
    // The stored iterator gives the following node in creation order without a search.
    auto next = std::next(it->second);
    return next == nodes.end() ? nullptr : *next;
}

void zj_Tree::print() const {
    if (root) root->print();
}
