#pragma once

// Object type numbers. The number replaces virtual dispatch: the model picks its default
// draw mode from its shape's number, the scene routes light models by it, and the drawers
// switch on it. The ZJ_RESERVED_* numbers are set by no class of the toolkit, but the
// default draw mode or the drawers handle each as a member of a family (point set, face set
// or solid), so a shape given one of them draws as that family. Numbers not listed here are
// never set or tested.
enum zj_ObjectType {
    ZJ_BASE_OBJECT = 0,
    ZJ_MODEL = 2,
    ZJ_SCENE_BASE = 3,
    ZJ_SCENE = 4,
    ZJ_SHAPE = 5,
    ZJ_RESERVED_6 = 6,
    ZJ_RESERVED_7 = 7,
    ZJ_RESERVED_8 = 8,
    ZJ_POINT = 9,
    ZJ_RESERVED_10 = 10,
    ZJ_SPHERE = 11,
    ZJ_BLOCK = 12,
    ZJ_RESERVED_13 = 13,
    ZJ_RESERVED_14 = 14,
    ZJ_RESERVED_15 = 15,
    ZJ_INDEX_FACE_SET = 16,
    ZJ_LIGHT = 17,
    ZJ_IMAGE = 20,
    ZJ_TEXTURE = 22,
    ZJ_RECT_TEXTURE = 23,
    ZJ_TRI_TEXTURE = 24,
    ZJ_MESH_TEXTURE = 25,
    ZJ_IFS_TEXTURE = 26,
    ZJ_COLOR = 30,
    ZJ_MATERIAL = 31,
    ZJ_MAT_ADMIN = 32,
    ZJ_PLANE = 33,
    ZJ_WINDOW = 34,
    ZJ_PICK_RESULT = 35,
    ZJ_PROJECTION = 36,
    ZJ_PERSPECTIVE = 37,
    ZJ_FRUSTUM = 38,
    ZJ_ORTHO = 39,
    ZJ_VERTEX = 40,
    ZJ_EDGE = 42,
    ZJ_LOOP = 43,
    ZJ_RESERVED_44 = 44,
    ZJ_RESERVED_47 = 47,
};

// The base part of the toolkit's scene objects: it holds the object type number and
// nothing else (no virtual functions, so it adds nothing to an object's layout but the int).
class zj_BaseObject {
public:
    explicit zj_BaseObject(int objectType = ZJ_BASE_OBJECT) : objectType(objectType) {}

    // Derived constructors replace the number they passed to their base; the projections
    // change it with their mode.
    void setObjectType(int type) { objectType = type; }
    int getObjectType() const { return objectType; }

private:
    int objectType;
};
