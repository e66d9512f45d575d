// A set of visited pointers for walks over type hierarchies: the first few
// are kept in place and compared one by one, which is what almost every walk
// needs; a larger walk moves them into a hash set, so that a deep or wide
// hierarchy costs no more than its size.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_set>

namespace frontend {

template <typename T>
class VisitedSet {
 public:
  // Whether p was not in the set; it is in it afterwards.
  bool insert(const T* p) {
    if (_large.empty()) {
      const auto end = _small.begin() + static_cast<std::ptrdiff_t>(_count);
      if (std::find(_small.begin(), end, p) != end) return false;
      if (_count < _small.size()) {
        _small[_count++] = p;
        return true;
      }
      _large.insert(_small.begin(), _small.end());
    }
    return _large.insert(p).second;
  }

  bool contains(const T* p) const {
    if (_large.empty()) {
      const auto end = _small.begin() + static_cast<std::ptrdiff_t>(_count);
      return std::find(_small.begin(), end, p) != end;
    }
    return _large.count(p) != 0;
  }

 private:
  std::array<const T*, 16> _small{};
  std::size_t _count = 0;
  std::unordered_set<const T*> _large;
};

}  // namespace frontend
