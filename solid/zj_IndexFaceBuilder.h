#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "core/zj_Vector.h"

class zj_DataBase;
class zj_Edge;
class zj_Half;
class zj_Vertex;

// Turns index faces into half-edge topology in one store: one vertex per position, and per
// face its halves, edges and loop. With shared edges two faces using one vertex pair share
// its edge, and the border halves are then linked into loopless cycles.
class zj_IFSetHandle {
public:
    using EdgeMap = std::multimap<int, zj_Edge*>;

    explicit zj_IFSetHandle(zj_DataBase* store = nullptr) : dataBase(store) {}

    void Init(zj_DataBase* store) {
        dataBase = store;
        useCounts.clear();
    }
    void Clear() { Init(nullptr); }
    zj_DataBase* getDataBase() const { return dataBase; }
    bool hasDataBase() const { return dataBase != nullptr; }

    // Face lists hold vertex IDs (1-based when the store starts empty). Any failure empties
    // the store and returns false. A shared build also refuses a face wound against its
    // neighbours: after the border is closed every half must end where its mate starts
    // ("Half Direction Error.", code 1 of Build).
    bool Build(const std::vector<zj_Vector>& positions,
               const std::vector<std::vector<int>>& faces, bool shareEdges);

    int getEdgeUseCount(zj_Edge* e) const;

    bool DefineFace(const std::vector<int>& face, EdgeMap& edges, bool shareEdges);
    bool DefineNewEH(int a, int b, EdgeMap& edges, std::vector<zj_Half*>& faceHalves,
                     std::vector<zj_Half*>& mates, bool shareEdges);
    zj_Edge* FindEdge(int a, int b, const EdgeMap& edges) const;
    zj_Edge* CreateEdge(int a, int b, EdgeMap& edges);
    void DefineLoop(const std::vector<zj_Half*>& halves, bool withLoop);
    bool CloseUndefLoops();
    bool SearchUndefLoop(zj_Half* h);
    // True when every half's next starts where its mate starts.
    bool CheckHalfDirections() const;

private:
    using OpenStarts = std::unordered_map<zj_Vertex*, std::vector<zj_Half*>>;
    // The first half that starts at v and has no prev, with the number of such halves.
    zj_Half* findOpenStart(zj_Vertex* v, int& count) const;

    zj_DataBase* dataBase;
    std::map<zj_Edge*, int> useCounts;
    // Set only while CloseUndefLoops runs.
    OpenStarts* openStarts = nullptr;
};
