#pragma once

class zj_DataBase;
class zj_Vertex;
class zj_Half;
class zj_Edge;
class zj_Loop;

// Lowest layer of a solid: the element store (not owned, null until attached) and
// forwarding of creation, deletion, lookup, iteration and counting to it. Without a store
// every operation gives null, false or -1 and changes nothing.
class zj_ReferenceL1 {
public:
    zj_ReferenceL1() = default;

    void setDataBase(zj_DataBase* db) { dataBase = db; }
    zj_DataBase* getDataBase() const { return dataBase; }
    bool hasDataBase() const { return dataBase != nullptr; }

    // Fresh ID, or the requested ID revived; null when the store cannot give it.
    zj_Vertex* makeNewVertex();
    zj_Vertex* makeNewVertex(int id);
    zj_Half* makeNewHalf();
    zj_Half* makeNewHalf(int id);
    zj_Edge* makeNewEdge();
    zj_Edge* makeNewEdge(int id);
    zj_Loop* makeNewLoop();
    zj_Loop* makeNewLoop(int id);

    // Deletes the element; false for null and for an element that is not live in this
    // store (deleted, or of another store even when its ID is in use here).
    bool removeVertex(zj_Vertex* v);
    bool removeHalf(zj_Half* h);
    bool removeEdge(zj_Edge* e);
    bool removeLoop(zj_Loop* l);

    bool existVertex(int id) const;
    bool existVertex(const zj_Vertex* v) const;
    bool existHalf(int id) const;
    bool existHalf(const zj_Half* h) const;
    bool existEdge(int id) const;
    bool existEdge(const zj_Edge* e) const;
    bool existLoop(int id) const;
    bool existLoop(const zj_Loop* l) const;

    zj_Vertex* getVertex(int id) const;
    zj_Half* getHalf(int id) const;
    zj_Edge* getEdge(int id) const;
    zj_Loop* getLoop(int id) const;

    // Ascending ID order, starting from null.
    zj_Vertex* getNextVertex(const zj_Vertex* v) const;
    zj_Half* getNextHalf(const zj_Half* h) const;
    zj_Edge* getNextEdge(const zj_Edge* e) const;
    zj_Loop* getNextLoop(const zj_Loop* l) const;

    zj_Vertex* getLastVertex() const;
    zj_Half* getLastHalf() const;
    zj_Edge* getLastEdge() const;
    zj_Loop* getLastLoop() const;

    // -1 without store.
    int getVertexNum() const;
    int getHalfNum() const;
    int getEdgeNum() const;
    int getLoopNum() const;

    void clearDataBase();
    bool checkAll() const;
    void printAll() const;

private:
    zj_DataBase* dataBase = nullptr;
};
