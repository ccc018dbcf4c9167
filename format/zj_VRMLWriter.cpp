/*
 * Writes the writer's source as VRML 2.0 text in one pass. write emits the fixed header, light and
 * viewer, then the optional interpolator, then the Shape with its optional material. It hands the
 * geometry to one of two helpers, which write the point list and the coordIndex list. Both helpers
 * close the Coordinate node that write opened and share writeFace, so quad splitting and the -1
 * face ends are the same for solids and face sets.
 */
#include "format/zj_VRMLWriter.h"

#include <cstdio>

#include "core/zj_Material.h"
#include "format/detail/zj_WrittenFile.h"
#include "format/zj_ParserBase.h"
#include "shape/zj_IndexFaceSet.h"
#include "solid/zj_SolidBase.h"
#include "solid/zj_Vertex.h"

namespace {

// Components are printed with %f, which keeps six decimals, so a magnitude below 5e-7 is written
// as 0. Every point but the last gets a trailing comma.
void writePoint(std::FILE* f, const zj_Vector& p, bool last) {
    std::fprintf(f, "\t\t\t\t\t\t%f %f %f%s\n", p.x, p.y, p.z, last ? "" : ",");
}

// One face of output indices; with `quadSplit` a four-corner face as two triangles.
void writeFace(std::FILE* f, const std::vector<int>& c, bool quadSplit, bool last) {
    std::fputs("\t\t\t\t\t\t", f);
    // Example: corners {4, 5, 6, 7} become "4, 5, 7, -1," then "7, 5, 6, -1", and the second -1
    // comes from the shared ending below. Faces of any other size are written unsplit.
    if (quadSplit && c.size() == 4) {
        std::fprintf(f, "%d, %d, %d, -1,\n\t\t\t\t\t\t", c[0], c[1], c[3]);
        std::fprintf(f, "%d, %d, %d, ", c[3], c[1], c[2]);
    } else {
        for (int index : c) std::fprintf(f, "%d, ", index);
    }
    std::fputs(last ? "-1\n" : "-1,\n", f);
}

void writeFaceSetGeometry(std::FILE* f, const zj_IndexFaceSet& faceSet, bool quadSplit) {
    const int vertices = faceSet.getVertexCount();
    for (int i = 0; i < vertices; ++i) writePoint(f, faceSet.getVertex(i), i + 1 == vertices);
    // Closes both the point list and the Coordinate node opened by write, so coordIndex follows as
    // a field of the IndexedFaceSet itself.
    std::fputs("\t\t\t\t\t]\n\t\t\t\t}\n", f);

    std::fputs("\t\t\t\tcoordIndex [\n", f);
    const int faces = faceSet.getFaceCount();
    for (int i = 0; i < faces; ++i) writeFace(f, faceSet.getFaceIndices(i), quadSplit, i + 1 == faces);
    std::fputs("\t\t\t\t]\n", f);
}

// A solid's output index of a vertex is its rank in ascending ID order; IDs with gaps
// (deleted vertices) take no index.
void writeSolidGeometry(std::FILE* f, const zj_SolidBase& solid, bool quadSplit) {
    for (zj_Vertex* v = solid.getNextVertex(nullptr); v;) {
        // The successor is fetched before writing so that the last point can be recognised and
        // written without a comma.
        zj_Vertex* next = solid.getNextVertex(v);
        writePoint(f, v->getPosition(), next == nullptr);
        v = next;
    }
    std::fputs("\t\t\t\t\t]\n\t\t\t\t}\n", f);

    const zj_Vertex* last = solid.getLastVertex();
    // Returning here skips coordIndex entirely, and write still closes the IndexedFaceSet
    // afterwards.
    if (!last) return;  // no vertex: no index list at all
    // rank maps an ID to its output index. Example: if IDs 1, 2 and 4 exist, they get 0, 1 and 2,
    // while ID 3 stays -1. ID 0 is never ranked.
    std::vector<int> rank(std::size_t(last->getID()) + 1, -1);
    int nextIndex = 0;
    for (int id = 1; id <= last->getID(); ++id)
        if (solid.existVertex(id)) rank[std::size_t(id)] = nextIndex++;

    std::fputs("\t\t\t\tcoordIndex [\n", f);
    std::vector<int> corners;
    for (zj_Loop* loop = solid.getNextLoop(nullptr); loop;) {
        zj_Loop* next = solid.getNextLoop(loop);
        corners.clear();
        for (const zj_Vertex* v : solid.getLoopVertices(loop)) {
            const int id = v ? v->getID() : -1;
            corners.push_back(id > 0 && id < int(rank.size()) ? rank[std::size_t(id)] : -1);
        }
        writeFace(f, corners, quadSplit, next == nullptr);
        loop = next;
    }
    std::fputs("\t\t\t\t]\n", f);
}

}  // namespace

bool zj_VRMLWriter::writeVRMLFile(const std::string& fileName, const zj_Material* material, bool quadSplit) {
    return write(fileName, false, nullptr, nullptr, material, quadSplit);
}

bool zj_VRMLWriter::writeVRMLFile(const std::string& fileName, const std::vector<double>* keyTimes,
                                  const std::vector<zj_Vector>* keyPositions, const zj_Material* material,
                                  bool quadSplit) {
    return write(fileName, true, keyTimes, keyPositions, material, quadSplit);
}

bool zj_VRMLWriter::write(const std::string& fileName, bool animated, const std::vector<double>* keyTimes,
                          const std::vector<zj_Vector>* keyPositions, const zj_Material* material,
                          bool quadSplit) {
    // Checked before the file is opened, so a writer without a source creates no file. When both
    // pointers are set, the solid is used.
    if (!solid && !faceSet) return false;
    zj_FilePtr file(std::fopen(fileName.c_str(), "w"));
    if (!file) return false;
    std::FILE* f = file.get();

    std::fputs("#VRML V2.0 utf8\n\nTransform {\n\tchildren [\n", f);
    std::fputs(
        "\t\tDirectionalLight {\n\t\t\tambientIntensity 1.0\n"
        "\t\t\tdirection -1.0 -1.0 1.0\n\t\t}\n\n",
        f);
    std::fputs("\t\tNavigationInfo {\n\t\t\tspeed 5.0\n\t\t\ttype \"EXAMINE\"\n\t\t}\n\n", f);

    // The interpolator needs both lists. Keys and key values are written exactly as given, and
    // their counts are not compared.
    if (animated && keyTimes && keyPositions) {
        std::fputs("\t\tDEF CI CoordinateInterpolator {\n\t\t\tkey [\n", f);
        for (size_t i = 0; i < keyTimes->size(); ++i)
            std::fprintf(f, "\t\t\t\t%f%s\n", (*keyTimes)[i], i + 1 < keyTimes->size() ? "," : "");
        std::fputs("\t\t\t]\n\t\t\tkeyValue [\n", f);
        for (size_t i = 0; i < keyPositions->size(); ++i) {
            const zj_Vector& p = (*keyPositions)[i];
            std::fprintf(f, "\t\t\t\t%f %f %f%s\n", p.x, p.y, p.z, i + 1 < keyPositions->size() ? "," : "");
        }
        std::fputs("\t\t\t]\n\t\t}\n", f);
    }

    std::fputs("\t\tShape {\n", f);
    if (material) {
        const zj_Color* a = material->getAmbient();
        const zj_Color* d = material->getDiffuse();
        const zj_Color* s = material->getSpecular();
        const zj_Color* e = material->getEmission();
        std::fputs("\t\t\tappearance Appearance {\n\t\t\t\tmaterial Material {\n", f);
        // VRML takes a single ambient intensity, so the mean of the ambient RGB is written: (0.2,
        // 0.4, 0.6) gives 0.4.
        std::fprintf(f, "\t\t\t\t\tambientIntensity\t%f\n",
                     (double(a->getR()) + a->getG() + a->getB()) / 3.0);
        std::fprintf(f, "\t\t\t\t\tdiffuseColor\t%f %f %f\n", double(d->getR()), double(d->getG()),
                     double(d->getB()));
        std::fprintf(f, "\t\t\t\t\tspecularColor\t%f %f %f\n", double(s->getR()), double(s->getG()),
                     double(s->getB()));
        std::fprintf(f, "\t\t\t\t\temissiveColor\t%f %f %f\n", double(e->getR()), double(e->getG()),
                     double(e->getB()));
        // The shininess is divided by 128, so a value of 64 is written as 0.5.
        std::fprintf(f, "\t\t\t\t\tshininess\t%f\n", double(material->getShininess()) / 128.0);
        std::fputs("\t\t\t\t}\n\t\t\t}\n", f);
    }

    // DEF C names the Coordinate node so that the ROUTE at the end can feed interpolated points
    // into it.
    std::fputs(
        "\t\t\tgeometry IndexedFaceSet {\n\t\t\t\tcoord DEF C Coordinate {\n"
        "\t\t\t\t\tpoint [\n",
        f);
    if (solid)
        writeSolidGeometry(f, *solid, quadSplit);
    else
        writeFaceSetGeometry(f, *faceSet, quadSplit);

    std::fputs("\t\t\t\tcolorPerVertex TRUE\n\t\t\t\tconvex TRUE\n\t\t\t}\n\t\t}\n", f);
    if (animated) std::fputs("\t\tDEF TS TimeSensor {\n\t\t\tcycleInterval 5.0\n\t\t\tloop TRUE\n\t\t}\n", f);
    std::fputs("\t]\n}\n", f);
    // The ROUTEs let the TimeSensor's fraction drive CI, whose output replaces C's points; this
    // repeats every 5 seconds.
    if (animated)
        std::fputs(
            "ROUTE CI.value_changed TO C.point\n"
            "ROUTE TS.fraction_changed TO CI.set_fraction\n",
            f);
    // The result comes from finishWrite, not from the individual fputs and fprintf calls, whose
    // return values are not checked.
    return zj_detail::finishWrite(file);
}
