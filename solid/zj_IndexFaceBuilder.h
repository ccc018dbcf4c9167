#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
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
    // The edges made during one build, entered under both of their end vertex IDs. Kept as
    // one chain per vertex ID in two flat arrays, so entering an edge allocates nothing
    // per entry and a lookup visits only the edges of that vertex.
    class EdgeMap {
    public:
        void insert(int vertexId, zj_Edge* e);
        // Calls f(edge) for the edges entered under the ID until f returns true; returns
        // that edge, or null.
        template <class F>
        zj_Edge* find(int vertexId, F f) const {
            if (vertexId < 0 || std::size_t(vertexId) >= heads.size()) return nullptr;
            for (int i = heads[std::size_t(vertexId)]; i >= 0; i = nodes[std::size_t(i)].next)
                if (f(nodes[std::size_t(i)].edge)) return nodes[std::size_t(i)].edge;
            return nullptr;
        }
        void reserve(std::size_t vertices, std::size_t edges);

    private:
        struct Node {
            zj_Edge* edge;
            int next;
        };
        std::vector<int> heads;  // first node per vertex ID, -1 for none
        std::vector<Node> nodes;
    };

    explicit zj_IFSetHandle(zj_DataBase* store = nullptr) : dataBase(store) {}

    void Init(zj_DataBase* store) {
        dataBase = store;
        useCounts.clear();
    }
    void Clear() { Init(nullptr); }
    zj_DataBase* getDataBase() const { return dataBase; }
    bool hasDataBase() const { return dataBase != nullptr; }

    // Face lists hold vertex IDs (1-based when the store starts empty). Any failure empties
    // the store and returns false, leaving no partial solid. The rules, with the report
    // each refusal sends to the error log:
    // - every index names a vertex: "No Exist Vertex Error." (DefineNewEH, code 1);
    // - no vertex pair serves more than two face sides: "Edge ID ..." with the edge's
    //   vertices and positions (DefineNewEH, code 2);
    // - no face is empty (refused without a report).
    // A shared build (shareEdges) also needs:
    // - faces wound consistently: a face that uses a pair in the same direction as its
    //   neighbour leaves a border that cannot be followed, "Half Edge Count Error."
    //   (SearchUndefLoop, code 1), and after the border is closed every half must end where
    //   its mate starts, "Half Direction Error." (Build, code 1);
    // - open borders that can be followed uniquely: two holes touching at one vertex give
    //   "Half Edge Count Error." too;
    // - a store that passes zj_DataBase::AllCheck (its own reports).
    bool Build(const std::vector<zj_Vector>& positions, const std::vector<std::vector<int>>& faces,
               bool shareEdges);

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
    void setUseCount(zj_Edge* e, int count);

    zj_DataBase* dataBase;
    // Use counts by edge ID; an entry counts only for the very edge it names.
    std::vector<std::pair<zj_Edge*, int>> useCounts;
    // Set only while CloseUndefLoops runs.
    OpenStarts* openStarts = nullptr;
};
