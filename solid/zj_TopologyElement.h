#pragma once

#include "core/zj_Attribute.h"
#include "core/zj_BaseObject.h"

// Element type bytes of the solid's topology elements.
enum zj_ElementType : unsigned char {
    ZJ_ELEMENT_NONE = 0,
    ZJ_ELEMENT_VERTEX = 1,
    ZJ_ELEMENT_HALF = 2,
    ZJ_ELEMENT_EDGE = 3,
    ZJ_ELEMENT_LOOP = 4,
};

// The part every vertex, half, edge and loop of a solid begins with: attributes, the object
// base (type number 0, never changed) and an ID that is 1-based and unique per kind within
// one element store, -1 while the element is unset or deleted. Only the element store
// (zj_DataBase) numbers elements.
class zj_TopologyElement : public zj_Attribute, public zj_BaseObject {
public:
    zj_TopologyElement() : zj_BaseObject(ZJ_BASE_OBJECT) {}

    int getID() const { return id; }
    // A value <= 0 stores -1.
    void SetID(int newId) { id = newId > 0 ? newId : -1; }

    unsigned char getElementType() const { return elementType; }
    void setElementType(unsigned char type) { elementType = type; }

    // ID -1, attributes removed, the type set, then SetID(newId).
    void Init(int newId, unsigned char type);
    // What the store does to a deleted element: ID -1, attributes removed. The object stays.
    void Clear();
    // Takes the other element's ID (-1 included); true when that ID is not -1.
    bool CopyFrom(const zj_TopologyElement& other);

private:
    int id = -1;
    unsigned char elementType = ZJ_ELEMENT_NONE;
};

// How the drawers choose an element's material: mode 1 takes the model palette's entry
// `materialID` (the model's own material when the ID is negative or past the palette),
// mode 3 keeps the material in effect, any other mode uses the model's own material.
// Nothing in the modeller interprets the values.
class zj_ElementMaterial {
public:
    int getMaterialID() const { return materialID; }
    void setMaterialID(int id) { materialID = id; }
    unsigned char getMaterialMode() const { return materialMode; }
    void setMaterialMode(unsigned char mode) { materialMode = mode; }
    void CopyFrom(const zj_ElementMaterial& other) {
        materialID = other.materialID;
        materialMode = other.materialMode;
    }

private:
    int materialID = -1;
    unsigned char materialMode = 1;
};
