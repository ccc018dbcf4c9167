#pragma once

#include <memory>
#include <string>
#include <vector>

// Storage of the six attribute tables: int (I) or string (S) keys with int (I), double (D)
// or string (S) values. A table's key and value vectors are parallel and are made together
// when the table gets its first key. A deleted slot keeps its value and has the key -1 or
// "" until a new key reuses it.
//
// Valid keys are ints >= 0 and non-empty strings. Any other key is absent for exist, get
// and delete, so a deleted slot is never found by its marker key; set refuses it with
// "Key Value Error." (code 1) through the error log.
class zj_AttributeData {
public:
    zj_AttributeData() = default;
    // Deep copies of every table, deleted slots included.
    zj_AttributeData(const zj_AttributeData& other);
    zj_AttributeData& operator=(const zj_AttributeData& other);

    // set: true when an existing key's value was overwritten; false when a new slot took
    // the key, and false when the key was refused.
    bool setAttrII(int key, int value);
    bool setAttrID(int key, double value);
    bool setAttrIS(int key, const std::string& value);
    bool setAttrSI(const std::string& key, int value);
    bool setAttrSD(const std::string& key, double value);
    bool setAttrSS(const std::string& key, const std::string& value);

    bool existAttrII(int key) const;
    bool existAttrID(int key) const;
    bool existAttrIS(int key) const;
    bool existAttrSI(const std::string& key) const;
    bool existAttrSD(const std::string& key) const;
    bool existAttrSS(const std::string& key) const;

    // The value, or 0, 0.0 or "" for an absent key.
    int getAttrII(int key) const;
    double getAttrID(int key) const;
    std::string getAttrIS(int key) const;
    int getAttrSI(const std::string& key) const;
    double getAttrSD(const std::string& key) const;
    std::string getAttrSS(const std::string& key) const;

    // True when the key was present; its slot is then marked deleted.
    bool deleteAttrII(int key);
    bool deleteAttrID(int key);
    bool deleteAttrIS(int key);
    bool deleteAttrSI(const std::string& key);
    bool deleteAttrSD(const std::string& key);
    bool deleteAttrSS(const std::string& key);

    // Drops every table.
    void clear();

    // Number of slots (live and deleted) of the II table; 0 while it does not exist.
    std::size_t getSlotCountII() const { return ii ? ii->keys.size() : 0; }

    template <class K, class V>
    struct Table {
        std::vector<K> keys;
        std::vector<V> values;
    };

private:
    std::unique_ptr<Table<int, int>> ii;
    std::unique_ptr<Table<int, double>> id;
    std::unique_ptr<Table<int, std::string>> is;
    std::unique_ptr<Table<std::string, int>> si;
    std::unique_ptr<Table<std::string, double>> sd;
    std::unique_ptr<Table<std::string, std::string>> ss;
};

// Named values on toolkit objects (a base of every shape; carried by solid elements). The
// storage is made on the first set, so an object without attributes pays one pointer.
// Copies are deep.
class zj_Attribute {
public:
    zj_Attribute() = default;
    ~zj_Attribute() = default;
    zj_Attribute(const zj_Attribute& other);
    zj_Attribute& operator=(const zj_Attribute& other);

    bool setAttrII(int key, int value);
    bool setAttrID(int key, double value);
    bool setAttrIS(int key, const std::string& value);
    bool setAttrSI(const std::string& key, int value);
    bool setAttrSD(const std::string& key, double value);
    bool setAttrSS(const std::string& key, const std::string& value);

    bool existAttrII(int key) const { return data && data->existAttrII(key); }
    bool existAttrID(int key) const { return data && data->existAttrID(key); }
    bool existAttrIS(int key) const { return data && data->existAttrIS(key); }
    bool existAttrSI(const std::string& key) const { return data && data->existAttrSI(key); }
    bool existAttrSD(const std::string& key) const { return data && data->existAttrSD(key); }
    bool existAttrSS(const std::string& key) const { return data && data->existAttrSS(key); }

    int getAttrII(int key) const { return data ? data->getAttrII(key) : 0; }
    double getAttrID(int key) const { return data ? data->getAttrID(key) : 0.0; }
    std::string getAttrIS(int key) const { return data ? data->getAttrIS(key) : std::string(); }
    int getAttrSI(const std::string& key) const { return data ? data->getAttrSI(key) : 0; }
    double getAttrSD(const std::string& key) const { return data ? data->getAttrSD(key) : 0.0; }
    std::string getAttrSS(const std::string& key) const {
        return data ? data->getAttrSS(key) : std::string();
    }

    bool deleteAttrII(int key) { return data && data->deleteAttrII(key); }
    bool deleteAttrID(int key) { return data && data->deleteAttrID(key); }
    bool deleteAttrIS(int key) { return data && data->deleteAttrIS(key); }
    bool deleteAttrSI(const std::string& key) { return data && data->deleteAttrSI(key); }
    bool deleteAttrSD(const std::string& key) { return data && data->deleteAttrSD(key); }
    bool deleteAttrSS(const std::string& key) { return data && data->deleteAttrSS(key); }

    // Removes every attribute; the storage object itself stays.
    void clearAttr() {
        if (data) data->clear();
    }
    bool hasStorage() const { return data != nullptr; }
    // The storage, null before the first set.
    const zj_AttributeData* getAttributeData() const { return data.get(); }

private:
    zj_AttributeData& storage();

    std::unique_ptr<zj_AttributeData> data;
};
