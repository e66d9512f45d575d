// HashTable<T>: text keys to values, in a fixed number of buckets, each an
// RList of (key, value) cells kept in the order added. A key may be added
// more than once; lookups find its first cell.
#ifndef TAVLIN_SUPPORT_HASH_TABLE_H_
#define TAVLIN_SUPPORT_HASH_TABLE_H_

#include <cstdint>
#include <vector>

#include "support/rlist.h"
#include "support/rstring.h"

template <typename T>
struct hashCell {
  RString key;
  T value;
};

template <typename T>
class HashTable {
 public:
  // A table of size buckets (97 when size < 1), all empty.
  explicit HashTable(int size = 97) : _size(size < 1 ? 97 : size), _buckets(static_cast<size_t>(_size)) {}

  // Appends (copy of key, value) at the end of the key's bucket, even when
  // the key is already present.
  void addItem(RString key, const T& value) {
    const unsigned bucket = _hashCode(key, _size);
    _buckets[bucket].add(hashCell<T>{std::move(key), value});
    ++_nbItems;
  }

  // The value of the first cell whose key equals key; when there is none, a
  // zero value that belongs to no cell.
  T& getItem(const RString& key) const {
    const RList<hashCell<T>>& bucket = _buckets[_hashCode(key, _size)];
    for (int i = 0; i < bucket._count; ++i) {
      hashCell<T>& cell = bucket[i];
      if (cell.key == key) return cell.value;
    }
    _missing = T{};
    return _missing;
  }

  // Number of items added since construction or the last release.
  int getNbOfItems() const { return _nbItems; }

  // Number of buckets.
  int getNbOfBuckets() const { return _size; }

  // Copies of all values: buckets in index order, each in the order added.
  RList<T> getTotalList() const {
    RList<T> all;
    for (const RList<hashCell<T>>& bucket : _buckets) {
      for (int i = 0; i < bucket._count; ++i) all.add(bucket[i].value);
    }
    return all;
  }

  // Empties every bucket; _nbItems becomes 0.
  void release() {
    for (RList<hashCell<T>>& bucket : _buckets) bucket.release();
    _nbItems = 0;
  }

  // The bucket of key among size buckets: the sum of position (from 1)
  // times character (as a signed 8-bit value) in 32 bits that wrap, read as
  // unsigned; masked when size is a power of two, else reduced modulo size.
  // A null or empty key goes to bucket 0; size < 1 gives 0.
  static unsigned int _hashCode(const RString& key, int size) {
    if (size < 1) return 0;
    uint32_t sum = 0;
    const char* text = key;
    for (uint32_t p = 1; text != nullptr && text[p - 1] != '\0'; ++p) {
      const auto c = static_cast<int32_t>(static_cast<signed char>(text[p - 1]));
      sum += p * static_cast<uint32_t>(c);
    }
    const auto buckets = static_cast<uint32_t>(size);
    if ((buckets & (buckets - 1)) == 0) return sum & (buckets - 1);
    return sum % buckets;
  }

 private:
  int _nbItems = 0;
  int _size;
  std::vector<RList<hashCell<T>>> _buckets;
  mutable T _missing{};
};

#endif  // TAVLIN_SUPPORT_HASH_TABLE_H_
