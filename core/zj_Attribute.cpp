/*
 * Implements the six attribute tables as parallel key and value vectors that are searched
 * linearly, using one set of templates that every typed accessor forwards to. Set overwrites a key
 * it finds, or else fills the first deleted slot before growing the vectors. Delete only
 * overwrites the key with its marker, so slots are reused rather than freed. zj_Attribute holds
 * the tables behind a pointer created on the first set; its exist, get and delete calls answer
 * from a null pointer without creating it.
 */
#include "core/zj_Attribute.h"

#include "core/zj_ErrorLog.h"

namespace {

// The marker of a deleted slot is, for each key type, a value that isValidKey rejects, so a marker
// can never match a search.
bool isValidKey(int key) { return key >= 0; }
bool isValidKey(const std::string& key) { return !key.empty(); }
int deletedKey(int) { return -1; }
std::string deletedKey(const std::string&) { return std::string(); }

// Slot of a valid key, or -1. Invalid keys (the deletion markers among them) are never found.
template <class K, class V>
long findSlot(const std::unique_ptr<zj_AttributeData::Table<K, V>>& table, const K& key) {
    if (!table || !isValidKey(key)) return -1;
    // Set looks a key up before adding it, so a key occupies at most one slot and the first match
    // is the only one.
    for (std::size_t k = 0; k < table->keys.size(); ++k)
        if (table->keys[k] == key) return long(k);
    return -1;
}

template <class K, class V>
bool setValue(std::unique_ptr<zj_AttributeData::Table<K, V>>& table, const K& key, const V& value,
              const char* method) {
    if (!isValidKey(key)) {
        zj_reportError("zj_Attribute", method, 1, "Key Value Error.");
        return false;
    }
    long slot = findSlot(table, key);
    if (slot >= 0) {
        table->values[std::size_t(slot)] = value;
        return true;
    }
    if (!table) table = std::make_unique<zj_AttributeData::Table<K, V>>();
    // Finds the first deleted slot; k ends at keys.size() when there is none. Example: keys {3,
    // -1, 7} and new key 9 give k = 1 and keys {3, 9, 7}.
    std::size_t k = 0;
    while (k < table->keys.size() && isValidKey(table->keys[k])) ++k;
    if (k == table->keys.size())
        table->keys.push_back(key);
    else
        table->keys[k] = key;
    // Both vectors grow only together, so this test gives the same answer as the one on keys; a
    // reused slot's old value is overwritten here.
    if (k == table->values.size())
        table->values.push_back(value);
    else
        table->values[k] = value;
    return false;
}

template <class K, class V>
V getValue(const std::unique_ptr<zj_AttributeData::Table<K, V>>& table, const K& key) {
    long slot = findSlot(table, key);
    return slot >= 0 ? table->values[std::size_t(slot)] : V();
}

template <class K, class V>
bool deleteKey(std::unique_ptr<zj_AttributeData::Table<K, V>>& table, const K& key) {
    long slot = findSlot(table, key);
    if (slot < 0) return false;
    // From now on the key is invalid, so findSlot skips this slot and a second delete of the same
    // key returns false.
    table->keys[std::size_t(slot)] = deletedKey(key);
    return true;
}

template <class K, class V>
std::unique_ptr<zj_AttributeData::Table<K, V>> clone(
    const std::unique_ptr<zj_AttributeData::Table<K, V>>& table) {
    // A missing table stays missing in the copy; an existing one is copied with its deleted slots,
    // so slot positions are kept.
    return table ? std::make_unique<zj_AttributeData::Table<K, V>>(*table) : nullptr;
}

}  // namespace

zj_AttributeData::zj_AttributeData(const zj_AttributeData& other)
    : ii(clone(other.ii)), id(clone(other.id)), is(clone(other.is)), si(clone(other.si)), sd(clone(other.sd)),
      ss(clone(other.ss)) {}

zj_AttributeData& zj_AttributeData::operator=(const zj_AttributeData& other) {
    // Self-assignment is skipped; otherwise each old table is released as its copy is assigned.
    if (this != &other) {
        ii = clone(other.ii);
        id = clone(other.id);
        is = clone(other.is);
        si = clone(other.si);
        sd = clone(other.sd);
        ss = clone(other.ss);
    }
    return *this;
}

bool zj_AttributeData::setAttrII(int key, int value) { return setValue(ii, key, value, "setAttrII"); }
bool zj_AttributeData::setAttrID(int key, double value) { return setValue(id, key, value, "setAttrID"); }
bool zj_AttributeData::setAttrIS(int key, const std::string& value) {
    return setValue(is, key, value, "setAttrIS");
}
bool zj_AttributeData::setAttrSI(const std::string& key, int value) {
    return setValue(si, key, value, "setAttrSI");
}
bool zj_AttributeData::setAttrSD(const std::string& key, double value) {
    return setValue(sd, key, value, "setAttrSD");
}
bool zj_AttributeData::setAttrSS(const std::string& key, const std::string& value) {
    return setValue(ss, key, value, "setAttrSS");
}

bool zj_AttributeData::existAttrII(int key) const { return findSlot(ii, key) >= 0; }
bool zj_AttributeData::existAttrID(int key) const { return findSlot(id, key) >= 0; }
bool zj_AttributeData::existAttrIS(int key) const { return findSlot(is, key) >= 0; }
bool zj_AttributeData::existAttrSI(const std::string& key) const { return findSlot(si, key) >= 0; }
bool zj_AttributeData::existAttrSD(const std::string& key) const { return findSlot(sd, key) >= 0; }
bool zj_AttributeData::existAttrSS(const std::string& key) const { return findSlot(ss, key) >= 0; }

int zj_AttributeData::getAttrII(int key) const { return getValue(ii, key); }
double zj_AttributeData::getAttrID(int key) const { return getValue(id, key); }
std::string zj_AttributeData::getAttrIS(int key) const { return getValue(is, key); }
int zj_AttributeData::getAttrSI(const std::string& key) const { return getValue(si, key); }
double zj_AttributeData::getAttrSD(const std::string& key) const { return getValue(sd, key); }
std::string zj_AttributeData::getAttrSS(const std::string& key) const { return getValue(ss, key); }

bool zj_AttributeData::deleteAttrII(int key) { return deleteKey(ii, key); }
bool zj_AttributeData::deleteAttrID(int key) { return deleteKey(id, key); }
bool zj_AttributeData::deleteAttrIS(int key) { return deleteKey(is, key); }
bool zj_AttributeData::deleteAttrSI(const std::string& key) { return deleteKey(si, key); }
bool zj_AttributeData::deleteAttrSD(const std::string& key) { return deleteKey(sd, key); }
bool zj_AttributeData::deleteAttrSS(const std::string& key) { return deleteKey(ss, key); }

void zj_AttributeData::clear() {
    // Resetting frees the tables; a later set recreates a table empty, so its slot count restarts
    // from 0.
    ii.reset();
    id.reset();
    is.reset();
    si.reset();
    sd.reset();
    ss.reset();
}

zj_Attribute::zj_Attribute(const zj_Attribute& other)
    : data(other.data ? std::make_unique<zj_AttributeData>(*other.data) : nullptr) {}

zj_Attribute& zj_Attribute::operator=(const zj_Attribute& other) {
    if (this != &other) data = other.data ? std::make_unique<zj_AttributeData>(*other.data) : nullptr;
    return *this;
}

zj_AttributeData& zj_Attribute::storage() {
    // Only the set methods come through here, so exist, get, delete and clear never allocate
    // storage.
    if (!data) data = std::make_unique<zj_AttributeData>();
    return *data;
}

bool zj_Attribute::setAttrII(int key, int value) { return storage().setAttrII(key, value); }
bool zj_Attribute::setAttrID(int key, double value) { return storage().setAttrID(key, value); }
bool zj_Attribute::setAttrIS(int key, const std::string& value) { return storage().setAttrIS(key, value); }
bool zj_Attribute::setAttrSI(const std::string& key, int value) { return storage().setAttrSI(key, value); }
bool zj_Attribute::setAttrSD(const std::string& key, double value) { return storage().setAttrSD(key, value); }
bool zj_Attribute::setAttrSS(const std::string& key, const std::string& value) {
    return storage().setAttrSS(key, value);
}
