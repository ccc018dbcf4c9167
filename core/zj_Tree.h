#pragma once

#include <list>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

class zj_Tree;

// Frees a node's data object. Stored with the data, so the tree can free data whose type it
// does not know.
using zj_TreeDataDeleter = void (*)(void* data);

// A named node of a zj_Tree. The tree makes, links and destroys nodes; a node is reached
// only through the tree's operations, which keep parent links, child lists and depths
// consistent.
class zj_TreeNode {
public:
    // depth := parent's depth + 1 (0 without parent), deepest depth := depth. The node is
    // not linked anywhere; only zj_Tree::makeNode should call this.
    zj_TreeNode(zj_Tree* tree, const std::string& name, zj_TreeNode* parent);
    zj_TreeNode(const zj_TreeNode&) = delete;
    zj_TreeNode& operator=(const zj_TreeNode&) = delete;

    // Data ownership: with deleteDataFlag 1 the node frees `data` when it is destroyed, as a
    // T (delete of T*). With 0 the data is only referred to. Replacing owned data does not
    // free the old object.
    //   node->setData(new Payload(...), 1);   // owned, freed as Payload
    //   node->setData(&model, 0);             // borrowed
    template <class T>
    void setData(T* object, int deleteDataFlag) {
        static_assert(!std::is_void<T>::value, "untyped data: use setData(data, flag, deleter)");
        setData(static_cast<void*>(object), deleteDataFlag, &deleteAs<T>);
    }
    // Untyped form: with deleteDataFlag 1 the data is freed through `deleter`; a null
    // deleter means the data is never freed. setData(nullptr, 0, nullptr) clears the data.
    void setData(void* object, int deleteDataFlag, zj_TreeDataDeleter deleter);
    void* getData() const { return data; }
    int getDeleteDataFlag() const { return deleteDataFlag; }

    zj_Tree* getTree() const { return tree; }
    std::string getName() const { return name; }
    zj_TreeNode* getParent() const { return parent; }
    int getDepth() const { return depth; }
    int getMaxDepth() const { return maxDepth; }
    int getChildCount() const { return int(children.size()); }
    const std::vector<zj_TreeNode*>& getChildren() const { return children; }

    // Null gives the first child; otherwise the child after `child`, or null when it is the
    // last one or not a child.
    zj_TreeNode* nextChild(const zj_TreeNode* child) const;
    // Neighbours among the parent's children; null for the root and at either end.
    zj_TreeNode* getNextSibling() const;
    zj_TreeNode* getPrevSibling() const;
    // Position among the parent's children from 0; 0 for the root.
    int getSiblingIndex() const;

    // For this node and each ancestor: deepest depth := max(own depth, children's).
    void updateMaxDepth();

    // Preorder dump through zj_putMessage: depth tabs, then "(name, deepest depth)".
    void print() const;

protected:
    virtual ~zj_TreeNode();

private:
    friend class zj_Tree;

    template <class T>
    static void deleteAs(void* p) {
        delete static_cast<T*>(p);
    }
    void appendChild(zj_TreeNode* node);
    void unlinkChild(zj_TreeNode* node);
    long findChild(const zj_TreeNode* node) const;

    void* data = nullptr;
    zj_Tree* tree;
    std::string name;
    zj_TreeNode* parent;
    std::vector<zj_TreeNode*> children;  // not owning: the tree owns every node
    int depth;
    int maxDepth;
    int deleteDataFlag = 0;
    zj_TreeDataDeleter deleter = nullptr;
};

// An ordered tree of named nodes that owns its nodes and keeps them in creation order.
// Operations on a node that is not one of this tree's live nodes (null, another tree's,
// deleted) do nothing and give false or null. The tree is not copyable; copySubtree copies
// nodes within a tree. Not thread-safe.
class zj_Tree {
public:
    explicit zj_Tree(const std::string& rootName);
    virtual ~zj_Tree();
    zj_Tree(const zj_Tree&) = delete;
    zj_Tree& operator=(const zj_Tree&) = delete;

    // Deletes every node (freeing owned data) and makes a new root.
    void reset(const std::string& rootName);
    zj_TreeNode* getRoot() const { return root; }
    int getNodeCount() const { return int(nodes.size()); }

    // True when `node` is a live node of this tree. Safe for any pointer value: the node
    // is looked up among the tree's own nodes before it is touched.
    bool containsNode(const zj_TreeNode* node) const;

    // A new last child of `parent`; null when the parent is not contained.
    zj_TreeNode* addNode(zj_TreeNode* parent, const std::string& name);
    // Deletes the node and its subtree; false for the root or a node not contained.
    bool deleteNode(zj_TreeNode* node);
    // Deletes every child subtree; the node stays.
    bool deleteDescendants(zj_TreeNode* node);
    // Makes `node` the last child of `newParent`. Refused (false, nothing changes) when
    // either is not contained or when newParent is the node or one of its descendants,
    // which also refuses every move of the root.
    bool moveNode(zj_TreeNode* newParent, zj_TreeNode* node);
    // A new last child of `parent` with the source's name and data pointer; the copy never
    // owns the data. `source` must be a live node (of any tree).
    zj_TreeNode* copyNode(zj_TreeNode* parent, const zj_TreeNode* source);
    // Copies the source's whole subtree (names and borrowed data pointers) as the last
    // child of `parent`. Copying a subtree into itself copies it as it was.
    zj_TreeNode* copySubtree(zj_TreeNode* parent, const zj_TreeNode* source);
    // Moves the node `count` places towards the front (shiftForward) or the back
    // (shiftBackward) among its siblings; a count past the end, or a negative one, goes all
    // the way. Nothing for count 0, the root or a node not contained.
    void shiftForward(int count, zj_TreeNode* node);
    void shiftBackward(int count, zj_TreeNode* node);

    // First node in creation order with this name, else null.
    zj_TreeNode* findNode(const std::string& name) const;
    // Creation-order iteration: null gives the first node; null after the last one or for
    // a node not contained.
    zj_TreeNode* nextNode(const zj_TreeNode* node) const;

    void print() const;

protected:
    // Node factory: every node of the tree is made here. Derived trees may return derived
    // nodes. The node is not linked or registered by this call.
    virtual zj_TreeNode* makeNode(const std::string& name, zj_TreeNode* parent);

private:
    using NodeList = std::list<zj_TreeNode*>;

    void registerNode(zj_TreeNode* node);
    // Destroys a node of the list and removes it; links are the caller's business.
    void eraseNode(zj_TreeNode* node);
    void deleteAllNodes();
    static void setSubtreeDepth(zj_TreeNode* node, int depth);
    // shiftForward (towardFront) and shiftBackward.
    void shiftAmongSiblings(zj_TreeNode* node, int count, bool towardFront);

    NodeList nodes;  // creation order, owning
    std::unordered_map<const zj_TreeNode*, NodeList::iterator> index;
    zj_TreeNode* root = nullptr;
};
